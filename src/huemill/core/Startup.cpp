#include "huemill/core/Startup.h"

#include "huemill/core/AppInfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

// Resources of a static library are linked in only when something refers to
// their initialiser, so every .qrc of the application and of the widget
// library is named here. The build writes the list from the .qrc files it
// compiles, so a new resource file cannot be forgotten.
static void initCompiledResources()
{
#include "HuemillResources.inc"
}

namespace Startup {

QString executableFolder()
{
    const QString target = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return target.isEmpty() ? QString() : QFileInfo(target).absolutePath();
}

QStringList pluginFolders(const QString& executableFolder)
{
    return {executableFolder + QStringLiteral("/plugins/iconengines"),
        executableFolder + QStringLiteral("/plugins/imageformats"),
        executableFolder + QStringLiteral("/plugins/platform"),
        executableFolder + QStringLiteral("/plugins/translations")};
}

void addPluginFolders() { addPluginFolders(executableFolder()); }

void addPluginFolders(const QString& executableFolder)
{
    // Without the program's folder the paths would point at the root.
    if (executableFolder.isEmpty())
        return;
    for (const QString& path : pluginFolders(executableFolder))
        QCoreApplication::addLibraryPath(path);
}

void registerResources() { initCompiledResources(); }

void setApplicationNames()
{
    QCoreApplication::setOrganizationName(QString::fromLatin1(AppInfo::organizationName));
    QCoreApplication::setOrganizationDomain(QString::fromLatin1(AppInfo::organizationDomain));
    QCoreApplication::setApplicationName(QString::fromLatin1(AppInfo::applicationName));
}

} // namespace Startup
