// The component manipulation dialog: its controls, the relabelling by model,
// its settings and the palettes they give.
#include "huemill/pal_manip/ComponentManipDialog.h"

#include "../dialogs/PaletteDialogTestSupport.h"
#include "support/PaletteRecorder.h"
#include "huemill/algorithms/ComponentManipulation.h"
#include "utils/color/ColorModel.h"
#include "utils/qt/widgets/QCombinedSliderSpin.h"
#include "support/PaletteBuilders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QSlider>
#include <QSpinBox>

namespace {

// Exercises the component manipulation dialog: its fresh controls, how the mode combo relabels and
// enables the four offset controls, which settings texts it accepts or refuses, and the palettes
// it emits. Most tests apply a settings text and compare the palette caught by a PaletteRecorder
// either with worked values or with componentManipulation called directly. Some tests change the
// combo or checkbox by hand to drive the same path from the user's side. Stored settings are
// forgotten before and after each test, because one test stores them on purpose.
const char kComponentKind[] = "component_manipulation";

class ComponentManipDialogTest : public ::testing::Test {
protected:
    void SetUp() override { forgetLastSettings({kComponentKind}); }
    void TearDown() override { forgetLastSettings({kComponentKind}); }
};

// Gathers the label text of each offset control in order; the fourth is empty where the model has
// only three components.
QStringList labels(const ComponentManipDialog& dialog)
{
    QStringList texts;
    for (QCombinedSliderSpin* offset : dialog.offsets)
        texts << labelOf(offset);
    return texts;
}

TEST_F(ComponentManipDialogTest, ControlsAndFreshSettings)
{
    ComponentManipDialog dialog(nullptr, nullptr, Palette<unsigned int>(), {});
    EXPECT_EQ(dialog.windowTitle(), "Component manipulation");
    EXPECT_EQ(dialog.getSettingsName(), kComponentKind);
    // The bar holds only its empty entry, so this dialog offers no presets.
    EXPECT_EQ(barEntries(&dialog), QStringList {""});

    ASSERT_EQ(dialog.mode->count(), 12);
    const QStringList models = {
        "RGB", "XYZ", "HSL", "Lab", "LCH", "Luv", "Yxy", "CMY", "CMYK", "HSV", "HSB", "HunterLab"};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(dialog.mode->itemText(i), models[i]);
        EXPECT_TRUE(dialog.mode->itemIcon(i).isNull());
        EXPECT_FALSE(dialog.mode->itemData(i).isValid());
    }
    EXPECT_EQ(dialog.mode->currentIndex(), 0);
    QStringList texts;
    for (QLabel* label : dialog.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        texts << label->text();
    EXPECT_TRUE(texts.contains("Mode:"));

    EXPECT_EQ(dialog.wrap->text(), "Wrap");
    EXPECT_FALSE(dialog.wrap->isChecked());
    // setMode(0) in the constructor labels the offsets.
    EXPECT_EQ(labels(dialog), (QStringList {"red", "green", "blue", ""}));
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        auto* slider = dialog.offsets[k]->findChild<QSlider*>();
        EXPECT_EQ(slider->minimum(), -100);
        EXPECT_EQ(slider->maximum(), 100);
        EXPECT_EQ(slider->tickInterval(), 20);
        EXPECT_EQ(dialog.offsets[k]->findChild<QSpinBox*>()->singleStep(), 1);
        EXPECT_EQ(dialog.offsets[k]->value(), 0);
        // While the mode is RGB, only the first three offsets can be used.
        EXPECT_EQ(enabled(dialog.offsets[k]), k < 3);
    }
    // Nothing is selected, so the selected-only box stays disabled.
    EXPECT_FALSE(dialog.selectedOnlyBox()->isEnabled());
    EXPECT_EQ(dialog.layout()->sizeConstraint(), QLayout::SetFixedSize);
    EXPECT_EQ(dialog.sizePolicy(), QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed));
    EXPECT_EQ(
        dialog.getSettings(), "mode:0\ncomp1:0\ncomp2:0\ncomp3:0\ncomp4:0\nwrap:0\nsel_only:0\n");
}

