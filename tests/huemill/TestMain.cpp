// Entry point of the application test binary. Before anything can read the
// environment it gives this process a private HOME: ctest runs the cases of
// one binary in parallel processes that share the HOME of cmake/HMTesting,
// and the settings store and the settings database live under it. Then it
// registers the compiled-in resources and builds a QApplication with the
// program's names and the generators' OpenGL format, as main does. The
// OpenGL test binary (img_gen/) starts here too. The offscreen platform's
// note on size hints is dropped (see support/PlatformNoteFilter.h); every
// other Qt message still shows.
#include "huemill/img_gen/GenImageWidget.h"

#include "huemill/core/Startup.h"
#include "support/LsanSuppressions.h"
#include "support/ModalResponder.h"
#include "support/PlatformNoteFilter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// HOME and the XDG folders under a fresh folder; no Documents folder, so a
// file dialog's default folder is HOME itself. Qt wants the runtime folder
// private to the user.
bool usePrivateHome(const QString& home)
{
    const QDir dir(home);
    const char* const folders[][2]
        = {{"XDG_CONFIG_HOME", ".config"}, {"XDG_DATA_HOME", ".local/share"},
            {"XDG_CACHE_HOME", ".cache"}, {"XDG_RUNTIME_DIR", "runtime"}};
    if (!qputenv("HOME", QFile::encodeName(home)))
        return false;
    for (const auto& folder : folders) {
        const QString path = dir.filePath(QString::fromLatin1(folder[1]));
        if (!dir.mkpath(path) || !qputenv(folder[0], QFile::encodeName(path)))
            return false;
    }
    return QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/test_huemill-XXXXXX"));
    if (!home.isValid() || !usePrivateHome(home.path())) {
        std::fprintf(stderr, "test_huemill: cannot set up a private HOME\n");
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    hmtest::installPlatformNoteFilter();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Startup::registerResources();
    GenImageWidget::setDefaultSurfaceFormat();
    QApplication app(argc, argv);
    Startup::setApplicationNames();
    // A modal widget that no responder answers fails its test instead of
    // hanging the run.
    hmtest::ModalWatchdog watchdog;
    return RUN_ALL_TESTS();
}
