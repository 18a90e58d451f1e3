// The test main gives each process a HOME of its own, so parallel cases never
// share a settings store or a settings database.
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

TEST(TestMainTest, EachProcessHasAFreshPrivateHome)
{
    const QString home = QDir::homePath();
    EXPECT_EQ(home, QString::fromLocal8Bit(qgetenv("HOME")));
    EXPECT_TRUE(QFileInfo(home).fileName().startsWith(QStringLiteral("test_huemill-")))
        << qPrintable(home);
    EXPECT_FALSE(QDir(home).exists(QStringLiteral("Documents")));

    const QStandardPaths::StandardLocation locations[]
        = {QStandardPaths::GenericConfigLocation, QStandardPaths::AppDataLocation,
            QStandardPaths::CacheLocation, QStandardPaths::RuntimeLocation};
    for (QStandardPaths::StandardLocation location : locations) {
        const QString path = QStandardPaths::writableLocation(location);
        EXPECT_TRUE(path.startsWith(home + QLatin1Char('/'))) << qPrintable(path);
    }
    EXPECT_TRUE(QSettings().fileName().startsWith(home + QLatin1Char('/')));
}