// Each row puts one entry through the dialog: red row.red, green 1000, blue 2000, alpha 1234.
// Green and blue pass unchanged and alpha comes back as 65535. Offsets are percent of the full
// range: +10 on 0 gives 6553 (0.1 × 65535 cut down), and on 30000 gives 36553. With wrap, -10 on 0
// goes round to 58981; without wrap, -10 on 3000 stops at 0.
TEST_F(ComponentManipDialogTest, RgbEntriesThroughTheDialog)
{
    struct Row {
        const char* settings;
        unsigned int red, out;
    } rows[] = {
        {"", 12345, 12345},
        {"comp1:100", 0, 65535},
        {"comp1:100", 40000, 65535},
        {"comp1:100\nwrap:1", 0, 65535}, // the sum is exactly 1 and stays
        {"comp1:100\nwrap:1", 65535, 65535},
        {"comp1:-100\nwrap:1", 0, 0},
        {"comp1:-100\nwrap:1", 32768, 32768},
        {"comp1:10", 0, 6553},
        {"comp1:10", 30000, 36553},
        {"comp1:-10\nwrap:1", 0, 58981},
        {"comp1:-10", 3000, 0},
        // Out of range: held to the control's range.
        {"comp1:500", 0, 65535},
        // The fourth component is alpha in RGB: moved, but not used.
        {"comp4:-100", 12345, 12345},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.settings);
        ComponentManipDialog dialog(
            nullptr, nullptr, hmtest::paletteOf({{row.red, 1000, 2000, 1234}}), {});
        PaletteRecorder recorder(&dialog);
        ASSERT_TRUE(dialog.applySettingsText(QString(kComponentKind) + " 2.0.0\n" + row.settings));
        ASSERT_EQ(recorder.count(), 1u);
        ASSERT_EQ(recorder.last().colors.size(), 1u);
        EXPECT_EQ(recorder.last().colors[0], Color16(row.out, 1000, 2000, 65535));
        EXPECT_TRUE(recorder.last().hints.empty());
    }
}

// Shifts every possible red by a full turn with wrap. Both ends land on 65535, and each red in
// between keeps its value or loses exactly one; 21823 of them lose one.
TEST_F(ComponentManipDialogTest, FullWrapKeepsEveryRedOrLosesOne)
{
    Palette<unsigned int> all;
    for (unsigned int r = 0; r <= 65535; ++r)
        all.colors.emplace_back(r, 0, 0, 65535);
    ComponentManipDialog dialog(nullptr, nullptr, all, {});
    PaletteRecorder recorder(&dialog);
    ASSERT_TRUE(dialog.applySettingsText(QString(kComponentKind) + " 2.0.0\ncomp1:100\nwrap:1"));
    const Palette<unsigned int>& out = recorder.last();
    ASSERT_EQ(out.colors.size(), 65536u);
    EXPECT_EQ(out.colors[0].r, 65535u);
    EXPECT_EQ(out.colors[65535].r, 65535u);
    int lost = 0;
    for (unsigned int r = 1; r < 65535; ++r) {
        ASSERT_TRUE(out.colors[r].r == r || out.colors[r].r + 1 == r) << r;
        lost += out.colors[r].r != r;
    }
    EXPECT_EQ(lost, 21823);
}

TEST_F(ComponentManipDialogTest, ModeRelabelsAndKeepsTheOffsets)
{
    const Color16 color(30000, 20000, 10000, 65535);
    ComponentManipDialog dialog(nullptr, nullptr, hmtest::paletteOf({color}), {});
    PaletteRecorder recorder(&dialog);
    // CMYK (mode 8) uses all four offsets, so the dialog's output must match componentManipulation
    // called with the same model and offsets.
    ASSERT_TRUE(dialog.applySettingsText(QString(kComponentKind) + " 2.0.0\nmode:8\ncomp4:30"));
    EXPECT_EQ(recorder.count(), 1u);
    EXPECT_EQ(labels(dialog), (QStringList {"cyan", "magenta", "yellow", "black"}));
    EXPECT_TRUE(enabled(dialog.offsets[3]));
    EXPECT_EQ(recorder.last(),
        componentManipulation(hmtest::paletteOf({color}), CM_CMYK, {0, 0, 0, 30}, false, {}));

    // By hand: one preview, the bar shows the settings as changed.
    dialog.mode->setCurrentIndex(CM_RGB);
    EXPECT_EQ(recorder.count(), 2u);
    EXPECT_EQ(labels(dialog), (QStringList {"red", "green", "blue", ""}));
    EXPECT_FALSE(enabled(dialog.offsets[3]));
    // The fourth offset keeps its value while disabled. RGB ignores it, so the entry comes back as
    // the source colour.
    EXPECT_EQ(dialog.offsets[3]->value(), 30);
    EXPECT_EQ(recorder.last().colors[0], color);
    EXPECT_TRUE(barButton(&dialog, "Save to DB")->isEnabled());

    dialog.mode->setCurrentIndex(CM_HSB);
    EXPECT_EQ(labels(dialog), (QStringList {"hue", "saturation", "brightness", ""}));
    // The components are held to [0, 1] on the model's own scale: even zero
    // offsets hold the hue (degrees) to at most 1.
    ASSERT_TRUE(dialog.applySettingsText(QString(kComponentKind) + " 2.0.0\nmode:9\ncomp4:0"));
    // Mode 9, HSV in the combo's list, calls its third component value where HSB calls it
    // brightness.
    EXPECT_EQ(labels(dialog), (QStringList {"hue", "saturation", "value", ""}));
    EXPECT_EQ(recorder.last().colors[0], Color16(30000, 10333, 9999, 65535));
}

