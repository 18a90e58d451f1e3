// Entry point of the OpenGL test binary: the application test main (program
// names, a private HOME for this process) with the generators' surface format
// set before the QApplication exists, and the offscreen platform's note on
// size hints dropped (see support/PlatformNoteFilter.h).
#include "huemill/AppInfo.h"
#include "huemill/img_gen/GenImageWidget.h"
#include "support/PlatformNoteFilter.h"
#include "utils/qt/widgets/DialogSettingsIO.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// No test may wait on a modal box: a box nobody asked for is a failure.
class UnexpectedPrompts : public DialogSettingsIO::Prompts {
public:
    QString getText(QWidget*, const QString& title, const QString&, bool* ok) override
    {
        ADD_FAILURE() << "unexpected text prompt: " << title.toStdString();
        *ok = false;
        return QString();
    }
    QMessageBox::StandardButton question(QWidget*, const QString& title, const QString&) override
    {
        ADD_FAILURE() << "unexpected question: " << title.toStdString();
        return QMessageBox::No;
    }
    void critical(QWidget*, const QString& title, const QString& text) override
    {
        ADD_FAILURE() << "unexpected box: " << title.toStdString() << ": " << text.toStdString();
    }
    QString getSaveFileName(
        QWidget*, const QString& caption, const QString&, const QString&) override
    {
        ADD_FAILURE() << "unexpected file dialog: " << caption.toStdString();
        return QString();
    }
    QString getOpenFileName(
        QWidget*, const QString& caption, const QString&, const QString&) override
    {
        ADD_FAILURE() << "unexpected file dialog: " << caption.toStdString();
        return QString();
    }
};

} // namespace

// Qt 5.15's offscreen platform never frees its screen, and Mesa keeps driver
// blocks for the life of the process; LeakSanitizer would fail every run.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n"
           "leak:QPlatformScreen::QPlatformScreen\n"
           "leak:QScreen::QScreen\n"
           "leak:QWindowSystemInterface::handleScreenAdded\n"
           "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n"
           "leak:libGLX_mesa.so\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libX11.so\n";
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    hmtest::installPlatformNoteFilter();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings written by one run never reach the next.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit()); // private (0700) like a real one
    GenImageWidget::setDefaultSurfaceFormat();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QString::fromLatin1(AppInfo::organizationName));
    QCoreApplication::setOrganizationDomain(QString::fromLatin1(AppInfo::organizationDomain));
    QCoreApplication::setApplicationName(QString::fromLatin1(AppInfo::applicationName));
    UnexpectedPrompts prompts;
    DialogSettingsIO::setPrompts(&prompts);
    return RUN_ALL_TESTS();
}
