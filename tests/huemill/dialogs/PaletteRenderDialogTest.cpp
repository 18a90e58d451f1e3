// The palette render dialog offscreen: the pixels of its image for the
// presets and settings texts, the colour chooser (a scripted double, and Qt's
// own dialog answered by the modal responder), a preview that takes no
// clicks, and an image too large to draw.
#include "huemill/dialogs/PaletteRenderDialog.h"

#include "support/ColorDialogDriver.h"
#include "support/ModalResponder.h"
#include "support/PaletteBuilders.h"
#include "support/SettingsBar.h"
#include "utils/qt/colorwidgets/ColorPushButton.h"
#include "utils/qt/colorwidgets/PaletteView.h"
#include "utils/qt/widgets/Prompts.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLayout>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace {

using hmtest::rgb8;

// QRgb packs alpha, red, green and blue from the high byte down, the form QImage::pixel returns,
// so these are opaque white and opaque black.
const QRgb WHITE = 0xFFFFFFFFu;
const QRgb BLACK = 0xFF000000u;

// Colours a colour choice points at, then its answer (invalid for Cancel).
class ScriptedColorPrompts : public Prompts {
public:
    // Records the colour the chooser was opened with, then reports each pointedAt colour through
    // onCurrentColor as a live chooser would, and only then returns answer. A test therefore sees
    // both the preview during the choice and the outcome after it.
    QColor getColor(QWidget*, const QColor& initial, const QString&,
        const std::function<void(const QColor&)>& onCurrentColor) override
    {
        initialSeen = initial;
        for (const QColor& c : pointedAt) {
            onCurrentColor(c);
            if (duringChoice)
                duringChoice(c);
        }
        return answer;
    }
    std::vector<QColor> pointedAt;
    QColor answer;
    QColor initialSeen;
    std::function<void(const QColor&)> duringChoice;
};

// The expected pixel of entry i. Shifting each channel right by 8 keeps its high byte, so 0x1234
// gives 0x12. Alpha is fixed at 255 because the dialog draws entries opaque whatever their own
// alpha.
QRgb entryPixel(const Palette16& p, int i)
{
    const auto& c = p.colors[size_t(i)];
    return qRgba(int(c.r >> 8), int(c.g >> 8), int(c.b >> 8), 255);
}

// ru_maxrss is the peak resident set size of this process, in kilobytes on Linux. It never falls,
// so the difference of two readings is how far the peak grew between them.
long peakKiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class PaletteRenderDialogTest : public ::testing::Test {
protected:
    void SetUp() override { clearStore(); }
    void TearDown() override
    {
        // The scripted prompts live on a test's stack, and clearing the current prompts keeps a
        // later test from reaching them after they are destroyed.
        Prompts::setCurrent(nullptr);
        clearStore();
    }
    static void clearStore() { hmtest::forgetLastSettings({"palette_render"}); }
    // Index 0 of this combo is the slot shown for manually changed settings; the presets start at
    // index 1.
    static QComboBox* presets(PaletteRenderDialog& d) { return hmtest::barCombo(d); }
    static QPushButton* ok(PaletteRenderDialog& d)
    {
        return d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    }
};

TEST_F(PaletteRenderDialogTest, FirstOpeningAppliesTheFirstPreset)
{
    PaletteRenderDialog d(nullptr, "Export palette as image", nullptr, hmtest::distinctEntries(4));
    EXPECT_EQ(d.windowTitle(), "Export palette as image");
    EXPECT_EQ(d.getSettings(),
        "pad_top:0\npad_right:0\npad_bottom:0\npad_left:0\nspc_v:0\nspc_h:0\ncell_width:1\n"
        "cell_height:1\ncolumns:16\nbgcolor:#ffffffff\n");
    EXPECT_EQ(presets(d)->currentText(), "square small (1x1)");
    QStringList names;
    for (int i = 1; i < presets(d)->count(); ++i)
        names << presets(d)->itemText(i);
    EXPECT_EQ(names,
        QStringList({"square small (1x1)", "square middle (8x8)", "square big (16x16)",
            "square middle (8x8) with offset", "square big (16x16) with offset", "line small (1)",
            "line middle (8)", "line big (16)", "line big (1) with offset"}));
    // Sixteen columns of 1x1 cells make a 16 pixel row although only four entries are drawn,
    // because the width follows the column count, not the palette size.
    EXPECT_EQ(d.getImage().size(), QSize(16, 1));
    EXPECT_EQ(d.colorButton->size(), QSize(16, 16));
    EXPECT_EQ(d.cellWidth->minimum(), 1);
    EXPECT_EQ(d.padTop->maximum(), 1000);
}

