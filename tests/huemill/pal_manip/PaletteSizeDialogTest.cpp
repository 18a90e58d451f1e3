// The palette size dialog: controls, the extension and reduction methods
// through the dialog, settings and the default colour, driven on the
// offscreen platform.
#include "huemill/pal_manip/PaletteSizeDialog.h"

#include "../dialogs/PaletteDialogTestSupport.h"
#include "support/PaletteRecorder.h"

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QSpinBox>

namespace {

// Default fill colour: blue 65280 is 0xff00, the 8-bit 0xff scaled by 256, which is why the fresh
// settings show "#0000ff".
const Color16 BG(0, 0, 65280, 65535);

// Source entry i: a distinct opaque red.
Color16 sizeEntry(int i) { return Color16(unsigned(256 * (i + 1)), 0, 0, 65535); }

// n distinct reds with red 256*(i+1), plus a name and a file hint, so a result can show whether it
// kept the source's hints.
Palette<unsigned int> sizeSource(int n)
{
    Palette<unsigned int> p;
    for (int i = 0; i < n; ++i)
        p.colors.push_back(sizeEntry(i));
    p.hints[Palette<unsigned int>::HINT_NAME] = "source";
    p.hints[Palette<unsigned int>::HINT_FILE] = "file";
    return p;
}

// Clears the stored "set_palette_size" settings around each test so every dialog starts from the
// source size and method 0.
class PaletteSizeDialogTest : public ::testing::Test {
protected:
    void SetUp() override { forgetLastSettings({"set_palette_size"}); }
    void TearDown() override { forgetLastSettings({"set_palette_size"}); }
};

TEST_F(PaletteSizeDialogTest, ControlsAndFreshDialog)
{
    // The last argument, 1024, becomes the size spin box's maximum.
    PaletteSizeDialog dialog(nullptr, nullptr, sizeSource(5), BG, 1024);
    EXPECT_EQ(dialog.windowTitle(), "Resize the palette");
    // With no settings database the bar lists only the unnamed entry.
    EXPECT_EQ(barEntries(&dialog), QStringList {""});
    QStringList labels;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    for (const char* text : {"Extension method:", "Reduction method:", "Palette size:"})
        EXPECT_TRUE(labels.contains(text)) << text;
    QStringList extensions, reductions;
    for (int i = 0; i < dialog.extensionMethod->count(); ++i)
        extensions << dialog.extensionMethod->itemText(i);
    for (int i = 0; i < dialog.reductionMethod->count(); ++i)
        reductions << dialog.reductionMethod->itemText(i);
    EXPECT_EQ(extensions,
        (QStringList {"Stretch by interpolation", "Stretch by duplication",
            "Stretch with background", "Append last", "Prepend first", "Center with first/last",
            "Append background", "Prepend background", "Center with background"}));
    EXPECT_EQ(reductions,
        (QStringList {
            "Nearest", "Average", "Prune back", "Prune front", "Prune sides", "Prune center"}));
    EXPECT_EQ(dialog.size->minimum(), 1);
    EXPECT_EQ(dialog.size->maximum(), 1024);
    EXPECT_EQ(dialog.size->singleStep(), 64);
    EXPECT_EQ(dialog.size->maximumWidth(), 100);
    EXPECT_EQ(dialog.layout()->sizeConstraint(), QLayout::SetFixedSize);

    // Nothing stored: the source size, both methods at 0, the source emitted.
    EXPECT_EQ(dialog.size->value(), 5);
    EXPECT_EQ(dialog.extensionMethod->currentIndex(), 0);
    EXPECT_EQ(dialog.reductionMethod->currentIndex(), 0);
    EXPECT_EQ(dialog.getSettings(),
        "extension_method:0\nreduction_method:0\nsize:5\ndefault_color:#0000ff\n");
    // Attached after construction, the recorder sees only this recompute; the size equals the
    // source's, so the source comes back whole, hints included.
    PaletteRecorder recorder(&dialog);
    dialog.recompute(false);
    ASSERT_EQ(recorder.count(), 1u);
    EXPECT_EQ(recorder.last(), sizeSource(5));
}

TEST_F(PaletteSizeDialogTest, MethodsThroughTheDialog)
{
    const Color16 a = sizeEntry(0), b = sizeEntry(1), c = sizeEntry(2), d = sizeEntry(3),
                  e = sizeEntry(4);
    // n is the source size, size the target, extension and reduction index into the combo lists
    // checked above. Only append last, append background and same size keep the hints; same size
    // changes both methods and still returns the source colours. Worked: center with background
    // from 3 to 6 puts one BG in front and two behind, and prune center from 7 to 3 keeps entry 0
    // in front and entries 5 and 6 behind.
    struct Row {
        const char* what;
        int n, size, extension, reduction;
        std::vector<Color16> expected;
        bool keepsHints;
    } rows[] = {
        {"duplication", 2, 4, 1, 0, {a, a, b, b}, false},
        {"stretch with background", 2, 4, 2, 0, {a, BG, BG, b}, false},
        {"append last", 2, 4, 3, 0, {a, b, b, b}, true},
        {"prepend first", 2, 4, 4, 0, {a, a, a, b}, false},
        {"center with first/last", 3, 6, 5, 0, {a, a, b, c, c, c}, false},
        {"append background", 2, 4, 6, 0, {a, b, BG, BG}, true},
        {"prepend background", 2, 4, 7, 0, {BG, BG, a, b}, false},
        {"center with background", 3, 6, 8, 0, {BG, a, b, c, BG, BG}, false},
        {"nearest to 3", 5, 3, 0, 0, {a, c, e}, false},
        {"nearest to 4", 5, 4, 0, 0, {a, b, c, e}, false},
        {"nearest to 1", 5, 1, 0, 0, {a}, false},
        {"prune back", 5, 2, 0, 2, {a, b}, false},
        {"prune front", 5, 2, 0, 3, {d, e}, false},
        {"prune sides", 7, 4, 0, 4, {sizeEntry(1), sizeEntry(2), sizeEntry(3), sizeEntry(4)},
            false},
        {"prune center", 7, 3, 0, 5, {sizeEntry(0), sizeEntry(5), sizeEntry(6)}, false},
        {"same size", 3, 3, 4, 4, {a, b, c}, true},
        {"empty source, interpolation", 0, 3, 0, 0, {BG, BG, BG}, false},
        {"empty source, append background", 0, 2, 6, 0, {BG, BG}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PaletteSizeDialog dialog(nullptr, nullptr, sizeSource(row.n), BG, 1024);
        PaletteRecorder recorder(&dialog);
        dialog.extensionMethod->setCurrentIndex(row.extension);
        dialog.reductionMethod->setCurrentIndex(row.reduction);
        // Size is set last so the final emission uses both chosen methods; the earlier index
        // changes may emit too, hence at least one.
        dialog.size->setValue(row.size);
        ASSERT_GE(recorder.count(), 1u);
        EXPECT_EQ(recorder.last().colors, row.expected);
        if (row.keepsHints)
            EXPECT_EQ(recorder.last().hints, sizeSource(row.n).hints);
        else
            EXPECT_TRUE(recorder.last().hints.empty());
        // Changing controls by hand leaves the bar on its unnamed entry.
        EXPECT_EQ(barCombo(&dialog)->currentIndex(), 0);
    }
}

TEST_F(PaletteSizeDialogTest, InterpolationAndAverage)
{
    {
        Palette<unsigned int> bw;
        // Interpolating black to white over 5 entries puts green at 65535*k/4 with the fraction
        // dropped: 16383.75 gives 16383, 32767.5 gives 32767 and 49151.25 gives 49151.
        bw.colors = {Color16(0, 0, 0, 65535), Color16(65535, 65535, 65535, 65535)};
        PaletteSizeDialog dialog(nullptr, nullptr, bw, BG, 1024);
        PaletteRecorder recorder(&dialog);
        dialog.size->setValue(5);
        std::vector<unsigned> values;
        for (const Color16& c : recorder.last().colors)
            values.push_back(c.g);
        EXPECT_EQ(values, (std::vector<unsigned> {0, 16383, 32767, 49151, 65535}));
    }
    // Reds 0, 7680, 15360, 23040 and 30720 with alpha 40000; reduction index 1 is "Average", and
    // every averaged entry comes out with alpha 65535.
    Palette<unsigned int> reds;
    for (unsigned r : {0u, 30u, 60u, 90u, 120u})
        reds.colors.emplace_back(r << 8, 0, 0, 40000);
    struct Row {
        int size;
        std::vector<unsigned> expected;
    } rows[] = {{3, {0, 2560, 17920}}, {4, {0, 0, 12800, 24320}}, {1, {0}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.size);
        PaletteSizeDialog dialog(nullptr, nullptr, reds, BG, 1024);
        dialog.reductionMethod->setCurrentIndex(1);
        PaletteRecorder recorder(&dialog);
        dialog.size->setValue(row.size);
        ASSERT_EQ(recorder.last().colors.size(), row.expected.size());
        for (size_t i = 0; i < row.expected.size(); ++i)
            EXPECT_EQ(recorder.last().colors[i], Color16(row.expected[i], 0, 0, 65535)) << i;
    }
}

TEST_F(PaletteSizeDialogTest, SamplePositions)
{
    PaletteSizeDialog five(nullptr, nullptr, sizeSource(5), BG, 1024);
    // Positions are evenly spaced from 0 to n-1: 5 entries sampled 3 times gives step 4/2 = 2, so
    // 0, 2, 4; a single sample is just 0.
    EXPECT_EQ(five.samplePositions(3), (std::vector<double> {0, 2, 4}));
    EXPECT_EQ(five.samplePositions(1), std::vector<double> {0});
    PaletteSizeDialog many(nullptr, nullptr, sizeSource(1000), BG, 1024);
    const std::vector<double> p = many.samplePositions(37);
    ASSERT_EQ(p.size(), 37u);
    EXPECT_EQ(p.front(), 0.0);
    EXPECT_EQ(p.back(), 999.0);
    // 1000 entries sampled 37 times: step 999/36, with the last position exactly 999.
    EXPECT_EQ(p[1], 999.0 / 36.0);
}

TEST_F(PaletteSizeDialogTest, SettingsAndTheDefaultColor)
{
    PaletteSizeDialog dialog(nullptr, nullptr, sizeSource(2), BG, 1024);
    PaletteRecorder recorder(&dialog);
    // "#ff0000" becomes red 65280 with alpha 65280, not 65535, and append background fills the two
    // new entries with it.
    ASSERT_TRUE(dialog.applySettingsText(
        "set_palette_size 2.0.0\nextension_method:6\nsize:4\ndefault_color:#ff0000"));
    ASSERT_EQ(recorder.count(), 1u);
    EXPECT_EQ(recorder.last().colors,
        (std::vector<Color16> {
            sizeEntry(0), sizeEntry(1), Color16(65280, 0, 0, 65280), Color16(65280, 0, 0, 65280)}));
    EXPECT_EQ(dialog.getSettings(),
        "extension_method:6\nreduction_method:0\nsize:4\ndefault_color:#ff0000\n");

    // An unreadable colour is still accepted: it gives black with alpha 65280 and is written back
    // as "#000000".
    ASSERT_TRUE(dialog.applySettingsText("set_palette_size 2.0.0\ndefault_color:zzz"));
    EXPECT_EQ(dialog.defaultColor(), Color16(0, 0, 0, 65280));
    EXPECT_EQ(recorder.last().colors[3], Color16(0, 0, 0, 65280));
    EXPECT_EQ(dialog.getSettings(),
        "extension_method:6\nreduction_method:0\nsize:4\ndefault_color:#000000\n");

    // Refused texts change nothing.
    recorder.clear();
    // A non-number size, an empty method and a fractional size are each refused; the third text
    // also carries reduction_method:1, which must not stick (checked below).
    for (const char* lines : {"size:x", "extension_method:", "reduction_method:1\nsize:3.5"}) {
        SCOPED_TRACE(lines);
        EXPECT_FALSE(dialog.applySettingsText(QString("set_palette_size 2.0.0\n") + lines));
    }
    EXPECT_EQ(recorder.count(), 0u);
    EXPECT_EQ(dialog.reductionMethod->currentIndex(), 0);
    EXPECT_EQ(dialog.size->value(), 4);

    // Clamped sizes.
    ASSERT_TRUE(dialog.applySettingsText("set_palette_size 2.0.0\nsize:5000"));
    EXPECT_EQ(dialog.size->value(), 1024);
    ASSERT_TRUE(dialog.applySettingsText("set_palette_size 2.0.0\nsize:0"));
    EXPECT_EQ(dialog.size->value(), 1);
}

TEST_F(PaletteSizeDialogTest, MethodsOutsideTheListGiveAnEmptyPalette)
{
    struct Row {
        const char* lines;
    } rows[] = {{"reduction_method:6\nsize:2"}, {"extension_method:9\nsize:8"},
        {"extension_method:-1\nsize:8"}};
    // Method indices outside the combo lists are accepted: the combo falls to -1, the settings
    // write -1 and the emitted palette has no entries.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lines);
        PaletteSizeDialog dialog(nullptr, nullptr, sizeSource(4), BG, 1024);
        PaletteRecorder recorder(&dialog);
        EXPECT_TRUE(dialog.applySettingsText(QString("set_palette_size 2.0.0\n") + row.lines));
        ASSERT_EQ(recorder.count(), 1u);
        EXPECT_TRUE(recorder.last().colors.empty());
        EXPECT_TRUE(dialog.getSettings().contains("_method:-1\n"));
    }
}

// The first dialog stores size 4 with the blue default; the second dialog's yellow argument is
// replaced by it, alpha 65280 after the "#0000ff" round trip. Nearest from 16 to 4 keeps entries
// 0, 5, 10 and 15, a step of 15/3 = 5.
TEST_F(PaletteSizeDialogTest, LastSettingsReplaceTheFillColor)
{
    {
        PaletteSizeDialog dialog(nullptr, nullptr, sizeSource(16), BG, 1024);
        dialog.size->setValue(4);
        dialog.storeSettings();
    }
    PaletteSizeDialog dialog(
        nullptr, nullptr, sizeSource(16), Color16(65280, 65280, 0, 65535), 1024);
    EXPECT_EQ(dialog.size->value(), 4);
    EXPECT_EQ(dialog.defaultColor(), Color16(0, 0, 65280, 65280));
    PaletteRecorder recorder(&dialog);
    dialog.recompute(false);
    EXPECT_EQ(recorder.last().colors,
        (std::vector<Color16> {sizeEntry(0), sizeEntry(5), sizeEntry(10), sizeEntry(15)}));
}

} // namespace
