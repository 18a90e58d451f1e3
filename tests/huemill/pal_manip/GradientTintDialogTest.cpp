// The gradient tint dialog: controls, the index-range logic, settings,
// presets, the colour dialogs' live previews and the palettes it emits,
// driven on the offscreen platform.
#include "huemill/pal_manip/GradientTintDialog.h"

#include "../dialogs/PaletteDialogTestSupport.h"
#include "support/PaletteRecorder.h"
#include "support/ScriptedPrompts.h"
#include "utils/qt/colorwidgets/ColorPushButton.h"
#include "utils/qt/widgets/QCombinedSliderSpin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>

namespace {

// Exercises the gradient tint dialog offscreen: its controls and fresh settings, how the begin and
// end index controls bound each other, the settings texts it accepts or refuses, its seven
// presets, the colour buttons' live previews through scripted prompts, and the palettes it emits.
// Each entry i from the begin index up to the end index is mixed with a tint whose colour and
// opacity are interpolated at x = (i - begin) / (end - begin). The tests check this on grey
// palettes whose entry i is (i mod 256) << 8 and whose name hint shows that emitted palettes drop
// hints.
Palette<unsigned int> namedGrays(int n)
{
    Palette<unsigned int> p;
    for (int i = 0; i < n; ++i)
        p.colors.emplace_back(
            unsigned(i % 256) << 8, unsigned(i % 256) << 8, unsigned(i % 256) << 8, 65535);
    p.hints[Palette<unsigned int>::HINT_NAME] = "greys";
    return p;
}

// Reads a combined control's bounds from its spin box; the index tests compare these pairs.
std::pair<int, int> range(const QCombinedSliderSpin* control)
{
    const auto* spin = control->findChild<QSpinBox*>();
    return {spin->minimum(), spin->maximum()};
}

class GradientTintDialogTest : public ::testing::Test {
protected:
    void SetUp() override { forgetLastSettings({"gradienttint"}); }
    void TearDown() override { forgetLastSettings({"gradienttint"}); }