// A mode outside the twelve table entries leaves the combo with no current item, labels and
// computes as RGB, and is written back as -1. The dialog first goes to CMYK with comp4:40, so the
// test can see that the fourth offset turns disabled yet keeps 40. It also shows that alpha 7
// still comes out as 65535.
TEST_F(ComponentManipDialogTest, ModeOutsideTheTableWorksAsRgb)
{
    const Color16 color(30000, 20000, 10000, 7);
    for (const char* text : {"mode:12", "mode:-1", "mode:99999"}) {
        SCOPED_TRACE(text);
        ComponentManipDialog dialog(nullptr, nullptr, hmtest::paletteOf({color}), {});
        ASSERT_TRUE(dialog.applySettingsText(QString(kComponentKind) + " 2.0.0\nmode:8\ncomp4:40"));
        // Made after the first text, so only the out-of-range text's preview is counted.
        PaletteRecorder recorder(&dialog);
        ASSERT_TRUE(
            dialog.applySettingsText(QString(kComponentKind) + " 2.0.0\ncomp1:10\n" + text));
        EXPECT_EQ(dialog.mode->currentIndex(), -1);
        EXPECT_EQ(labels(dialog), (QStringList {"red", "green", "blue", ""}));
        EXPECT_FALSE(enabled(dialog.offsets[3]));
        ASSERT_EQ(recorder.count(), 1u);
        // +10 % on red: 30000 + 6553 = 36553, while green and blue are unchanged, as in RGB.
        EXPECT_EQ(recorder.last().colors[0], Color16(36553, 20000, 10000, 65535));
        EXPECT_EQ(dialog.getSettings(),
            "mode:-1\ncomp1:10\ncomp2:0\ncomp3:0\ncomp4:40\nwrap:0\nsel_only:0\n");
    }
}

