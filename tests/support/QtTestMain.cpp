// Entry point of the Qt test binaries. Widgets need a QApplication before
// the first one is built, so this replaces GoogleTest's own main. The
// organisation and application names are the program's, so code that opens
// a fresh QSettings sees the same store as in the program; every test runs
// with a private HOME and XDG folders (see cmake/HMTesting.cmake). The
// offscreen platform is the default, since ctest lists the cases without the
// test environment. The offscreen platform's note on size hints is dropped
// (see support/PlatformNoteFilter.h); every other Qt message still shows.
#include "support/LsanSuppressions.h"
#include "support/ModalResponder.h"
#include "support/PlatformNoteFilter.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    hmtest::installPlatformNoteFilter();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Zerlo"));
    QCoreApplication::setApplicationName(QStringLiteral("Huemill"));
    // A modal widget that no responder answers fails its test instead of
    // hanging the run.
    hmtest::ModalWatchdog watchdog;
    return RUN_ALL_TESTS();
}