    // Adds the settings header and asserts the text is accepted, printing the lines on failure. A
    // failed ASSERT returns only from this helper, so the calling test goes on.
    static void apply(GradientTintDialog& dialog, const QString& lines)
    {
        ASSERT_TRUE(dialog.applySettingsText("gradienttint 2.0.0\n" + lines))
            << lines.toStdString();
    }
};

TEST_F(GradientTintDialogTest, ControlsAndFreshDialog)
{
    GradientTintDialog dialog(nullptr, nullptr, namedGrays(256), {});
    EXPECT_EQ(dialog.windowTitle(), "Gradient tint");
    QStringList presets {""};
    for (int i = 1; i <= 7; ++i)
        presets << QString("Predefined #%1").arg(i);
    // The bar lists an empty entry first, then the seven presets.
    EXPECT_EQ(barEntries(&dialog), presets);
    QStringList groups;
    for (QGroupBox* box : dialog.findChildren<QGroupBox*>())
        groups << box->title();
    EXPECT_EQ(groups, (QStringList {"Begin", "End"}));
    QStringList labels;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_EQ(labels.count("Tint color"), 2);
    EXPECT_EQ(labels.count("Opacity"), 2);
    EXPECT_EQ(labels.count("Index"), 2);
    EXPECT_TRUE(labels.contains("Tint color interpolation mode:"));
    for (ColorPushButton* button : {dialog.colorButton1, dialog.colorButton2})
        EXPECT_EQ(button->size(), QSize(32, 32));
    for (QCombinedSliderSpin* control : {dialog.opacity1, dialog.opacity2}) {
        EXPECT_EQ(range(control), std::make_pair(0, 100));
        EXPECT_EQ(control->findChild<QSlider*>()->tickInterval(), 10);
    }
    EXPECT_EQ(dialog.index1->findChild<QSlider*>()->tickInterval(), 32);
    ASSERT_EQ(dialog.mode->count(), 12);
    EXPECT_EQ(dialog.mode->itemText(0), "RGB");
    EXPECT_EQ(dialog.mode->itemText(11), "HunterLab");
    EXPECT_TRUE(dialog.mode->itemIcon(0).isNull());
    EXPECT_FALSE(dialog.mode->itemData(0).isValid());
    EXPECT_EQ(dialog.width(), 400);
    EXPECT_EQ(dialog.minimumWidth(), 400);
    EXPECT_EQ(dialog.maximumWidth(), 400);
    EXPECT_EQ(dialog.minimumHeight(), dialog.maximumHeight());

    // Nothing stored: preset 1 over the whole palette, the end at n - 1.
    EXPECT_EQ(barCombo(&dialog)->currentIndex(), 1);
    // index1 at 0 is left out of the text. index2 is written because it is not 256, the entry
    // count, as the later texts show.
    EXPECT_EQ(dialog.getSettings(),
        "color1:#aa0000\nopacity1:20\ncolor2:#ffff00\nopacity2:40\nmode:0\nsel_only:0\n"
        "index2:255\n");
    EXPECT_EQ(dialog.index1->value(), 0);
    EXPECT_EQ(dialog.index2->value(), 255);
    // Fresh, the begin may reach 254, and the end runs from 1 to 256, one past the last entry.
    EXPECT_EQ(range(dialog.index1), std::make_pair(0, 254));
    EXPECT_EQ(range(dialog.index2), std::make_pair(1, 256));
}

TEST_F(GradientTintDialogTest, RedToBlueOverGrays)
{
    GradientTintDialog dialog(nullptr, nullptr, namedGrays(256), {});
    PaletteRecorder recorder(&dialog);
    apply(dialog, "color1:#ff0000\nopacity1:100\ncolor2:#0000ff\nopacity2:100\nmode:0\nindex2:255");
    ASSERT_EQ(recorder.count(), 1u);
    const Palette<unsigned int>& p = recorder.last();
    ASSERT_EQ(p.colors.size(), 256u);
    EXPECT_TRUE(p.hints.empty());
    // Entry 0 is at x = 0: the pure begin colour, 255 scaled to 65280, at full opacity covers the
    // grey.
    EXPECT_EQ(p.colors[0], Color16(65280, 0, 0, 65535));
    // Entry 51 of 0..255 is at x = 0.2: red 255 × 0.8 = 204 → 52224, and blue 51 → 13056.
    EXPECT_EQ(p.colors[51], Color16(52224, 0, 13056, 65535));
    EXPECT_EQ(p.colors[255], Color16(0, 0, 65280, 65535));
    EXPECT_EQ(dialog.getSettings(),
        "color1:#ff0000\nopacity1:100\ncolor2:#0000ff\nopacity2:100\nmode:0\nsel_only:0\n"
        "index2:255\n");

    // The end one past the last entry: the last entry stops short of blue.
    dialog.index2->setValue(256);
    // Now x = 255/256: red is 65280 / 256 = 255, and blue is 65280 × 255 / 256 = 65025.
    EXPECT_EQ(recorder.last().colors[255], Color16(255, 0, 65025, 65535));
    // An end equal to the entry count is not written to the settings.
    EXPECT_EQ(dialog.getSettings(),
        "color1:#ff0000\nopacity1:100\ncolor2:#0000ff\nopacity2:100\nmode:0\nsel_only:0\n");

    // Opacities run linearly too: half way at entry 51 of 0..255 is 20 %.
    apply(dialog, "color1:#ffffff\nopacity1:0\ncolor2:#ffffff\nopacity2:100");
    // Opacity 0 at the begin leaves entry 0 as the source grey.
    EXPECT_EQ(recorder.last().colors[0], namedGrays(1).colors[0]);
    const double x = 51.0 / 256.0;
    const auto mix = unsigned((51 << 8) * (1 - x) + 65280 * x);
    EXPECT_EQ(recorder.last().colors[51], Color16(mix, mix, mix, 65535));
}

TEST_F(GradientTintDialogTest, ModelsAndModesOutsideTheList)
{
    GradientTintDialog dialog(nullptr, nullptr, namedGrays(3), {});
    PaletteRecorder recorder(&dialog);
    // HSV: half way from red (hue 0) to blue (hue 240) is green (hue 120).
    apply(dialog, "color1:#ff0000\nopacity1:100\ncolor2:#0000ff\nopacity2:100\nmode:9\nindex2:2");
    EXPECT_EQ(recorder.last().colors[1], Color16(0, 65280, 0, 65535));

    // A model outside the list: no current item, interpolated as RGB, written
    // back as -1.
    apply(dialog, "mode:12\nindex2:2");
    EXPECT_EQ(dialog.mode->currentIndex(), -1);
    // Half way between 65280 and 0 in RGB is 32640, for both red and blue.
    EXPECT_EQ(recorder.last().colors[1], Color16(32640, 0, 32640, 65535));
    EXPECT_TRUE(dialog.getSettings().contains("\nmode:-1\n"));
    // Feeding the written text back keeps the combo at no current item.
    apply(dialog, dialog.getSettings());
    EXPECT_EQ(dialog.mode->currentIndex(), -1);
}

TEST_F(GradientTintDialogTest, IndexRanges)
{
    {
        // Both 5 on ten entries: the end is raised above the begin.
        GradientTintDialog dialog(nullptr, nullptr, namedGrays(10), {});
        apply(dialog, "index1:5\nindex2:5");
        EXPECT_EQ(dialog.index1->value(), 5);
        EXPECT_EQ(dialog.index2->value(), 6);
    }
    {
        // A stored range comes back even after the user narrowed the ranges.
        GradientTintDialog dialog(nullptr, nullptr, namedGrays(256), {});
        dialog.index1->setValue(100);
        dialog.index2->setValue(120);
        // Once the user has moved them, the begin may reach the end, and the end starts one above
        // the begin.
        EXPECT_EQ(range(dialog.index1), std::make_pair(0, 120));
        EXPECT_EQ(range(dialog.index2), std::make_pair(101, 256));
        // 150 and 200 lie outside the narrowed ranges but are still taken, and the ranges then
        // follow them.
        apply(dialog, "index1:150\nindex2:200");
        EXPECT_EQ(dialog.index1->value(), 150);
        EXPECT_EQ(dialog.index2->value(), 200);
        EXPECT_EQ(range(dialog.index1), std::make_pair(0, 200));
        EXPECT_EQ(range(dialog.index2), std::make_pair(151, 256));

        // A preset after narrowing: the whole palette.
        dialog.index1->setValue(30);
        dialog.index2->setValue(40);
        barCombo(&dialog)->setCurrentIndex(3);
        EXPECT_EQ(dialog.index1->value(), 0);
        EXPECT_EQ(dialog.index2->value(), 256);
        // With the full range, neither index line is written.
        EXPECT_FALSE(dialog.getSettings().contains("index"));
    }
    {
        // The value slot keeps the begin below the end.
        GradientTintDialog dialog(nullptr, nullptr, namedGrays(20), {});
        PaletteRecorder recorder(&dialog);
        // Moving the end to 8 caps the begin at 8; moving the begin to 8 then pushes the end to 9.
        dialog.index2->setValue(8);
        EXPECT_EQ(range(dialog.index1), std::make_pair(0, 8));
        dialog.index1->setValue(8);
        EXPECT_EQ(dialog.index1->value(), 8);
        EXPECT_EQ(range(dialog.index2), std::make_pair(9, 20));
        EXPECT_EQ(dialog.index2->value(), 9);
        // Each manual move previews, and the bar falls back to its empty entry, which means no
        // preset.
        EXPECT_FALSE(recorder.palettes.empty());
        EXPECT_EQ(barCombo(&dialog)->currentIndex(), 0);
    }
}

TEST_F(GradientTintDialogTest, OneAndNoEntries)
{
    {
        // With one entry, the end sits at 1, one past that entry.
        GradientTintDialog dialog(nullptr, nullptr, namedGrays(1), {});
        EXPECT_EQ(dialog.index1->value(), 0);
        EXPECT_EQ(dialog.index2->value(), 1);
        PaletteRecorder recorder(&dialog);
        apply(dialog, "color1:#ff0000\nopacity1:50\ncolor2:#0000ff\nopacity2:100");
        EXPECT_EQ(dialog.index2->value(), 1);
        // Entry 0 is at x = 0, so it gets red at 50 % over black: 65280 / 2 = 32640.
        EXPECT_EQ(recorder.last().colors, std::vector<Color16> {Color16(32640, 0, 0, 65535)});
    }
    {
        // With no entries, the dialog still previews once, with an empty palette.
        GradientTintDialog dialog(nullptr, nullptr, Palette<unsigned int>(), {});
        PaletteRecorder recorder(&dialog);
        apply(dialog, "opacity1:50");
        EXPECT_TRUE(recorder.last().colors.empty());
    }
}

TEST_F(GradientTintDialogTest, SettingsTextsAndSelection)
{
    GradientTintDialog dialog(nullptr, nullptr, namedGrays(4), {2});
    PaletteRecorder recorder(&dialog);
    // Each text is refused as a whole: there is no preview, and the settings stay the fresh ones,
    // with index2 at 3 for four entries.
    for (const char* lines : {"opacity1:x", "mode:", "index1:1.5", "index2:\ncolor1:#ffffff"}) {
        SCOPED_TRACE(lines);
        EXPECT_FALSE(dialog.applySettingsText(QString("gradienttint 2.0.0\n") + lines));
    }
    EXPECT_EQ(recorder.count(), 0u);
    EXPECT_EQ(dialog.getSettings(),
        "color1:#aa0000\nopacity1:20\ncolor2:#ffff00\nopacity2:40\nmode:0\nsel_only:0\n"
        "index2:3\n");

    // An unreadable colour is taken as black, and #FFFFFF is written back in lower case. With no
    // index2 line, the end goes to 4, the entry count, so it is left out again.
    apply(dialog, "color1:zzz\nopacity1:100\ncolor2:#FFFFFF\nopacity2:100\nsel_only:1\nindex1:1");
    EXPECT_EQ(dialog.getSettings(),
        "color1:#000000\nopacity1:100\ncolor2:#ffffff\nopacity2:100\nmode:0\nsel_only:1\n"
        "index1:1\n");
    const Palette<unsigned int> source = namedGrays(4);
    // Only entry 2 changes: x = 1/3 between black and white.
    EXPECT_EQ(recorder.last().colors[0], source.colors[0]);
    EXPECT_EQ(recorder.last().colors[1], source.colors[1]);
    // With both opacities at 100 the grey is fully covered: black to white at 1/3 is 65280 / 3 =
    // 21760.
    EXPECT_EQ(recorder.last().colors[2], Color16(21760, 21760, 21760, 65535));
    EXPECT_EQ(recorder.last().colors[3], source.colors[3]);
}

TEST_F(GradientTintDialogTest, EveryPresetAppliesThroughTheBar)
{
    // The settings each preset gives, without the mode and sel_only lines.
    const char* expected[] = {
        "color1:#aa0000\nopacity1:20\ncolor2:#ffff00\nopacity2:40\n",
        "color1:#000000\nopacity1:0\ncolor2:#005500\nopacity2:50\n",
        "color1:#00ffff\nopacity1:40\ncolor2:#ffff00\nopacity2:40\n",
        "color1:#00007f\nopacity1:10\ncolor2:#6ed4ff\nopacity2:40\n",
        "color1:#aa0000\nopacity1:25\ncolor2:#aaff7f\nopacity2:50\n",
        "color1:#550000\nopacity1:40\ncolor2:#ff007f\nopacity2:5\n",
        "color1:#aa0000\nopacity1:25\ncolor2:#aaffff\nopacity2:40\n",
    };
    GradientTintDialog dialog(nullptr, nullptr, namedGrays(8), {});
    // Counting down from 7 makes each pick differ from the combo's current index, which starts at
    // preset 1 in a fresh dialog. So every setCurrentIndex emits a change and gives a preview.
    for (int k = 7; k >= 1; --k) {
        SCOPED_TRACE(k);
        // Mode 4 and index1 at 2 are set before each preset, so the text shows what the preset
        // replaces; no index line survives any preset.
        dialog.mode->setCurrentIndex(4);
        dialog.index1->setValue(2);
        PaletteRecorder recorder(&dialog);
        barCombo(&dialog)->setCurrentIndex(k);
        EXPECT_EQ(recorder.count(), 1u);
        // Only preset 7 sets the mode; the others keep the current one.
        EXPECT_EQ(dialog.getSettings(),
            QString(expected[k - 1]) + (k == 7 ? "mode:0\n" : "mode:4\n") + "sel_only:0\n");
        // The preset files in the Qt resource must hold the same text, and only preset 7's file
        // names a mode.
        QFile file(QString(":res/presets/preset_gradienttint%1.txt").arg(k));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(file.readAll()),
            QString("gradienttint 2.0.0\n") + expected[k - 1] + (k == 7 ? "mode:0\n" : "")
                + "sel_only:0\n");
    }
}

