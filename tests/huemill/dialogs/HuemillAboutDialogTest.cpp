// The about box: its texts, its logo, and a link that opens through
// QDesktopServices (answered by a URL handler of the test).
#include "huemill/dialogs/HuemillAboutDialog.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Receives the URLs that QDesktopServices hands to the registered handler and keeps them in order
// for the checks.
class AboutUrlCatcher : public QObject {
    Q_OBJECT
public slots:
    // This must be a slot, because setUrlHandler calls it by name with the URL as its only
    // argument.
    void open(const QUrl& url) { opened.push_back(url); }

public:
    std::vector<QUrl> opened;
};

TEST(HuemillAboutDialogTest, TextsLogoAndOk)
{
    HuemillAboutDialog d(nullptr);
    EXPECT_EQ(d.windowTitle(), "About Huemill");
    EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    const QString text = d.text->text();
    for (const char* part :
        {"Huemill v2.0.0", "A tool for generating,", "converting,", "manipulating,",
            "and applying palettes.", "https://huemill.example/", "Built using Qt."})
        EXPECT_TRUE(text.contains(part)) << part;
    EXPECT_EQ(d.text->margin(), 16);
    EXPECT_TRUE(d.text->openExternalLinks());

    bool hasLogo = false;
    for (QLabel* label : d.findChildren<QLabel*>())
        hasLogo = hasLogo || !label->pixmap(Qt::ReturnByValue).isNull();
    EXPECT_TRUE(hasLogo);

    auto* buttons = d.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->buttons().size(), 1);
    EXPECT_NE(buttons->button(QDialogButtonBox::Ok), nullptr);
}

TEST(HuemillAboutDialogTest, LinkOpensThroughDesktopServices)
{
    AboutUrlCatcher catcher;
    // Sends https links to the catcher instead of a browser.
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    {
        HuemillAboutDialog d(nullptr);
        d.layout()->setSizeConstraint(QLayout::SetNoConstraint);
        d.show();
        // Key clicks need a window that is shown and exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        d.activateWindow();
        // Tab moves through the label's links; Return opens the focused one.
        d.text->setFocus(Qt::TabFocusReason);
        if (d.text->selectedText().isEmpty())
            QTest::keyClick(d.text, Qt::Key_Tab);
        EXPECT_EQ(d.text->selectedText(), "https://huemill.example/");
        QTest::keyClick(d.text, Qt::Key_Return);
        d.hide();
    }
    // The handler is removed before the assertions, so a failing check leaves none behind.
    QDesktopServices::unsetUrlHandler("https");
    ASSERT_EQ(catcher.opened.size(), 1u);
    EXPECT_EQ(catcher.opened.front(), QUrl("https://huemill.example/"));
}

} // namespace

#include "HuemillAboutDialogTest.moc"
