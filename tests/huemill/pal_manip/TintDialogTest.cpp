// The tint dialog: controls, settings, presets, the colour dialog's live
// preview and the palettes it emits, driven on the offscreen platform.
#include "huemill/pal_manip/TintDialog.h"

#include "../dialogs/PaletteDialogTestSupport.h"
#include "support/PaletteBuilders.h"
#include "support/PaletteRecorder.h"
#include "support/ScriptedPrompts.h"
#include "support/ColorDialogDriver.h"
#include "utils/qt/colorwidgets/ColorPushButton.h"
#include "utils/qt/widgets/QCombinedSliderSpin.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>

namespace {

using hmtest::paletteOf;

// Qt's colour dialog keeps a fixed-size layout, of which the offscreen
// platform prints a note when the dialog shows; that note alone is dropped.
class TintDialogTest : public ::testing::Test {
protected:
    void SetUp() override { forgetLastSettings({"tint"}); }
    void TearDown() override { forgetLastSettings({"tint"}); }

    // Adds the "tint 2.0.0" header and prints the body on failure. A failed ASSERT here returns
    // only from this helper, so the calling test goes on.
    static void apply(TintDialog& dialog, const QString& lines)
    {
        ASSERT_TRUE(dialog.applySettingsText("tint 2.0.0\n" + lines)) << lines.toStdString();
    }
};

TEST_F(TintDialogTest, ControlsAndFreshDialog)
{
    const Palette<unsigned int> source = paletteOf({Color16(0, 0, 0, 65535)});
    // The last argument lists the selected indices; here none are selected.
    TintDialog dialog(nullptr, nullptr, source, {});
    EXPECT_EQ(dialog.windowTitle(), "Tint");
    // The unnamed entry comes first, followed by the four presets stored as resource files.
    EXPECT_EQ(barEntries(&dialog),
        (QStringList {"", "Predefined #1", "Predefined #2", "Predefined #3", "Predefined #4"}));
    QStringList labels;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains("Tint color:"));
    EXPECT_TRUE(labels.contains("Opacity"));
    // The colour button is fixed at 32 by 32.
    EXPECT_EQ(dialog.colorButton->size(), QSize(32, 32));
    EXPECT_EQ(dialog.colorButton->minimumSize(), QSize(32, 32));
    EXPECT_EQ(dialog.colorButton->maximumSize(), QSize(32, 32));
    auto* slider = dialog.opacity->findChild<QSlider*>();
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), 100);
    EXPECT_EQ(slider->tickInterval(), 10);
    EXPECT_EQ(dialog.width(), 300);
    EXPECT_EQ(dialog.minimumWidth(), 300);
    EXPECT_EQ(dialog.maximumWidth(), 300);
    EXPECT_EQ(dialog.minimumHeight(), dialog.maximumHeight());
    // With an empty selection, the "Selected only" box is disabled.
    EXPECT_FALSE(dialog.selectedOnlyBox()->isEnabled());

    // Nothing stored: preset 1, "Selected only" checked, which on an empty
    // selection tints every entry.
    EXPECT_EQ(barCombo(&dialog)->currentIndex(), 1);
    // Preset 1's settings, the same text as preset_tint1.txt.
    EXPECT_EQ(dialog.getSettings(), "color:#acf9ff\nopacity:25\nsel_only:1\n");
    EXPECT_EQ(dialog.colorButton->getColor(), QColor("#acf9ff"));
    PaletteRecorder recorder(&dialog);
    dialog.recompute(false);
    ASSERT_EQ(recorder.count(), 1u);
    // Each channel is the 8-bit value times 256, mixed by opacity: black with #acf9ff at 25% gives
    // red 172*256*0.25 = 11008, green 249*256*0.25 = 15936 and blue 255*256*0.25 = 16320.
    EXPECT_EQ(recorder.last().colors, std::vector<Color16> {Color16(11008, 15936, 16320, 65535)});
    // paletteOf gives no hints, so the emitted palette has none.
    EXPECT_TRUE(recorder.last().hints.empty());
}

