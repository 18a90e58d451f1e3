// The pattern generator dialog: controls and their enabling, settings,
// presets, the divider colour dialog and the palettes it emits, driven on
// the offscreen platform.
#include "huemill/pal_gen/PatternDialog.h"

#include "../dialogs/PaletteDialogTestSupport.h"
#include "support/PaletteRecorder.h"
#include "support/PatternPalettes.h"
#include "support/ScriptedPrompts.h"
#include "utils/qt/colorwidgets/ColorPushButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QSpinBox>

using namespace hmtest::pattern;

namespace {

// Stored "pattern_generation" settings are forgotten before and after each test, so each new
// dialog starts from preset 1.
class PatternDialogTest : public ::testing::Test {
protected:
    void SetUp() override { forgetLastSettings({"pattern_generation"}); }
    void TearDown() override { forgetLastSettings({"pattern_generation"}); }
};

TEST_F(PatternDialogTest, ControlsAndFreshDialog)
{
    // The divider colour passed here is replaced by preset 1's black, as checked below; false is
    // the fixed-size flag and 1024 the maximum palette size.
    PatternDialog dialog(
        nullptr, nullptr, source(3), Color16(0x1200, 0x3400, 0x5600, 65535), false, 1024);
    EXPECT_EQ(dialog.windowTitle(), "Pattern-based palette generation");
    QStringList presets {""};
    for (int i = 1; i <= 11; ++i)
        presets << QString("Predefined #%1").arg(i);
    EXPECT_EQ(barEntries(&dialog), presets);
    QStringList labels;
    // Labels are gathered from every QLabel child, so only their presence is checked, not their
    // order.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    for (const char* text : {"Pattern:", "Width:", "Divider color:", "Divider size:"})
        EXPECT_TRUE(labels.contains(text)) << text;
    QStringList patterns;
    for (int i = 0; i < dialog.pattern->count(); ++i)
        patterns << dialog.pattern->itemText(i);
    EXPECT_EQ(patterns,
        (QStringList {
            "Interlacing", "Poor man's dithering", "Full extrusion", "Half extrusion", "Bumped"}));
    // Width and divider size share the range 0 to 256.
    for (QSpinBox* box : {dialog.width, dialog.dividerSize}) {
        EXPECT_EQ(box->minimum(), 0);
        EXPECT_EQ(box->maximum(), 256);
        EXPECT_EQ(box->maximumWidth(), 100);
    }
    EXPECT_EQ(dialog.mirror->text(), "Mirror");
    EXPECT_EQ(dialog.colorButton->size(), QSize(32, 32));

    // Nothing stored: preset 1, whose black divider the button shows.
    EXPECT_EQ(barCombo(&dialog)->currentIndex(), 1);
    // Preset 1 is interlacing with width 1, a black divider of size 1 and no mirroring.
    EXPECT_EQ(dialog.getSettings(), "pattern:0\nwidth:1\nbgcolor:#000000\nbgsize:1\nmirror:0\n");
    EXPECT_EQ(dialog.dividerColor(), black);
    EXPECT_EQ(dialog.colorButton->getColor(), QColor(0, 0, 0));
    PaletteRecorder recorder(&dialog);
    dialog.recompute(false);
    ASSERT_EQ(recorder.count(), 1u);
    // Three source entries yield five: a black divider between each pair and none after the last.
    EXPECT_EQ(recorder.last().colors, (std::vector<Color16> {s(0), black, s(1), black, s(2)}));
    EXPECT_TRUE(recorder.last().hints.empty());
}

TEST_F(PatternDialogTest, SequencesThroughTheDialog)
{
    // n is the source size, lines the settings applied after the header and a blue bgcolor line,
    // out the expected palette, and fixedSize the constructor flag.
    struct Row {
        int n;
        const char* lines;
        std::vector<Color16> out;
        bool fixedSize = false;
    } rows[] = {
        {3, "pattern:0\nwidth:1\nbgsize:1", seq({0, d, 1, d, 2})},
        {3, "pattern:0\nwidth:2\nbgsize:0", seq({0, 0, 1, 1, 2, 2})},
        {2, "pattern:1\nwidth:2", seq({0, d, 0, 0, 1, 0, 1, 1})},
        {3, "pattern:1\nwidth:1", seq({0, 1, 2})},
        {3, "pattern:1\nwidth:0", {}},
        {2, "pattern:2\nwidth:1\nbgsize:1", seq({0, k, 0, 0, d, 0, 1})},
        {3, "pattern:3\nwidth:1\nbgsize:1", seq({0, d, 0, 1, d, 0, 1, 2})},
        {4, "pattern:4\nbgsize:1\nmirror:0", seq({0, d, 1, 0, d, 3, 2, 1, d, 2, 3, 3})},
        {4, "pattern:4\nbgsize:1\nmirror:1",
            seq({0, d, 1, 0, d, 3, 2, 1, d, 2, 3, 3, 3, 3, 2, d, 3, 2, 1, d, 1, 0, d, 0, d})},
        {2, "pattern:4\nbgsize:2\nmirror:0", seq({0, d, d})},
        {2, "pattern:4\nbgsize:2\nmirror:1", seq({0, d, d, 0, d, d})},
        {2, "pattern:0\nwidth:1\nbgsize:1\nmirror:1", seq({0, d, 1, 1, d, 0})},
        // Fixed size: padded with D, or cut.
        {3, "pattern:1\nwidth:0", seq({d, d, d}), true},
        {3, "pattern:0\nwidth:2\nbgsize:0", seq({0, 0, 1}), true},
        {3, "pattern:4\nbgsize:1\nmirror:1", seq({0, d, 1}), true},
        {3, "pattern:0\nwidth:1\nbgsize:0\nmirror:1", seq({0, 1, 2}), true},
        // An empty source: nothing, also before the fixed-size filling.
        {0, "pattern:0\nwidth:3", {}},
        {0, "pattern:2\nwidth:3", {}},
        {0, "pattern:4\nmirror:1", {}},
        {0, "pattern:2\nwidth:3", {}, true},
        // A pattern outside the list.
        {3, "pattern:7", {}},
    };
    // Each row gets a fresh dialog, so nothing carries over between rows; width 0 with dithering,
    // an empty source and pattern 7 each emit an empty palette, except that a fixed-size dialog
    // fills the empty result up to its size.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lines);
        SCOPED_TRACE(row.fixedSize ? "fixed size" : "free size");
        PatternDialog dialog(nullptr, nullptr, source(row.n), black, row.fixedSize, 1024);
        PaletteRecorder recorder(&dialog);
        ASSERT_TRUE(dialog.applySettingsText(
            QString("pattern_generation 2.0.0\nbgcolor:#0000ff\n") + row.lines));
        ASSERT_EQ(recorder.count(), 1u);
        EXPECT_EQ(recorder.last().colors, row.out);
    }
}

