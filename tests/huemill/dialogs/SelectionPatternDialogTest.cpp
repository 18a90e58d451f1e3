// The selection pattern as a function, and its dialog offscreen with its
// built-in presets and a settings store cleared for each test.
#include "huemill/dialogs/SelectionPatternDialog.h"

#include "huemill/algorithms/SelectionPattern.h"
#include "support/PaletteBuilders.h"
#include "support/SettingsBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <numeric>

namespace {

// Builds the inclusive set {first, ..., last}, so range(3, 5) is {3, 4, 5}. When first > last the
// loop never runs and the set is empty.
std::set<int> range(int first, int last)
{
    std::set<int> s;
    for (int i = first; i <= last; ++i)
        s.insert(i);
    return s;
}

TEST(SelectionPatternTest, Table)
{
    struct Case {
        int begin, end, set, skip;
        std::set<int> expected;
    };
    // Each row gives an inclusive begin and end, then takes `set` entries and passes over `skip`
    // entries, repeatedly. For {4, 10, 2, 3} it takes 4 and 5, skips 6 to 8, takes 9 and 10, and
    // the next run would start at 14, past the end. A begin above the end gives the empty set, and
    // a skip of 0 gives the whole range.
    const Case cases[] = {
        {0, 16, 1, 0, range(0, 16)}, // "Full palette" on 16 entries: the end is 16
        {4, 10, 2, 3, {4, 5, 9, 10}}, {11, 10, 1, 0, {}}, {3, 9, 3, 0, range(3, 9)},
        {0, 0, 1, 5, {0}},
        {0, 10, 4, 1, {0, 1, 2, 3, 5, 6, 7, 8, 10}}, // the last run stops at the end
    };
    // The streamed values name the failing row in the test output.
    for (const Case& c : cases)
        EXPECT_EQ(selectionPattern(c.begin, c.end, c.set, c.skip), c.expected)
            << c.begin << " " << c.end << " " << c.set << " " << c.skip;
}

TEST(SelectionPatternTest, OutOfRangeRunsStillEnd)
{
    // A set count of 0 with a negative skip still ends, and it yields the whole range.
    EXPECT_EQ(selectionPattern(0, 4, 0, -3), range(0, 4));
    // Near the int maximum, stepping past 2147483640 by 1 + 65535 would overflow; the expected
    // single entry shows the step does not wrap back into the range.
    EXPECT_EQ(selectionPattern(2147483640, 2147483647, 1, 65535), std::set<int> {2147483640});
}

class SelectionPatternDialogTest : public ::testing::Test {
protected:
    // Clearing the stored "selectionpattern" settings before and after each test keeps each
    // dialog's first opening independent of the other tests.
    void SetUp() override { clearStore(); }
    void TearDown() override { clearStore(); }
    static void clearStore() { hmtest::forgetLastSettings({"selectionpattern"}); }
    // The preset combo of the shared settings bar.
    static QComboBox* presets(SelectionPatternDialog& d) { return hmtest::barCombo(d); }
};

TEST_F(SelectionPatternDialogTest, FirstOpeningAppliesPresetOneAndEndsAtThePaletteSize)
{
    // Sixteen distinct palette entries; the last argument becomes the end box's maximum, as
    // checked below.
    SelectionPatternDialog d(nullptr, nullptr, hmtest::distinctEntries(16), 1024);
    EXPECT_EQ(d.windowTitle(), "Selection pattern...");
    // Preset 1 takes one entry and skips one over the full palette. With full_palette on, the end
    // is the palette size 16, not 15, and the end box is disabled.
    EXPECT_EQ(d.getSettings(),
        "start_index:0\nend_index:16\nfull_palette:1\nset_number:1\nskip_number:1\n");
    EXPECT_EQ(presets(d)->currentText(), "Predefined #1");
    EXPECT_EQ(presets(d)->count(), 8);
    EXPECT_FALSE(d.endIndex->isEnabled());
    // 16 is included because the end is inclusive and equals the entry count.
    EXPECT_EQ(d.getSelection(), (std::set<int> {0, 2, 4, 6, 8, 10, 12, 14, 16}));
    EXPECT_EQ(d.endIndex->maximum(), 1024);
    // Each number box is held to at most 100 pixels wide; the checkbox may grow to its size hint
    // when that is wider.
    for (QWidget* w :
        std::initializer_list<QWidget*> {d.beginIndex, d.endIndex, d.setNumber, d.skipNumber})
        EXPECT_LE(w->maximumWidth(), 100);
    EXPECT_EQ(d.fullPalette->maximumWidth(), std::max(100, d.fullPalette->sizeHint().width()));
}

TEST_F(SelectionPatternDialogTest, PresetsOn256Entries)
{
    SelectionPatternDialog d(nullptr, nullptr, hmtest::distinctEntries(256), 1024);
    // Selection sizes for presets 1 to 7. Preset 1, for example, takes every second index of
    // 0..256, which is 129 indices. Row 0 is the manual-change entry, so the loop starts at row 1.
    const size_t counts[] = {129, 128, 33, 65, 33, 17, 16};
    for (int k = 1; k <= 7; ++k) {
        presets(d)->setCurrentIndex(k);
        EXPECT_EQ(d.getSelection().size(), counts[k - 1]) << "preset " << k;
        EXPECT_TRUE(d.fullPalette->isChecked());
    }
    // Preset 6 gives the 17 multiples of 15 from 15 to 255, so it does not start at 0. Preset 7
    // gives 0 to 255 in steps of 17, which is 16 indices; 272 would pass the end.
    presets(d)->setCurrentIndex(6);
    std::set<int> multiples;
    for (int i = 15; i <= 255; i += 15)
        multiples.insert(i);
    EXPECT_EQ(d.getSelection(), multiples);
    presets(d)->setCurrentIndex(7);
    std::set<int> seventeens;
    for (int i = 0; i <= 255; i += 17)
        seventeens.insert(i);
    EXPECT_EQ(d.getSelection(), seventeens);
}

TEST_F(SelectionPatternDialogTest, EveryChangeEmitsTheSelectionAndMarksTheSettingsModified)
{
    SelectionPatternDialog d(nullptr, nullptr, hmtest::distinctEntries(16), 1024);
    std::vector<std::set<int>> emitted;
    QObject::connect(&d, &SelectionPatternDialog::selectionChanged,
        [&](const std::set<int>& s) { emitted.push_back(s); });
    // Unchecking full palette enables the end box and moves the bar to row 0, the entry for a
    // manual change.
    d.fullPalette->setChecked(false);
    EXPECT_TRUE(d.endIndex->isEnabled());
    EXPECT_EQ(presets(d)->currentIndex(), 0);
    d.beginIndex->setValue(4);
    d.endIndex->setValue(10);
    d.setNumber->setValue(2);
    d.skipNumber->setValue(3);
    // One emission per change: the checkbox and each of the four values.
    ASSERT_EQ(emitted.size(), 5u);
    EXPECT_EQ(emitted.back(), (std::set<int> {4, 5, 9, 10}));
    EXPECT_EQ(d.getSelection(), emitted.back());
    // Rechecking uses the palette size 16 as the end but keeps the box's own value 10, so the runs
    // at 14 and 15 are added.
    d.fullPalette->setChecked(true);
    EXPECT_FALSE(d.endIndex->isEnabled());
    EXPECT_EQ(d.endIndex->value(), 10);
    EXPECT_EQ(emitted.back(), (std::set<int> {4, 5, 9, 10, 14, 15}));
}

TEST_F(SelectionPatternDialogTest, ReopeningRestoresThePatternButNotTheEnd)
{
    {
        SelectionPatternDialog d(nullptr, nullptr, hmtest::distinctEntries(16), 1024);
        d.fullPalette->setChecked(false);
        d.endIndex->setValue(10);
        d.beginIndex->setValue(2);
        d.setNumber->setValue(3);
        d.skipNumber->setValue(4);
        // Writes to the store that SetUp cleared.
        d.storeSettings();
    }
    SelectionPatternDialog d(nullptr, nullptr, hmtest::distinctEntries(16), 1024);
    // Begin, counts and the checkbox come back, but end_index shows 16 rather than the stored 10,
    // and the end box is enabled because full_palette is 0.
    EXPECT_EQ(d.getSettings(),
        "start_index:2\nend_index:16\nfull_palette:0\nset_number:3\nskip_number:4\n");
    EXPECT_TRUE(d.endIndex->isEnabled());
    EXPECT_EQ(presets(d)->currentIndex(), 0);

    // A stored preset name brings the bar back to that preset.
    d.storeSettings();
    presets(d)->setCurrentIndex(3);
    d.storeSettings();
    SelectionPatternDialog again(nullptr, nullptr, hmtest::distinctEntries(16), 1024);
    EXPECT_EQ(presets(again)->currentText(), "Predefined #3");
    // The reopened dialog applies preset 3 over the restored values, and that preset's skip is 7.
    EXPECT_EQ(again.skipNumber->value(), 7);
}

TEST_F(SelectionPatternDialogTest, SettingsTextsAreCheckedAndClamped)
{
    SelectionPatternDialog d(nullptr, nullptr, hmtest::distinctEntries(16), 1024);
    const QString before = d.getSettings();
    int emitted = 0;
    QObject::connect(&d, &SelectionPatternDialog::selectionChanged, [&] { ++emitted; });
    // A non-numeric set_number fails the whole text: the earlier start_index:5 is not applied and
    // nothing is emitted.
    EXPECT_FALSE(d.applySettingsText("selectionpattern 2.0.0\nstart_index:5\nset_number:x\n"));
    EXPECT_EQ(d.getSettings(), before);
    EXPECT_EQ(emitted, 0);

    // Out-of-range values are clamped rather than rejected: set 0 becomes 1, skip -4 becomes 0,
    // end 5000 becomes the maximum 1024, and full_palette:2 reads as unchecked. The whole text
    // gives a single emission.
    EXPECT_TRUE(d.applySettingsText(
        "selectionpattern 2.0.0\nset_number:0\nskip_number:-4\nfull_palette:2\nend_index:5000\n"));
    EXPECT_EQ(d.setNumber->value(), 1);
    EXPECT_EQ(d.skipNumber->value(), 0);
    EXPECT_FALSE(d.fullPalette->isChecked());
    EXPECT_TRUE(d.endIndex->isEnabled());
    EXPECT_EQ(d.endIndex->value(), 1024);
    EXPECT_EQ(emitted, 1);
    EXPECT_EQ(presets(d)->currentIndex(), 1); // applying a text is no manual change
}

TEST_F(SelectionPatternDialogTest, ResetAppliesTheFirstPreset)
{
    SelectionPatternDialog d(nullptr, nullptr, hmtest::distinctEntries(16), 1024);
    presets(d)->setCurrentIndex(5);
    d.beginIndex->setValue(3);
    QPushButton* reset = nullptr;
    // The button may carry a mnemonic ampersand, so both texts are accepted.
    for (QPushButton* b : d.findChildren<QPushButton*>())
        if (b->text() == "Reset" || b->text() == "&Reset")
            reset = b;
    ASSERT_NE(reset, nullptr);
    reset->click();
    // Reset returns the bar to preset 1 even after another preset and a manual change.
    EXPECT_EQ(presets(d)->currentIndex(), 1);
    EXPECT_EQ(d.getSettings(),
        "start_index:0\nend_index:256\nfull_palette:1\nset_number:1\nskip_number:1\n");
}

} // namespace
