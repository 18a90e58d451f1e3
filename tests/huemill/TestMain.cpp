// Entry point of the application test binary: a QApplication with the
// program's names before the first widget is built.
#include "huemill/AppInfo.h"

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
    QCoreApplication::setOrganizationName(QString::fromLatin1(AppInfo::organizationName));
    QCoreApplication::setOrganizationDomain(QString::fromLatin1(AppInfo::organizationDomain));
    QCoreApplication::setApplicationName(QString::fromLatin1(AppInfo::applicationName));
    return RUN_ALL_TESTS();
}