// A refused text leaves every control as it was, including keys that come before the bad line, and
// emits no preview. The mode stays 3, whose labels are l, a and b.
TEST_F(ComponentManipDialogTest, RefusedTextKeepsEveryValue)
{
    ComponentManipDialog dialog(nullptr, nullptr, hmtest::paletteOf({{1, 2, 3, 4}}), {});
    ASSERT_TRUE(
        dialog.applySettingsText(QString(kComponentKind) + " 2.0.0\nmode:3\ncomp2:-20\nwrap:1"));
    const QString before = dialog.getSettings();
    PaletteRecorder recorder(&dialog);
    for (const char* text : {"mode:1\ncomp1:5\nwrap:x", "comp3:", "mode:1.0", "sel_only:yes"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(dialog.applySettingsText(QString(kComponentKind) + " 2.0.0\n" + text));
        EXPECT_EQ(dialog.getSettings(), before);
    }
    EXPECT_EQ(recorder.count(), 0u);
    EXPECT_EQ(labels(dialog), (QStringList {"l", "a", "b", ""}));
}

TEST_F(ComponentManipDialogTest, SelectedOnlyKeepsOtherEntriesWhole)
{
    const Palette<unsigned int> source
        = hmtest::paletteOf({{100, 200, 300, 1234}, {100, 200, 300, 1234}});
    // Entry 0 is selected, so here the selected-only box is enabled, unlike with no selection.
    ComponentManipDialog dialog(nullptr, nullptr, source, {0});
    EXPECT_TRUE(dialog.selectedOnlyBox()->isEnabled());
    PaletteRecorder recorder(&dialog);
    // In every model the unselected entry 1 comes back with all four channels, alpha 1234
    // included, while the selected entry 0 is made opaque.
    for (int model = 0; model < 12; ++model) {
        SCOPED_TRACE(model);
        ASSERT_TRUE(dialog.applySettingsText(QString(kComponentKind)
            + " 2.0.0\ncomp1:30\ncomp2:30\nsel_only:1\nmode:" + QString::number(model)));
        ASSERT_EQ(recorder.last().colors.size(), 2u);
        EXPECT_EQ(recorder.last().colors[1], source.colors[1]);
        EXPECT_EQ(recorder.last().colors[0].a, 65535u);
    }
    // Unchecked by hand: both entries change.
    dialog.mode->setCurrentIndex(CM_RGB);
    dialog.selectedOnlyBox()->setChecked(false);
    // In RGB with no selection limit, +30 % adds 19660 (0.3 × 65535 cut down) to red and green:
    // 100 → 19760 and 200 → 19860. Blue stays 300 because comp3 is 0.
    EXPECT_EQ(recorder.last().colors[1], Color16(19760, 19860, 300, 65535));
}

// Runs twelve models, four offset sets and both wrap settings over five entries: black, white,
// pure red, a blue-green and a near-black. One dialog is reused throughout, and every emitted
// colour must have each channel at most 65535 and alpha 65535.
TEST_F(ComponentManipDialogTest, ChannelsStayInRangeInEveryModel)
{
    // The back conversion holds the channels to 0..65535: a colour that
    // leaves the gamut never wraps around to about 4.29e9.
    const Palette<unsigned int> source
        = hmtest::paletteOf({{0, 0, 0, 65535}, {65535, 65535, 65535, 65535}, {65535, 0, 0, 65535},
            {0, 40000, 65535, 65535}, {3, 1, 2, 65535}});
    ComponentManipDialog dialog(nullptr, nullptr, source, {});
    PaletteRecorder recorder(&dialog);
    for (int model = 0; model < 12; ++model) {
        for (const char* offsets : {"comp1:100\ncomp2:100\ncomp3:100\ncomp4:100",
                 "comp1:-100\ncomp2:-100\ncomp3:-100\ncomp4:-100",
                 "comp1:100\ncomp2:-100\ncomp3:100\ncomp4:0", "comp1:37\ncomp2:-61\ncomp3:80"}) {
            for (const char* wrap : {"wrap:0", "wrap:1"}) {
                ASSERT_TRUE(dialog.applySettingsText(QString(kComponentKind)
                    + " 2.0.0\nmode:" + QString::number(model) + "\n" + offsets + "\n" + wrap));
                ASSERT_EQ(recorder.last().colors.size(), source.colors.size());
                for (const Color16& c : recorder.last().colors) {
                    EXPECT_LE(c.r, 65535u) << model << " " << offsets << " " << wrap;
                    EXPECT_LE(c.g, 65535u) << model << " " << offsets << " " << wrap;
                    EXPECT_LE(c.b, 65535u) << model << " " << offsets << " " << wrap;
                    EXPECT_EQ(c.a, 65535u);
                }
            }
        }
    }
}

// Settings stored by one dialog come back in the next dialog of the same kind, sel_only included
// even though the new dialog has no selection. The labels and the enabled fourth offset follow the
// restored mode.
TEST_F(ComponentManipDialogTest, LastSettingsAreRestored)
{
    {
        // The inner scope ends this dialog before the second is built, so only the stored settings
        // link the two.
        ComponentManipDialog dialog(nullptr, nullptr, hmtest::paletteOf({}), {3});
        ASSERT_TRUE(dialog.applySettingsText(
            QString(kComponentKind) + " 2.0.0\nmode:8\ncomp1:-5\ncomp4:12\nwrap:1\nsel_only:1"));
        dialog.storeSettings();
    }
    ComponentManipDialog dialog(nullptr, nullptr, hmtest::paletteOf({}), {});
    EXPECT_EQ(
        dialog.getSettings(), "mode:8\ncomp1:-5\ncomp2:0\ncomp3:0\ncomp4:12\nwrap:1\nsel_only:1\n");
    EXPECT_EQ(labels(dialog), (QStringList {"cyan", "magenta", "yellow", "black"}));
    EXPECT_TRUE(enabled(dialog.offsets[3]));
}

} // namespace