TEST_F(PaletteRenderDialogTest, PresetPixels)
{
    const Palette16 p256 = hmtest::distinctEntries(256);
    PaletteRenderDialog d(nullptr, "t", nullptr, p256);
    // Index 5 is square big with offset. Padding 4, 16 pixel cells and 4 pixel gaps give 4 + 16*16
    // + 15*4 + 4 = 324 each way for 16 rows of 16. So entry 1 starts at x 24 and entry 16 at y 24.
    presets(d)->setCurrentIndex(5);
    QImage image = d.getImage();
    ASSERT_EQ(image.size(), QSize(324, 324));
    EXPECT_EQ(image.pixel(0, 0), WHITE);
    EXPECT_EQ(image.pixel(4, 4), entryPixel(p256, 0));
    EXPECT_EQ(image.pixel(19, 19), entryPixel(p256, 0));
    EXPECT_EQ(image.pixel(20, 4), WHITE);
    EXPECT_EQ(image.pixel(24, 4), entryPixel(p256, 1));
    EXPECT_EQ(image.pixel(4, 24), entryPixel(p256, 16));

    // Index 4 is square middle with offset: 2 + 16*8 + 15*2 + 2 = 162, on a black background.
    presets(d)->setCurrentIndex(4);
    image = d.getImage();
    ASSERT_EQ(image.size(), QSize(162, 162));
    EXPECT_EQ(image.pixel(0, 0), BLACK);
    EXPECT_EQ(image.pixel(2, 2), entryPixel(p256, 0));
    EXPECT_TRUE(d.getSettings().endsWith("bgcolor:#ff000000\n"));

    const Palette16 p20 = hmtest::distinctEntries(20);
    PaletteRenderDialog twenty(nullptr, "t", nullptr, p20);
    // Twenty entries in 16 columns of 16 pixel cells take two rows, 256 by 32. Entry 19 is the
    // fourth cell of row two, x 48 to 63, and the next cell has no entry and shows the background.
    presets(twenty)->setCurrentIndex(3);
    image = twenty.getImage();
    ASSERT_EQ(image.size(), QSize(256, 32));
    EXPECT_EQ(image.pixel(63, 17), entryPixel(p20, 19));
    EXPECT_EQ(image.pixel(65, 17), WHITE);

    const Palette16 p16 = hmtest::distinctEntries(16);
    PaletteRenderDialog line(nullptr, "t", nullptr, p16);
    // Line small lays 256 one-pixel cells in a row, so with 16 entries the last 240 pixels are
    // background.
    presets(line)->setCurrentIndex(6);
    image = line.getImage();
    ASSERT_EQ(image.size(), QSize(256, 1));
    for (int x = 0; x < 256; ++x)
        ASSERT_EQ(image.pixel(x, 0), x < 16 ? entryPixel(p16, x) : WHITE) << x;
}

TEST_F(PaletteRenderDialogTest, SettingsTexts)
{
    Palette16 p = hmtest::paletteOf({rgb8(10, 20, 30), rgb8(40, 50, 60)});
    p.colors[0].a = 0;
    PaletteRenderDialog d(nullptr, "t", nullptr, p);

    // The background keeps its alpha; an entry is always drawn opaque.
    ASSERT_TRUE(d.applySettingsText("palette_render 2.0.0\nbgcolor:#00ff0000\npad_left:1\n"));
    QImage image = d.getImage();
    EXPECT_EQ(image.pixel(0, 0), 0x00FF0000u);
    EXPECT_EQ(image.pixel(1, 0), qRgba(10, 20, 30, 255));
    EXPECT_TRUE(d.getSettings().endsWith("bgcolor:#00ff0000\n"));

    // "spc_v" is the gap between columns, "spc_h" the gap between rows.
    ASSERT_TRUE(d.applySettingsText("palette_render 2.0.0\npad_left:0\nspc_v:3\nspc_h:9\n"
                                    "cell_width:1\ncell_height:1\ncolumns:2\n"));
    image = d.getImage();
    ASSERT_EQ(image.size(), QSize(5, 1));
    EXPECT_EQ(image.pixel(4, 0), qRgba(40, 50, 60, 255));
    // A text sets only the keys it names, so spc_h 9 stays. Two one-pixel rows in one column are
    // then 1 + 9 + 1 = 11 tall.
    ASSERT_TRUE(d.applySettingsText("palette_render 2.0.0\ncolumns:1\n"));
    EXPECT_EQ(d.getImage().size(), QSize(1, 11));

    // The text is accepted, but the columns box ends at 1 rather than 0.
    ASSERT_TRUE(d.applySettingsText("palette_render 2.0.0\ncolumns:0\n"));
    EXPECT_EQ(d.columns->value(), 1);

    const QString before = d.getSettings();
    const QImage imageBefore = d.getImage();
    // One value that does not parse rejects the whole text. columns:4, named before it, is not
    // applied either, as the unchanged settings and image show.
    EXPECT_FALSE(d.applySettingsText("palette_render 2.0.0\ncolumns:4\ncell_width:abc\n"));
    EXPECT_FALSE(d.applySettingsText("palette_render 2.0.0\ncolumns:4\nbgcolor:nonsense\n"));
    EXPECT_EQ(d.getSettings(), before);
    EXPECT_EQ(d.getImage(), imageBefore);
    EXPECT_EQ(presets(d)->currentIndex(), 1); // applied texts are no manual change
}