TEST_F(TintDialogTest, TintsThroughTheDialog)
{
    // At opacity 100 the tint's alpha, 65535, replaces the input's. At 50, alpha 0 becomes 65535/2
    // truncated, 32767, and white's 65280 becomes 32640. At 0 the input comes through unchanged.
    struct Row {
        const char* lines;
        Color16 in, out;
    } rows[] = {
        {"color:#ff0000\nopacity:0", Color16(1, 2, 3, 4), Color16(1, 2, 3, 4)},
        {"color:#ffffff\nopacity:100", Color16(0, 0, 0, 0), Color16(65280, 65280, 65280, 65535)},
        {"color:#ffffff\nopacity:50", Color16(0, 0, 0, 0), Color16(32640, 32640, 32640, 32767)},
        {"color:#acf9ff\nopacity:25", Color16(0, 0, 0, 65535), Color16(11008, 15936, 16320, 65535)},
        // Not a colour name: black.
        {"color:zzz\nopacity:100", Color16(9, 9, 9, 9), Color16(0, 0, 0, 65535)},
        // Clamped by the control.
        {"color:#ffffff\nopacity:250", Color16(0, 0, 0, 0), Color16(65280, 65280, 65280, 65535)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lines);
        // Two equal entries with no selection: both must be tinted the same.
        TintDialog dialog(nullptr, nullptr, paletteOf({row.in, row.in}), {});
        PaletteRecorder recorder(&dialog);
        apply(dialog, row.lines);
        ASSERT_EQ(recorder.count(), 1u);
        EXPECT_EQ(recorder.last().colors, (std::vector<Color16> {row.out, row.out}));
    }
}

TEST_F(TintDialogTest, SettingsTexts)
{
    TintDialog dialog(nullptr, nullptr, paletteOf({Color16(0, 0, 0, 65535)}), {});
    // An unknown colour name is stored as black, while opacity and sel_only keep their values.
    apply(dialog, "color:zzz");
    EXPECT_EQ(dialog.getSettings(), "color:#000000\nopacity:25\nsel_only:1\n");
    // Hex digits are stored in lower case, sel_only:2 reads as 0 and the unknown key is ignored.
    apply(dialog, "color:#12AB34\nopacity:7\nsel_only:2\nunknown:5");
    EXPECT_EQ(dialog.getSettings(), "color:#12ab34\nopacity:7\nsel_only:0\n");
    EXPECT_EQ(dialog.colorButton->getColor(), QColor(0x12, 0xab, 0x34));

    PaletteRecorder recorder(&dialog);
    // Each text fails as a whole: the valid colour given before the empty opacity is not applied,
    // and "1.0" is not an integer. No palette is emitted.
    for (const char* lines : {"opacity:x", "color:#ffffff\nopacity:", "sel_only:1.0"}) {
        SCOPED_TRACE(lines);
        EXPECT_FALSE(dialog.applySettingsText(QString("tint 2.0.0\n") + lines));
        EXPECT_EQ(dialog.getSettings(), "color:#12ab34\nopacity:7\nsel_only:0\n");
    }
    EXPECT_EQ(recorder.count(), 0u);
}

TEST_F(TintDialogTest, SelectedOnly)
{
    const Color16 gray(0x4000, 0x4000, 0x4000, 65535);
    // Only index 1 is selected, which enables the box.
    TintDialog dialog(nullptr, nullptr, paletteOf({gray, gray, gray}), {1});
    EXPECT_TRUE(dialog.selectedOnlyBox()->isEnabled());
    PaletteRecorder recorder(&dialog);
    // With "Selected only" on, only the selected middle entry turns white.
    apply(dialog, "color:#ffffff\nopacity:100\nsel_only:1");
    const Color16 white(65280, 65280, 65280, 65535);
    EXPECT_EQ(recorder.last().colors, (std::vector<Color16> {gray, white, gray}));
    recorder.clear();
    // Unchecking the box recomputes once, tints every entry and moves the bar off the preset.
    dialog.selectedOnlyBox()->setChecked(false);
    ASSERT_EQ(recorder.count(), 1u);
    EXPECT_EQ(recorder.last().colors, (std::vector<Color16> {white, white, white}));
    EXPECT_EQ(barCombo(&dialog)->currentIndex(), 0);
}

TEST_F(TintDialogTest, EveryPresetAppliesThroughTheBar)
{
    const char* expected[]
        = {"color:#acf9ff\nopacity:25\nsel_only:1\n", "color:#fff346\nopacity:40\nsel_only:1\n",
            "color:#008800\nopacity:40\nsel_only:1\n", "color:#aa00ff\nopacity:40\nsel_only:1\n"};
    TintDialog dialog(nullptr, nullptr, paletteOf({Color16(0, 0, 0, 65535)}), {});
    // The dialog opens on preset 1, so counting down makes every setCurrentIndex a real change.
    // Counting up, the first call would change nothing and emit no palette.
    for (int k = 4; k >= 1; --k) {
        SCOPED_TRACE(k);
        PaletteRecorder recorder(&dialog);
        barCombo(&dialog)->setCurrentIndex(k);
        EXPECT_EQ(dialog.getSettings(), expected[k - 1]);
        EXPECT_EQ(recorder.count(), 1u);
        // Each resource file must equal the header plus the settings the bar loaded from it.
        QFile file(QString(":res/presets/preset_tint%1.txt").arg(k));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(file.readAll()), QString("tint 2.0.0\n") + expected[k - 1]);
    }
}