TEST_F(PatternDialogTest, NeverMoreThanTheMaximum)
{
    // With width and divider size at 256 and mirroring on, no pattern may exceed the maximum of
    // 1024 entries.
    for (int pattern = 0; pattern <= 4; ++pattern) {
        SCOPED_TRACE(pattern);
        PatternDialog dialog(nullptr, nullptr, source(16), D, false, 1024);
        PaletteRecorder recorder(&dialog);
        ASSERT_TRUE(dialog.applySettingsText(
            QString("pattern_generation 2.0.0\nwidth:256\nbgsize:256\nmirror:1\npattern:%1")
                .arg(pattern)));
        EXPECT_LE(recorder.last().colors.size(), 1024u);
    }
    // Interlacing 16 entries at width 256 with no divider would give 16 × 256 = 4096 entries; the
    // palette is cut to exactly 1024.
    PatternDialog dialog(nullptr, nullptr, source(16), D, false, 1024);
    PaletteRecorder recorder(&dialog);
    ASSERT_TRUE(dialog.applySettingsText(
        "pattern_generation 2.0.0\npattern:0\nwidth:256\nbgsize:0\nmirror:0"));
    EXPECT_EQ(recorder.last().colors.size(), 1024u);
}

TEST_F(PatternDialogTest, EnablingFollowsThePattern)
{
    PatternDialog dialog(nullptr, nullptr, source(3), D, false, 1024);
    struct Row {
        int pattern;
        bool width, dividerSize;
    } rows[] = {{1, true, false}, {4, false, true}, {0, true, true}, {4, false, true},
        {2, true, true}, {1, true, false}, {3, true, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pattern);
        dialog.pattern->setCurrentIndex(row.pattern);
        EXPECT_EQ(dialog.width->isEnabled(), row.width);
        EXPECT_EQ(dialog.dividerSize->isEnabled(), row.dividerSize);
    }
    // Also while a settings text is applied; a pattern outside the list
    // leaves the enabling as it was.
    ASSERT_TRUE(dialog.applySettingsText("pattern_generation 2.0.0\npattern:4"));
    EXPECT_FALSE(dialog.width->isEnabled());
    // Pattern 9 is accepted but leaves the combo at -1 and keeps the enabling set for pattern 4.
    ASSERT_TRUE(dialog.applySettingsText("pattern_generation 2.0.0\npattern:9"));
    EXPECT_EQ(dialog.pattern->currentIndex(), -1);
    EXPECT_FALSE(dialog.width->isEnabled());
    EXPECT_TRUE(dialog.dividerSize->isEnabled());
}