TEST_F(PaletteRenderDialogTest, SpinBoxesRenderAtOnceAndMarkTheSettingsModified)
{
    PaletteRenderDialog d(nullptr, "t", nullptr, hmtest::distinctEntries(3));
    // Sixteen columns with fifteen gaps of 2 give 16 + 15*2 = 46. Editing a box moves the preset
    // combo to the modified slot at index 0.
    d.spacingV->setValue(2);
    EXPECT_EQ(d.getImage().size(), QSize(16 + 15 * 2, 1));
    EXPECT_EQ(presets(d)->currentIndex(), 0);
    d.padTop->setValue(1);
    d.padBottom->setValue(2);
    d.cellHeight->setValue(3);
    d.columns->setValue(2);
    d.spacingH->setValue(1);
    // Three entries in two columns make two rows. The width is 1 + 2 + 1 with the column gap; the
    // height is pad 1 + cell 3 + row gap 1 + cell 3 + pad 2 = 10.
    EXPECT_EQ(d.getImage().size(), QSize(1 + 2 + 1, 1 + 3 + 1 + 3 + 2));
    EXPECT_EQ(d.getSettings(),
        "pad_top:1\npad_right:0\npad_bottom:2\npad_left:0\nspc_v:2\nspc_h:1\ncell_width:1\n"
        "cell_height:3\ncolumns:2\nbgcolor:#ffffffff\n");
}

TEST_F(PaletteRenderDialogTest, ColorChoicePreviewsAndCancelRestores)
{
    ScriptedColorPrompts prompts;
    Prompts::setCurrent(&prompts);
    PaletteRenderDialog d(nullptr, "t", nullptr, hmtest::distinctEntries(1));
    // A left padding of 1 keeps pixel (0, 0) on the background, so that pixel tracks the
    // background colour.
    d.applySettingsText("palette_render 2.0.0\npad_left:1\n");
    const QString before = d.getSettings();

    std::vector<QRgb> previewed;
    prompts.pointedAt = {QColor(255, 0, 0), QColor(0, 255, 0)};
    prompts.duringChoice = [&](const QColor&) { previewed.push_back(d.getImage().pixel(0, 0)); };
    prompts.answer = QColor();
    // With an invalid answer, which means Cancel, the chooser must have started from white and
    // previewed red then green. Afterwards it must restore white, the settings text and the
    // button.
    d.colorButton->click();
    EXPECT_EQ(prompts.initialSeen, QColor(255, 255, 255));
    EXPECT_EQ(previewed, (std::vector<QRgb> {0xFFFF0000u, 0xFF00FF00u}));
    EXPECT_EQ(d.getImage().pixel(0, 0), WHITE);
    EXPECT_EQ(d.getSettings(), before);
    EXPECT_EQ(d.colorButton->getColor(), QColor(255, 255, 255));

    // Reselecting preset 1 and reapplying the text gives a known index 1. The drop to 0 below then
    // shows that an accepted colour counts as a manual change.
    presets(d)->setCurrentIndex(1);
    d.applySettingsText("palette_render 2.0.0\npad_left:1\n");
    ASSERT_EQ(presets(d)->currentIndex(), 1);
    prompts.pointedAt = {QColor(255, 0, 0)};
    prompts.answer = QColor(0, 0, 255);
    d.colorButton->click();
    EXPECT_EQ(d.getImage().pixel(0, 0), 0xFF0000FFu);
    EXPECT_TRUE(d.getSettings().endsWith("bgcolor:#ff0000ff\n"));
    EXPECT_EQ(d.colorButton->getColor(), QColor(0, 0, 255));
    EXPECT_EQ(presets(d)->currentIndex(), 0);
}

