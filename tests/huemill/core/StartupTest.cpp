#include "huemill/core/Startup.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(StartupTest, TheProgramFolderComesFromTheRunningExecutable)
{
    // The application object exists here, so Qt's own answer is the check.
    EXPECT_EQ(Startup::executableFolder(), QCoreApplication::applicationDirPath());
}

TEST(StartupTest, FourPluginFoldersUnderTheProgramFolderInOrder)
{
    EXPECT_EQ(Startup::pluginFolders(QStringLiteral("/opt/huemill/bin")),
        QStringList({QStringLiteral("/opt/huemill/bin/plugins/iconengines"),
            QStringLiteral("/opt/huemill/bin/plugins/imageformats"),
            QStringLiteral("/opt/huemill/bin/plugins/platform"),
            QStringLiteral("/opt/huemill/bin/plugins/translations")}));
}

TEST(StartupTest, ExistingPluginFoldersJoinTheLibraryPath)
{
    const hmtest::TempDir tmp;
    const QString program = QFile::decodeName(tmp.path().c_str());
    const QStringList folders = Startup::pluginFolders(program);
    for (const QString& folder : folders)
        ASSERT_TRUE(QDir().mkpath(folder));

    const QStringList before = QCoreApplication::libraryPaths();
    Startup::addPluginFolders(program);
    const QStringList after = QCoreApplication::libraryPaths();
    for (const QString& folder : folders)
        EXPECT_TRUE(after.contains(QDir(folder).canonicalPath())) << qPrintable(folder);
    EXPECT_EQ(after.size(), before.size() + 4);

    // No program folder: nothing is added (not "/plugins/..." at the root).
    Startup::addPluginFolders(QString());
    EXPECT_EQ(QCoreApplication::libraryPaths(), after);
    for (const QString& folder : folders)
        QCoreApplication::removeLibraryPath(QDir(folder).canonicalPath());
}

// The test main registers the resources as the program's main does; the
// widget library's icons are there before any of its widgets is built.
TEST(StartupTest, EveryCompiledInResourceIsRegistered)
{
    Startup::registerResources(); // a second call changes nothing
    const char* const files[]
        = {":/res/texts/db.txt", ":/res/images/db_save16x16.png", ":/res/images/open16x16.png",
            ":/res/images/nav_home16x16.png", ":/res/images/magnify16x16.png"};
    for (const char* file : files)
        EXPECT_TRUE(QFile::exists(QString::fromLatin1(file))) << file;
}