TEST_F(PatternDialogTest, SettingsTexts)
{
    PatternDialog dialog(nullptr, nullptr, source(2), D, false, 1024);
    PaletteRecorder recorder(&dialog);
    // Values that convert but fall out of range are accepted: the unreadable colour becomes black,
    // width 999 clamps to 256, bgsize -4 to 0, and mirror 2 reads as off.
    ASSERT_TRUE(dialog.applySettingsText(
        "pattern_generation 2.0.0\nbgcolor:zzz\nwidth:999\nbgsize:-4\nmirror:2"));
    EXPECT_EQ(dialog.dividerColor(), black);
    EXPECT_EQ(dialog.colorButton->getColor(), QColor(0, 0, 0));
    EXPECT_EQ(dialog.getSettings(), "pattern:0\nwidth:256\nbgcolor:#000000\nbgsize:0\nmirror:0\n");
    // Each colour byte is scaled by 256 (0x12 gives 0x1200), and the colour is written back in
    // lowercase hex.
    ASSERT_TRUE(dialog.applySettingsText("pattern_generation 2.0.0\nbgcolor:#12AB34\nmirror:1"));
    EXPECT_EQ(dialog.dividerColor(), Color16(0x1200, 0xab00, 0x3400, 65535));
    EXPECT_EQ(dialog.getSettings(), "pattern:0\nwidth:256\nbgcolor:#12ab34\nbgsize:0\nmirror:1\n");

    recorder.clear();
    // Values that do not convert reject the whole text; nothing is emitted and the settings keep
    // their last accepted values.
    for (const char* lines : {"pattern:x", "width:", "bgsize:1.5\nmirror:0", "mirror:yes"}) {
        SCOPED_TRACE(lines);
        EXPECT_FALSE(dialog.applySettingsText(QString("pattern_generation 2.0.0\n") + lines));
    }
    EXPECT_EQ(recorder.count(), 0u);
    EXPECT_EQ(dialog.getSettings(), "pattern:0\nwidth:256\nbgcolor:#12ab34\nbgsize:0\nmirror:1\n");
}

TEST_F(PatternDialogTest, EveryPresetAppliesThroughTheBar)
{
    // Each row holds the pattern, width and mirror of one preset; all presets share a black
    // divider of size 1.
    const int table[][3] = {{0, 1, 0}, {0, 2, 0}, {1, 2, 0}, {1, 2, 1}, {1, 3, 0}, {2, 1, 0},
        {2, 1, 1}, {3, 1, 0}, {3, 1, 1}, {4, 1, 0}, {4, 1, 1}};
    PatternDialog dialog(nullptr, nullptr, source(3), D, false, 1024);
    for (int preset = 11; preset >= 1; --preset) {
        SCOPED_TRACE(preset);
        const int* row = table[preset - 1];
        const QString expected
            = QString("pattern:%1\nwidth:%2\nbgcolor:#000000\nbgsize:1\nmirror:%3\n")
                  .arg(row[0])
                  .arg(row[1])
                  .arg(row[2]);
        // Setting divider size 7 before each preset proves every preset writes bgsize itself;
        // going from 11 down to 1 makes each switch a real change.
        dialog.dividerSize->setValue(7);
        PaletteRecorder recorder(&dialog);
        barCombo(&dialog)->setCurrentIndex(preset);
        EXPECT_EQ(dialog.getSettings(), expected);
        EXPECT_EQ(recorder.count(), 1u);
        QFile file(QString(":res/presets/preset_pattern_generation%1.txt").arg(preset));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The resource file must hold exactly the header followed by what getSettings reports.
        EXPECT_EQ(QString::fromUtf8(file.readAll()), "pattern_generation 2.0.0\n" + expected);
    }
}