TEST_F(GradientTintDialogTest, ColorDialogsPreviewAndCancelRestores)
{
    using hmtest::ScriptedPrompts;
    GradientTintDialog dialog(nullptr, nullptr, namedGrays(2), {});
    apply(dialog, "color1:#000000\nopacity1:100\ncolor2:#000080\nopacity2:100\nindex2:1");
    ScriptedPrompts prompts;
    std::vector<QColor> buttonColors;
    QObject::connect(&dialog, &PaletteDialog::paletteChanged,
        [&] { buttonColors.push_back(dialog.colorButton2->getColor()); });
    // Made after the apply, so it counts only the colour dialog's previews.
    PaletteRecorder recorder(&dialog);
    // An invalid answer stands for Cancel, given after pointing at red and then green.
    prompts.answer(ScriptedPrompts::color(QColor(), {QColor(255, 0, 0), QColor(0, 255, 0)}));
    dialog.colorButton2->click();
    ASSERT_EQ(prompts.prompts.size(), 1u);
    EXPECT_EQ(prompts.prompts[0].initialColor, QColor("#000080"));
    EXPECT_TRUE(prompts.prompts[0].livePreview);
    // Three previews: red, green, and then the old #000080 restored on Cancel (0x80 << 8 =
    // 0x8000).
    ASSERT_EQ(recorder.count(), 3u);
    EXPECT_EQ(recorder.palettes[0].colors[1], Color16(65280, 0, 0, 65535));
    EXPECT_EQ(recorder.palettes[1].colors[1], Color16(0, 65280, 0, 65535));
    EXPECT_EQ(recorder.palettes[2].colors[1], Color16(0, 0, 0x8000, 65535));
    // The button follows each pointed colour and then returns to the old one.
    EXPECT_EQ(buttonColors,
        (std::vector<QColor> {QColor(255, 0, 0), QColor(0, 255, 0), QColor("#000080")}));
    EXPECT_EQ(dialog.endColor(), QColor("#000080"));
    // The begin colour was not touched.
    EXPECT_EQ(dialog.beginColor(), QColor("#000000"));

    // OK on the begin colour: kept, settings changed.
    recorder.clear();
    prompts.answer(ScriptedPrompts::color(QColor(255, 255, 255)));
    dialog.colorButton1->click();
    ASSERT_EQ(recorder.count(), 1u);
    // The prompt opens at the current begin colour.
    EXPECT_EQ(prompts.prompts.back().initialColor, QColor("#000000"));
    // White at full opacity and x = 0 replaces grey entry 0: 255 << 8 = 65280.
    EXPECT_EQ(recorder.last().colors[0], Color16(65280, 65280, 65280, 65535));
    EXPECT_EQ(dialog.colorButton1->getColor(), QColor(255, 255, 255));
    EXPECT_TRUE(dialog.getSettings().startsWith("color1:#ffffff\n"));
    // Choosing a colour clears the preset pick and enables Save to DB.
    EXPECT_EQ(barCombo(&dialog)->currentIndex(), 0);
    EXPECT_TRUE(barButton(&dialog, "Save to DB")->isEnabled());
}

} // namespace