TEST_F(TintDialogTest, ColorDialogPreviewsAndCancelRestores)
{
    using hmtest::ScriptedPrompts;
    TintDialog dialog(nullptr, nullptr, paletteOf({Color16(0, 0, 0, 65535)}), {});
    apply(dialog, "color:#000080\nopacity:100");
    barCombo(&dialog)->setCurrentIndex(2); // a preset: Save to DB is off
    // Preset 2 replaced the colour, so #000080 is applied again before the colour dialog opens.
    apply(dialog, "color:#000080\nopacity:100");
    ScriptedPrompts prompts;
    PaletteRecorder recorder(&dialog);
    // What the button shows at each preview.
    std::vector<QColor> buttonColors;
    // Records the button's colour each time a palette is emitted, to check that the button follows
    // the preview.
    QObject::connect(&dialog, &PaletteDialog::paletteChanged,
        [&] { buttonColors.push_back(dialog.colorButton->getColor()); });
    const std::vector<QColor> pointedAt = {QColor(255, 0, 0), QColor(0, 255, 0)};

    // Cancel: every colour pointed at was previewed, then the old one comes
    // back, in the preview and on the button; the settings are unchanged.
    prompts.answer(ScriptedPrompts::color(QColor(), pointedAt));
    // The answer's invalid QColor stands for Cancel. The two colours pointed at are previewed
    // first.
    dialog.colorButton->click();
    ASSERT_EQ(prompts.prompts.size(), 1u);
    EXPECT_EQ(prompts.prompts[0].initialColor, QColor("#000080"));
    EXPECT_TRUE(prompts.prompts[0].livePreview);
    EXPECT_EQ(prompts.prompts[0].parent, &dialog);
    // Two previews plus one palette that restores #000080.
    ASSERT_EQ(recorder.count(), 3u);
    EXPECT_EQ(recorder.palettes[0].colors[0], Color16(65280, 0, 0, 65535));
    EXPECT_EQ(recorder.palettes[1].colors[0], Color16(0, 65280, 0, 65535));
    // 0x80 times 256 is 0x8000.
    EXPECT_EQ(recorder.palettes[2].colors[0], Color16(0, 0, 0x8000, 65535));
    EXPECT_EQ(buttonColors,
        (std::vector<QColor> {QColor(255, 0, 0), QColor(0, 255, 0), QColor("#000080")}));
    EXPECT_EQ(dialog.getSettings(), "color:#000080\nopacity:100\nsel_only:1\n");
    EXPECT_FALSE(barButton(&dialog, "Save to DB")->isEnabled());

    // OK: the chosen colour stays and the settings are marked changed.
    recorder.clear();
    prompts.answer(ScriptedPrompts::color(QColor(0, 255, 0), pointedAt));
    dialog.colorButton->click();
    ASSERT_EQ(recorder.count(), 3u);
    EXPECT_EQ(recorder.last().colors[0], Color16(0, 65280, 0, 65535));
    EXPECT_EQ(dialog.colorButton->getColor(), QColor(0, 255, 0));
    EXPECT_EQ(dialog.getSettings(), "color:#00ff00\nopacity:100\nsel_only:1\n");
    // Accepting a colour leaves the preset, which enables Save to DB again.
    EXPECT_EQ(barCombo(&dialog)->currentIndex(), 0);
    EXPECT_TRUE(barButton(&dialog, "Save to DB")->isEnabled());
}

TEST_F(TintDialogTest, QtColorDialogDrivesThePreview)
{
    TintDialog dialog(nullptr, nullptr, paletteOf({Color16(0, 0, 0, 65535)}), {});
    apply(dialog, "color:#000080\nopacity:100");
    PaletteRecorder recorder(&dialog);
    bool opened = false;
    // Runs once Qt's own colour dialog is open. Setting its colour must have emitted a preview by
    // the time setCurrentColor returns.
    hmtest::whenColorDialogOpens([&](QColorDialog* colors) {
        opened = true;
        EXPECT_EQ(colors->currentColor(), QColor("#000080"));
        colors->setCurrentColor(QColor(255, 255, 0));
        ASSERT_GE(recorder.count(), 1u);
        EXPECT_EQ(recorder.last().colors[0], Color16(65280, 65280, 0, 65535));
        colors->reject();
    });
    // Opens the colour dialog without going through the button.
    dialog.setColor();
    EXPECT_TRUE(opened);
    // After reject, both the preview and the tint colour are back to #000080.
    EXPECT_EQ(recorder.last().colors[0], Color16(0, 0, 0x8000, 65535));
    EXPECT_EQ(dialog.tintColor(), QColor("#000080"));
}

} // namespace
