// Entry point of the Qt test binaries. Widgets need a QApplication before
// the first one is built, so this replaces GoogleTest's own main. The
// organisation and application names are the program's, so code that opens
// a fresh QSettings sees the same store as in the program; every test runs
// with a private HOME and XDG folders (see cmake/HMTesting.cmake). The
// offscreen platform is the default, since ctest lists the cases without the
// test environment.
#include <QApplication>

#include <gtest/gtest.h>

// Qt 5.15's offscreen platform never frees its screen; LeakSanitizer would
// fail every run of this binary for it.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n"
           "leak:QPlatformScreen::QPlatformScreen\n"
           "leak:QScreen::QScreen\n"
           "leak:QWindowSystemInterface::handleScreenAdded\n"
           "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n";
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Zerlo"));
    QCoreApplication::setApplicationName(QStringLiteral("Huemill"));
    return RUN_ALL_TESTS();
}