TEST_F(PatternDialogTest, DividerColorDialog)
{
    using hmtest::ScriptedPrompts;
    PatternDialog dialog(nullptr, nullptr, source(2), D, false, 1024);
    ASSERT_TRUE(dialog.applySettingsText("pattern_generation 2.0.0\nbgcolor:#0000ff"));
    ScriptedPrompts prompts;
    std::vector<QColor> buttonColors;
    QObject::connect(&dialog, &PaletteDialog::paletteChanged,
        [&] { buttonColors.push_back(dialog.colorButton->getColor()); });
    PaletteRecorder recorder(&dialog);
    // The scripted prompt shows two live previews, red then green, and ends with an invalid
    // colour, which counts as a cancel.
    prompts.answer(ScriptedPrompts::color(QColor(), {QColor(255, 0, 0), QColor(0, 255, 0)}));
    dialog.colorButton->click();
    ASSERT_EQ(prompts.prompts.size(), 1u);
    EXPECT_EQ(prompts.prompts[0].initialColor, QColor(0, 0, 255));
    EXPECT_TRUE(prompts.prompts[0].livePreview);
    EXPECT_EQ(prompts.prompts[0].parent, &dialog);
    // The two previews emit one palette each and the cancel emits a third with the previous
    // divider restored; 65280 is 255 × 256.
    ASSERT_EQ(recorder.count(), 3u);
    EXPECT_EQ(recorder.palettes[0].colors[1], Color16(65280, 0, 0, 65535));
    EXPECT_EQ(recorder.palettes[1].colors[1], Color16(0, 65280, 0, 65535));
    EXPECT_EQ(recorder.palettes[2].colors[1], D);
    EXPECT_EQ(buttonColors,
        (std::vector<QColor> {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)}));
    EXPECT_EQ(dialog.dividerColor(), D);
    // The cancelled choice leaves the bar where the applied text left it, at index 1.
    EXPECT_EQ(barCombo(&dialog)->currentIndex(), 1);

    // An accepted colour of (1, 2, 3) becomes 256, 512 and 768, is shown on the button, written to
    // the settings and marks them edited, moving the bar to index 0.
    prompts.answer(ScriptedPrompts::color(QColor(1, 2, 3)));
    dialog.colorButton->click();
    EXPECT_EQ(dialog.dividerColor(), Color16(256, 512, 768, 65535));
    EXPECT_EQ(recorder.last().colors[1], Color16(256, 512, 768, 65535));
    EXPECT_EQ(dialog.colorButton->getColor(), QColor(1, 2, 3));
    EXPECT_TRUE(dialog.getSettings().contains("bgcolor:#010203\n"));
    EXPECT_EQ(barCombo(&dialog)->currentIndex(), 0);
}

TEST_F(PatternDialogTest, LastSettingsAndTheButton)
{
    {
        // The colour chosen through the button, the pattern and the mirror flag must all survive
        // storeSettings and a new dialog.
        PatternDialog dialog(nullptr, nullptr, source(2), D, false, 1024);
        hmtest::ScriptedPrompts prompts;
        prompts.answer(hmtest::ScriptedPrompts::color(QColor(0, 255, 0)));
        dialog.colorButton->click();
        dialog.pattern->setCurrentIndex(3);
        dialog.mirror->setChecked(true);
        dialog.storeSettings();
    }
    PatternDialog dialog(nullptr, nullptr, source(2), D, false, 1024);
    EXPECT_EQ(dialog.pattern->currentIndex(), 3);
    EXPECT_TRUE(dialog.mirror->isChecked());
    EXPECT_EQ(dialog.dividerColor(), Color16(0, 65280, 0, 65535));
    EXPECT_EQ(dialog.colorButton->getColor(), QColor(0, 255, 0));
}

} // namespace
