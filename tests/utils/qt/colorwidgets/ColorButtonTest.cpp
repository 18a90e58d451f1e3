// The colour buttons: SelectColorButton's style sheet, its colour dialog
// (live preview, accept, cancel) and its signals; ColorPushButton's icon.

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "support/ColorDialogDriver.h"
#include "support/ScriptedPrompts.h"
#include "utils/qt/colorwidgets/ColorPushButton.h"
#include "utils/qt/colorwidgets/SelectColorButton.h"

using hmtest::whenColorDialogOpens;

namespace {

// Collects the first argument of each recorded emission as a QColor, in emission order, so that a
// whole signal history can be compared with one vector.
std::vector<QColor> colorsOf(const QSignalSpy& spy)
{
    std::vector<QColor> colors;
    for (const QList<QVariant>& args : spy)
        colors.push_back(args.at(0).value<QColor>());
    return colors;
}

// Renders the icon at 16 by 16 and converts it to ARGB32, so that pixel() returns 0xAARRGGBB
// values that can be compared with literals such as 0xFFC86432, which is opaque (200, 100, 50).
QImage iconImage(const QPushButton& button)
{
    return button.icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST(ColorButtonTest, SelectColorButtonShowsAndReportsItsColor)
{
    SelectColorButton button;
    EXPECT_EQ(button.parentWidget(), nullptr);
    EXPECT_FALSE(button.getColor().isValid());
    EXPECT_TRUE(button.text().isEmpty());
    QSignalSpy changed(&button, &SelectColorButton::colorChanged);
    button.setColor(QColor(10, 20, 254));
    // The style sheet writes each channel as two lowercase hex digits: 10, 20 and 254 become 0a,
    // 14 and fe.
    EXPECT_EQ(button.styleSheet(), "background-color: #0a14fe");
    EXPECT_EQ(button.getColor(), QColor(10, 20, 254));
    EXPECT_EQ(colorsOf(changed), (std::vector<QColor> {QColor(10, 20, 254)}));

    QWidget parent;
    SelectColorButton child(&parent);
    EXPECT_EQ(child.parentWidget(), &parent);
}

TEST(ColorButtonTest, SelectColorButtonCancelReturnsToTheOldColor)
{
    QWidget parent;
    auto* button = new SelectColorButton(&parent);
    button->setColor(QColor(1, 2, 3));
    QSignalSpy changed(button, &SelectColorButton::colorChanged);
    QWidget* dialogParent = nullptr;
    QColor opened;
    QString previewSheet;
    // The callback runs while the dialog is open. It records the parent and the starting colour,
    // sends two previews, reads the button's style sheet between previews, and then rejects.
    whenColorDialogOpens([&](QColorDialog* d) {
        dialogParent = d->parentWidget();
        opened = d->currentColor();
        d->setCurrentColor(QColor(100, 0, 0));
        d->setCurrentColor(QColor(0, 100, 0));
        previewSheet = button->styleSheet();
        d->reject();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(dialogParent, &parent) << "the dialog belongs to the button's parent";
    EXPECT_EQ(opened, QColor(1, 2, 3));
    // 0, 100, 0 is #006400, so the button already shows the second preview before Cancel.
    EXPECT_EQ(previewSheet, "background-color: #006400");
    // Each preview emits colorChanged, and the reject emits once more with the old colour, which
    // gives three emissions in all.
    EXPECT_EQ(colorsOf(changed),
        (std::vector<QColor> {QColor(100, 0, 0), QColor(0, 100, 0), QColor(1, 2, 3)}));
    EXPECT_EQ(button->getColor(), QColor(1, 2, 3));
    EXPECT_EQ(button->styleSheet(), "background-color: #010203");
}

TEST(ColorButtonTest, SelectColorButtonAcceptKeepsTheChosenColor)
{
    SelectColorButton button;
    button.setColor(QColor(1, 2, 3));
    QSignalSpy changed(&button, &SelectColorButton::colorChanged);
    // The variable starts non-null, so the nullptr check below shows both that the callback ran
    // and that a button without a parent opens a dialog without a parent.
    QWidget* dialogParent = &button;
    whenColorDialogOpens([&](QColorDialog* d) {
        dialogParent = d->parentWidget();
        d->setCurrentColor(QColor(200, 150, 100));
        d->accept();
    });
    button.click();
    EXPECT_EQ(dialogParent, nullptr);
    EXPECT_EQ(
        colorsOf(changed), (std::vector<QColor> {QColor(200, 150, 100), QColor(200, 150, 100)}));
    EXPECT_EQ(button.getColor(), QColor(200, 150, 100));
    EXPECT_EQ(button.styleSheet(), "background-color: #c89664");
}

TEST(ColorButtonTest, SelectColorButtonAsksThePrompts)
{
    // The colour comes from the program's prompts, so a script answers it:
    // the previews reach the button, Cancel (the invalid colour) goes back.
    struct Case {
        const char* name;
        QColor answer;
        QColor kept;
    };
    for (const Case& c : {Case {"accepted", QColor(200, 150, 100), QColor(200, 150, 100)},
             Case {"cancelled", QColor(), QColor(1, 2, 3)}}) {
        SCOPED_TRACE(c.name);
        // This counter is expected to stay at 0, so a scripted prompt answer is expected to make
        // opening a QColorDialog unnecessary.
        hmtest::UnexpectedColorDialogs qtDialogs;
        hmtest::ScriptedPrompts prompts;
        // The scripted answer carries one preview, (100, 0, 0). The signal history is therefore
        // that preview followed by either the answer or the restored (1, 2, 3).
        prompts.answer(hmtest::ScriptedPrompts::color(c.answer, {QColor(100, 0, 0)}));
        QWidget parent;
        auto* button = new SelectColorButton(&parent);
        button->setColor(QColor(1, 2, 3));
        QSignalSpy changed(button, &SelectColorButton::colorChanged);
        button->click();
        EXPECT_EQ(qtDialogs.count, 0);
        const auto asked = prompts.of(hmtest::PromptKind::Color);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].initialColor, QColor(1, 2, 3));
        EXPECT_EQ(asked[0].parent, &parent);
        EXPECT_TRUE(asked[0].livePreview);
        EXPECT_EQ(colorsOf(changed), (std::vector<QColor> {QColor(100, 0, 0), c.kept}));
        EXPECT_EQ(button->getColor(), c.kept);
    }
}

TEST(ColorButtonTest, ColorPushButtonKeepsItsIconUntilTheFirstColor)
{
    QWidget parent;
    QPixmap original(16, 16);
    original.fill(Qt::blue);
    const QIcon icon(original);
    // The red initial colour passed here does not replace the icon. The cacheKey check below shows
    // that the given icon stays in place until setColor is called.
    auto* button = new ColorPushButton(icon, QColor(Qt::red), 16, &parent);
    EXPECT_EQ(button->parentWidget(), &parent);
    EXPECT_TRUE(button->text().isEmpty());
    EXPECT_EQ(button->icon().cacheKey(), icon.cacheKey());
    // 0xFF0000FF is opaque blue, the fill of the original pixmap.
    EXPECT_EQ(iconImage(*button).pixel(0, 0), 0xFF0000FFu);
    button->setColor(QColor(10, 20, 30));
    EXPECT_EQ(button->getColor(), QColor(10, 20, 30));
    // A changed cacheKey shows that setColor installed a new icon rather than altering the old
    // one.
    EXPECT_NE(button->icon().cacheKey(), icon.cacheKey());
}

TEST(ColorButtonTest, ColorPushButtonIconPixels)
{
    // The square from (1, 1), icon size - 2 wide, filled and outlined; the
    // rest of the 16 by 16 pixmap is transparent, not whatever the new
    // pixmap held.
    struct Case {
        int iconSize;
        int last; // last covered row and column
    };
    // For icon size 32, the square would reach past the 16 by 16 pixmap, so coverage stops at 15.
    // Size 8 gives a smaller square that ends at 7.
    for (const Case& c : {Case {16, 15}, Case {32, 15}, Case {8, 7}}) {
        SCOPED_TRACE(c.iconSize);
        ColorPushButton button(QIcon(), QColor(), c.iconSize, nullptr);
        button.setColor(QColor(200, 100, 50));
        const QImage img = iconImage(button);
        ASSERT_EQ(img.size(), QSize(16, 16));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool in = x >= 1 && y >= 1 && x <= c.last && y <= c.last;
                // Covered pixels are opaque (200, 100, 50), or 0xFFC86432. Every other pixel is
                // fully transparent zero.
                EXPECT_EQ(img.pixel(x, y), in ? 0xFFC86432u : 0x00000000u) << x << "," << y;
            }
    }
}