TEST_F(PaletteRenderDialogTest, QtColorDialogDrivesThePreview)
{
    PaletteRenderDialog d(nullptr, "t", nullptr, hmtest::distinctEntries(1));
    d.padLeft->setValue(1);
    QRgb whileOpen = 0;
    // Setting the open dialog's current colour must already repaint the preview, and the chooser
    // must offer no alpha channel.
    hmtest::ModalResponder<QColorDialog> cancel([&](QColorDialog* dialog) {
        EXPECT_FALSE(dialog->testOption(QColorDialog::ShowAlphaChannel));
        dialog->setCurrentColor(QColor(0, 128, 255));
        whileOpen = d.getImage().pixel(0, 0);
        dialog->reject();
    });
    d.colorButton->click();
    EXPECT_TRUE(cancel.answered());
    EXPECT_EQ(whileOpen, 0xFF0080FFu);
    EXPECT_EQ(d.getImage().pixel(0, 0), WHITE);

    hmtest::ModalResponder<QColorDialog> accept([&](QColorDialog* dialog) {
        dialog->setCurrentColor(QColor(10, 20, 30));
        dialog->accept();
    });
    d.colorButton->click();
    EXPECT_TRUE(accept.answered());
    EXPECT_EQ(d.getImage().pixel(0, 0), qRgb(10, 20, 30));
    // 10, 20 and 30 are 0a, 14 and 1e in hex, and the stored colour carries the opaque alpha ff in
    // front.
    EXPECT_TRUE(d.getSettings().endsWith("bgcolor:#ff0a141e\n"));
}

TEST_F(PaletteRenderDialogTest, PreviewTakesNoClicks)
{
    PaletteRenderDialog d(nullptr, "t", nullptr, hmtest::distinctEntries(16));
    presets(d)->setCurrentIndex(3);
    d.layout()->setSizeConstraint(QLayout::SetNoConstraint);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    const QImage before = d.getImage();
    // A double click on a view that takes clicks edits a colour: close any
    // colour dialog rather than wait on it.
    int colorDialogs = 0;
    QTimer guard;
    guard.setInterval(5);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (QColorDialog* c = hmtest::visibleColorDialog()) {
            ++colorDialogs;
            c->reject();
        }
    });
    guard.start();
    // Point (20, 4) of the view lies in its second 16 pixel cell. The dialog is the top-level
    // window, so dialog coordinates are the ones its window handle takes.
    const QPoint at = d.view->mapTo(&d, QPoint(20, 4));
    QTest::mouseClick(d.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(d.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
    EXPECT_EQ(colorDialogs, 0);
    EXPECT_TRUE(d.view->getSelection().empty());
    EXPECT_EQ(d.getImage(), before);
    d.hide();
}

TEST_F(PaletteRenderDialogTest, TooLargeImageIsNullAndDisablesOk)
{
    PaletteRenderDialog d(nullptr, "t", nullptr, hmtest::distinctEntries(256));
    EXPECT_TRUE(ok(d)->isEnabled());
    const long peakBefore = peakKiB();
    // 256 entries in 16 columns of 1000 pixel cells would need a 16000 by 16000 image, some 256
    // million pixels. The null image, the disabled OK button and a peak growth under 65536 KiB
    // show it was refused without being allocated.
    d.cellWidth->setValue(1000);
    d.cellHeight->setValue(1000);
    EXPECT_TRUE(d.getImage().isNull());
    EXPECT_FALSE(ok(d)->isEnabled());
    EXPECT_LT(peakKiB() - peakBefore, 64 * 1024);
    presets(d)->setCurrentIndex(1);
    EXPECT_EQ(d.getImage().size(), QSize(16, 16));
    EXPECT_TRUE(ok(d)->isEnabled());

    PaletteRenderDialog empty(nullptr, "t", nullptr, Palette16());
    // With no entries there are no rows and no padding, so the image is null.
    EXPECT_TRUE(empty.getImage().isNull());
    EXPECT_FALSE(ok(empty)->isEnabled());
    empty.padTop->setValue(2);
    empty.padLeft->setValue(2);
    // Padding alone gives a size: 2 + 16 wide for the sixteen columns, and 2 tall with no rows.
    EXPECT_EQ(empty.getImage().size(), QSize(2 + 16, 2 + 0 - 0));
}

} // namespace
