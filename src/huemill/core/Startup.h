#pragma once
// The steps main takes before and right after it creates the application
// object. They live here, outside main, so that the test program starts the
// same way.

#include <QString>
#include <QStringList>

namespace Startup {

/// The folder that holds the running program, read from /proc/self/exe
/// (QCoreApplication::applicationDirPath() is empty before the application
/// object exists); empty when the link cannot be read.
QString executableFolder();

/// The four plugin folders under `executableFolder`, in the order they are
/// added: iconengines, imageformats, platform, translations.
QStringList pluginFolders(const QString& executableFolder);

/// Adds pluginFolders(executableFolder()) to the library search path, in
/// that order. Qt keeps only folders that exist.
void addPluginFolders();
/// The same for the folders under a given program folder.
void addPluginFolders(const QString& executableFolder);

/// Registers every resource compiled into the program: the application's
/// (the palette database among them) and the widget library's.
void registerResources();

/// Sets the organisation name, organisation domain and application name;
/// the settings store and the help collection are found by them.
void setApplicationNames();

} // namespace Startup
