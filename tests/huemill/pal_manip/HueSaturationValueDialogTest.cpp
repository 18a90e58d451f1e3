// The hue, saturation and value dialog: its controls, settings and the
// palettes they give.
#include "huemill/pal_manip/HueSaturationValueDialog.h"

#include "../dialogs/PaletteDialogTestSupport.h"
#include "support/PaletteRecorder.h"
#include "utils/qt/widgets/QCombinedSliderSpin.h"
#include "support/PaletteBuilders.h"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>

namespace {

// Each test starts and ends with no stored last settings for the "hue_saturation_value" kind, so a
// dialog's constructor falls back to its defaults and one test's stored values never reach the
// next.
class HueSaturationValueDialogTest : public ::testing::Test {
protected:
    void SetUp() override { forgetLastSettings({"hue_saturation_value"}); }
    void TearDown() override { forgetLastSettings({"hue_saturation_value"}); }
};

TEST_F(HueSaturationValueDialogTest, ControlsAndFreshSettings)
{
    // No parent, no settings database, an empty palette and an empty selection; with nothing
    // selected the selected-only box stays disabled (checked below).
    HueSaturationValueDialog dialog(nullptr, nullptr, Palette<unsigned int>(), {});
    // One row per slider-spin control: its label text and slider range; hue spans -180..180 while
    // saturation and value span -100..100, and all three share a tick interval of 20 and start at
    // 0.
    struct Expected {
        QCombinedSliderSpin* control;
        const char* label;
        int min, max;
    } controls[] = {{dialog.hue, "Hue", -180, 180}, {dialog.saturation, "Saturation", -100, 100},
        {dialog.value, "Value", -100, 100}};
    for (const Expected& e : controls) {
        SCOPED_TRACE(e.label);
        EXPECT_EQ(e.control->findChild<QLabel*>()->text(), e.label);
        auto* slider = e.control->findChild<QSlider*>();
        EXPECT_EQ(slider->minimum(), e.min);
        EXPECT_EQ(slider->maximum(), e.max);
        EXPECT_EQ(slider->tickInterval(), 20);
        EXPECT_EQ(e.control->value(), 0);
    }
    EXPECT_EQ(dialog.colorize->text(), "Colorize");
    EXPECT_FALSE(dialog.colorize->isChecked());
    EXPECT_FALSE(dialog.selectedOnlyBox()->isEnabled());
    EXPECT_EQ(dialog.width(), 320);
    // Equal minimum and maximum height means the dialog's height is fixed.
    EXPECT_EQ(dialog.minimumHeight(), dialog.maximumHeight());
    // Settings text is one "key:value" line per setting in a fixed order, each ending in a
    // newline, with colorize and sel_only written as 0 or 1.
    EXPECT_EQ(dialog.getSettings(), "hue:0\nsaturation:0\nvalue:0\ncolorize:0\nsel_only:0\n");
}

TEST_F(HueSaturationValueDialogTest, EntriesThroughTheDialog)
{
    // Each row is the lines after the header, one input colour and the single colour the dialog
    // must emit; every expected alpha is 65535 even for inputs of 1234, 9 or 7, so the
    // empty-settings row still changes alpha. Worked: red with hue:120 becomes pure green and with
    // hue:-60 magenta, while colorize with hue:-180 gives cyan.
    struct Row {
        const char* settings;
        Color16 in, out;
    } rows[] = {
        {"hue:120", {65535, 0, 0, 1234}, {0, 65535, 0, 65535}},
        {"hue:-60", {65535, 0, 0, 1234}, {65535, 0, 65535, 65535}},
        {"hue:-180\ncolorize:1", {65535, 0, 0, 1234}, {0, 65535, 65535, 65535}},
        {"saturation:-100", {65535, 32768, 0, 65535}, {65535, 65535, 65535, 65535}},
        {"value:-100", {65535, 32768, 0, 9}, {0, 0, 0, 65535}},
        {"", {12345, 23456, 34567, 7}, {12345, 23456, 34567, 65535}},
        // hue 200 + 180 = hue 20 (a third of 65535, truncated)
        {"hue:180", {0, 43690, 65535, 65535}, {65535, 21844, 0, 65535}},
        // "colorize" is on only for 1
        {"hue:120\ncolorize:2", {65535, 0, 0, 65535}, {0, 65535, 0, 65535}},
        {"hue:120\ncolorize:0", {0, 65535, 0, 65535}, {0, 0, 65535, 65535}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.settings);
        // A fresh dialog per row, so the keys a row leaves out stay at their default 0 instead of
        // carrying over from the row before.
        HueSaturationValueDialog dialog(nullptr, nullptr, hmtest::paletteOf({row.in}), {});
        PaletteRecorder recorder(&dialog);
        ASSERT_TRUE(
            dialog.applySettingsText(QString("hue_saturation_value 2.0.0\n") + row.settings));
        ASSERT_EQ(recorder.count(), 1u);
        ASSERT_EQ(recorder.last().colors.size(), 1u);
        EXPECT_EQ(recorder.last().colors[0], row.out);
    }
}

TEST_F(HueSaturationValueDialogTest, ColorizeCheckStates)
{
    HueSaturationValueDialog dialog(
        nullptr, nullptr, hmtest::paletteOf({{65535, 0, 0, 65535}}), {});
    PaletteRecorder recorder(&dialog);
    ASSERT_TRUE(dialog.applySettingsText("hue_saturation_value 2.0.0\nhue:120\ncolorize:1"));
    EXPECT_TRUE(dialog.colorize->isChecked());
    EXPECT_EQ(recorder.last().colors[0], Color16(0, 65535, 0, 65535));

    // A partially checked box colourises too: hue 120, not red + 120.
    dialog.hue->setValue(240);
    // Tristate must be on before the box can take the partially checked state.
    dialog.colorize->setTristate(true);
    dialog.colorize->setCheckState(Qt::PartiallyChecked);
    // Moving hue away to 240 and back to 120 forces a fresh emission made while the box is only
    // partially checked.
    dialog.hue->setValue(120);
    EXPECT_EQ(recorder.last().colors[0], Color16(0, 65535, 0, 65535));

    // As in the rows above, only colorize:1 counts as on; colorize:2 unchecks the box.
    ASSERT_TRUE(dialog.applySettingsText("hue_saturation_value 2.0.0\ncolorize:2"));
    EXPECT_FALSE(dialog.colorize->isChecked());
}

// The recorder is attached after the first accepted text, so its count covers only the refused
// one.
TEST_F(HueSaturationValueDialogTest, RefusedTextKeepsEveryValue)
{
    HueSaturationValueDialog dialog(
        nullptr, nullptr, hmtest::paletteOf({{65535, 0, 0, 65535}}), {});
    ASSERT_TRUE(dialog.applySettingsText("hue_saturation_value 2.0.0\nhue:10\nsaturation:20"));
    PaletteRecorder recorder(&dialog);
    EXPECT_FALSE(dialog.applySettingsText(
        "hue_saturation_value 2.0.0\nsaturation:-5\nvalue:3\ncolorize:1\nhue:1.5"));
    // hue:1.5 is not an integer, so the whole text is refused: saturation, value and colorize
    // given before it leave no trace and no palette is emitted.
    EXPECT_EQ(dialog.getSettings(), "hue:10\nsaturation:20\nvalue:0\ncolorize:0\nsel_only:0\n");
    EXPECT_EQ(recorder.count(), 0u);
}

TEST_F(HueSaturationValueDialogTest, SelectedOnlyAndValueSlots)
{
    const Palette<unsigned int> source
        = hmtest::paletteOf({{65535, 0, 0, 100}, {65535, 0, 0, 100}, {65535, 0, 0, 100}});
    // Selecting entries 0 and 2 enables the selected-only box.
    HueSaturationValueDialog dialog(nullptr, nullptr, source, {0, 2});
    EXPECT_TRUE(dialog.selectedOnlyBox()->isEnabled());
    PaletteRecorder recorder(&dialog);

    // The valueChanged slot, the colorize toggle and the selected-only toggle each emit one
    // palette, three in all, and none moves the bar off its first entry.
    dialog.valueChanged(0);
    dialog.colorize->setChecked(true);
    dialog.selectedOnlyBox()->setChecked(true);
    EXPECT_EQ(recorder.count(), 3u);
    EXPECT_EQ(barCombo(&dialog)->currentIndex(), 0);

    // With sel_only on, value -100 blackens entries 0 and 2 with alpha 65535, while entry 1 is
    // left exactly as the source, alpha 100 included.
    ASSERT_TRUE(dialog.applySettingsText("hue_saturation_value 2.0.0\nvalue:-100\nsel_only:1"));
    ASSERT_EQ(recorder.count(), 4u);
    EXPECT_EQ(recorder.last().colors[0], Color16(0, 0, 0, 65535));
    EXPECT_EQ(recorder.last().colors[1], source.colors[1]);
    EXPECT_EQ(recorder.last().colors[2], Color16(0, 0, 0, 65535));
}

} // namespace
