// The colour sorting dialog: its controls, the mode's labels, its settings
// texts and the palettes and index maps it emits. The sort itself is tested
// in SortColorsTest, the protocol shared with the other palette dialogs in
// PaletteDialogTest.
#include "huemill/pal_manip/SortColorsDialog.h"

#include "../dialogs/PaletteDialogTestSupport.h"
#include "support/PaletteRecorder.h"
#include "support/PaletteBuilders.h"
#include "utils/qt/widgets/QCombinedSliderSpin.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QSlider>
#include <QSpinBox>

#include <numeric>

namespace {

using hmtest::rgb8;

class SortColorsDialogTest : public ::testing::Test {
protected:
    void SetUp() override { forgetLastSettings({"sort_colors"}); }
    void TearDown() override { forgetLastSettings({"sort_colors"}); }

    // Collects each weight's label text, in weight order. The mode sets these labels, and an empty
    // text marks an unused component.
    static QStringList labels(const SortColorsDialog& d)
    {
        QStringList texts;
        for (QCombinedSliderSpin* w : d.weights)
            texts << w->findChild<QLabel*>()->text();
        return texts;
    }
    // The fourth weight's spin box is enabled only for a model with four components. In these
    // tests that is mode 8 (CMYK); RGB and HSV leave it disabled.
    static bool fourthEnabled(const SortColorsDialog& d)
    {
        return d.weights[3]->findChild<QSpinBox*>()->isEnabled();
    }
};

// Reds 200, 50 and 100 (8-bit values shifted by 8).
const Palette16 REDS = hmtest::palette8({{200, 0, 0}, {50, 0, 0}, {100, 0, 0}});

TEST_F(SortColorsDialogTest, BuiltAsAPaletteDialogThatLeavesTheImageAlone)
{
    SortColorsDialog d(nullptr, nullptr, REDS);
    EXPECT_EQ(d.windowTitle(), "Sort colors");
    EXPECT_EQ(d.getSettingsName(), "sort_colors");
    EXPECT_FALSE(d.appliesToImage());
    EXPECT_FALSE(d.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_EQ(d.width(), 320);
    EXPECT_EQ(d.minimumWidth(), 320);
    EXPECT_EQ(d.maximumWidth(), 320);
    EXPECT_EQ(d.minimumHeight(), d.maximumHeight());
    EXPECT_EQ(barEntries(&d), QStringList {""});
    // There is no "Selected only" box, so a sort always covers the whole palette.
    EXPECT_EQ(d.selectedOnlyBox(), nullptr);
    // The settings bar comes first in the layout, with the horizontal line below it.
    EXPECT_EQ(d.layout()->itemAt(0)->widget(), d.settingsBar());
    auto* line = qobject_cast<QFrame*>(d.layout()->itemAt(1)->widget());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->frameShape(), QFrame::HLine);
    auto* buttons = d.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_TRUE(buttons->centerButtons());
    EXPECT_EQ(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

    QStringList models;
    for (int i = 0; i < d.mode->count(); ++i)
        models << d.mode->itemText(i);
    // The order of this list fixes the numbers used in the settings text: mode 8 is CMYK, 9 is HSV
    // and 11 is HunterLab, the last.
    EXPECT_EQ(models,
        QStringList({"RGB", "XYZ", "HSL", "Lab", "LCH", "Luv", "Yxy", "CMY", "CMYK", "HSV", "HSB",
            "HunterLab"}));
    for (QCombinedSliderSpin* w : d.weights) {
        auto* spin = w->findChild<QSpinBox*>();
        auto* slider = w->findChild<QSlider*>();
        EXPECT_EQ(spin->minimum(), 0);
        EXPECT_EQ(spin->maximum(), 100);
        EXPECT_EQ(slider->tickInterval(), 10);
    }
    EXPECT_EQ(d.invert->text(), "Invert");
}

TEST_F(SortColorsDialogTest, InitialStateKeepsTheSourceOrder)
{
    SortColorsDialog d(nullptr, nullptr, hmtest::distinctEntries(300));
    // All four weights start at zero, on mode 0, with invert off.
    EXPECT_EQ(d.getSettings(), "comp1:0\ncomp2:0\ncomp3:0\ncomp4:0\nmode:0\ninvert:0\n");
    EXPECT_EQ(labels(d), QStringList({"red", "green", "blue", ""}));
    EXPECT_FALSE(fourthEnabled(d));
    EXPECT_FALSE(d.invert->isChecked());

    PaletteRecorder recorder(&d);
    // With every weight at zero, no entry ranks before another, so the order and the index map
    // stay as they are.
    d.recompute(false);
    ASSERT_EQ(recorder.count(), 1u);
    EXPECT_EQ(recorder.last().colors, hmtest::distinctEntries(300).colors);
    std::vector<int> identity(300);
    std::iota(identity.begin(), identity.end(), 0);
    EXPECT_EQ(d.indexMap, identity);

    // Checking the box recomputes once by itself. The map becomes 299 - i, so the last source
    // entry is emitted first.
    d.invert->setChecked(true);
    ASSERT_EQ(recorder.count(), 2u);
    std::vector<int> reversed(identity.rbegin(), identity.rend());
    EXPECT_EQ(d.indexMap, reversed);
    EXPECT_EQ(recorder.last().colors.front(), hmtest::distinctEntries(300).colors.back());
    EXPECT_EQ(barCombo(&d)->currentIndex(), 0);
}

TEST_F(SortColorsDialogTest, SortsByTheWeightedRedAndMapsOldToNew)
{
    SortColorsDialog d(nullptr, nullptr, REDS);
    PaletteRecorder recorder(&d);
    // Sorting ascending by red turns 200, 50, 100 into 50, 100, 200. indexMap gives each old index
    // its new place: old 0 (200) goes to 2, old 1 (50) to 0 and old 2 (100) to 1.
    d.weights[0]->setValue(100);
    ASSERT_FALSE(recorder.palettes.empty());
    std::vector<unsigned int> reds;
    for (const auto& c : recorder.last().colors)
        reds.push_back(c.r);
    EXPECT_EQ(reds, (std::vector<unsigned int> {12800, 25600, 51200}));
    EXPECT_EQ(d.indexMap, (std::vector<int> {2, 0, 1}));

    // Inverted, the order is 200, 100, 50, so the map becomes old 0 to 0, old 1 to 2 and old 2 to
    // 1.
    d.invert->setChecked(true);
    reds.clear();
    for (const auto& c : recorder.last().colors)
        reds.push_back(c.r);
    EXPECT_EQ(reds, (std::vector<unsigned int> {51200, 25600, 12800}));
    EXPECT_EQ(d.indexMap, (std::vector<int> {0, 2, 1}));
}

TEST_F(SortColorsDialogTest, ModeRelabelsTheWeightsAndKeepsTheirValues)
{
    SortColorsDialog d(nullptr, nullptr, REDS);
    // The fourth weight is set while it is still disabled under RGB. The checks below show that
    // mode changes keep its value.
    d.weights[3]->setValue(40);
    d.setMode(8);
    EXPECT_EQ(labels(d), QStringList({"cyan", "magenta", "yellow", "black"}));
    EXPECT_TRUE(fourthEnabled(d));
    d.mode->setCurrentIndex(9);
    EXPECT_EQ(labels(d), QStringList({"hue", "saturation", "value", ""}));
    EXPECT_FALSE(fourthEnabled(d));
    EXPECT_EQ(d.weights[3]->value(), 40);
    // Changes made by hand leave the bar on its only, unnamed entry.
    EXPECT_EQ(barCombo(&d)->currentIndex(), 0);
}

TEST_F(SortColorsDialogTest, SettingsTexts)
{
    SortColorsDialog d(nullptr, nullptr, REDS);
    PaletteRecorder recorder(&d);

    // invert:2 is accepted but leaves the box unchecked. Keys left out of the text keep their
    // values.
    EXPECT_TRUE(d.applySettingsText("sort_colors 2.0.0\ncomp1:100\ninvert:2\n"));
    EXPECT_FALSE(d.invert->isChecked());
    EXPECT_EQ(recorder.count(), 1u);
    // The keys may come in any order, and mode 9 relabels the weights as HSV.
    EXPECT_TRUE(d.applySettingsText("sort_colors 2.0.0\ninvert:1\ncomp2:30\nmode:9\n"));
    EXPECT_TRUE(d.invert->isChecked());
    EXPECT_EQ(labels(d), QStringList({"hue", "saturation", "value", ""}));
    EXPECT_EQ(recorder.count(), 2u); // one palette per applied text

    const QString before = d.getSettings();
    // A bad value anywhere rejects the whole text. Here comp1:5, which comes before the bad mode,
    // is not applied either, and an empty value fails in the same way. No palette is emitted.
    EXPECT_FALSE(d.applySettingsText("sort_colors 2.0.0\ncomp1:5\nmode:x\n"));
    EXPECT_FALSE(d.applySettingsText("sort_colors 2.0.0\ncomp3:\n"));
    EXPECT_EQ(d.getSettings(), before);
    EXPECT_EQ(recorder.count(), 2u);

    // A mode outside the models chooses none; labels and sort are RGB's.
    EXPECT_TRUE(d.applySettingsText(
        "sort_colors 2.0.0\nmode:12\ncomp1:100\ncomp2:0\ncomp3:0\ncomp4:0\ninvert:0\n"));
    // Mode 12 is one past HunterLab, so the combo selects nothing (-1). Red weight 100 then gives
    // the same map as in SortsByTheWeightedRedAndMapsOldToNew.
    EXPECT_EQ(d.mode->currentIndex(), -1);
    EXPECT_EQ(labels(d), QStringList({"red", "green", "blue", ""}));
    EXPECT_FALSE(fourthEnabled(d));
    EXPECT_EQ(d.indexMap, (std::vector<int> {2, 0, 1}));
    EXPECT_EQ(recorder.count(), 3u);
}

TEST_F(SortColorsDialogTest, ReopeningRestoresTheLastSettings)
{
    {
        // Stores CMYK with only the fourth weight set, plus invert, so that the reopened dialog
        // must bring back all three.
        SortColorsDialog d(nullptr, nullptr, REDS);
        d.mode->setCurrentIndex(8);
        d.weights[3]->setValue(70);
        d.invert->setChecked(true);
        d.storeSettings();
    }
    SortColorsDialog d(nullptr, nullptr, REDS);
    EXPECT_EQ(d.getSettings(), "comp1:0\ncomp2:0\ncomp3:0\ncomp4:70\nmode:8\ninvert:1\n");
    // Mode 8 comes back with the settings, and with it the enabled fourth weight.
    EXPECT_TRUE(fourthEnabled(d));
}

TEST_F(SortColorsDialogTest, EmptyPaletteGivesAnEmptyMap)
{
    SortColorsDialog d(nullptr, nullptr, Palette16());
    PaletteRecorder recorder(&d);
    // Even with no entries, a weight change emits a palette, empty like the index map.
    d.weights[0]->setValue(10);
    ASSERT_FALSE(recorder.palettes.empty());
    EXPECT_TRUE(recorder.last().colors.empty());
    EXPECT_TRUE(d.indexMap.empty());
}

} // namespace
