// The brightness and contrast dialog: its controls and the palettes its
// settings give. The protocol it shares with the other palette dialogs is
// tested in PaletteDialogTest.
#include "huemill/pal_manip/BrightnessContrastDialog.h"

#include "../dialogs/PaletteDialogTestSupport.h"
#include "support/PaletteRecorder.h"
#include "utils/qt/widgets/QCombinedSliderSpin.h"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>

namespace {

// Drives the brightness and contrast dialog offscreen and checks three things: its two slider
// controls, the one-entry palettes that given settings texts produce, and the empty result for an
// empty source. Each test feeds a whole settings text through applySettingsText and reads the
// palette the dialog emits from a PaletteRecorder. The fixture forgets the stored settings before
// and after each test, so no stored value leaks from one test into another.
class BrightnessContrastDialogTest : public ::testing::Test {
protected:
    void SetUp() override { forgetLastSettings({"brightness_contrast"}); }
    void TearDown() override { forgetLastSettings({"brightness_contrast"}); }
};

// Builds a palette holding only c, so each row's expected output is a single entry.
Palette<unsigned int> oneEntry(const Color16& c)
{
    Palette<unsigned int> p;
    p.colors.push_back(c);
    return p;
}

TEST_F(BrightnessContrastDialogTest, Controls)
{
    BrightnessContrastDialog dialog(nullptr, nullptr, Palette<unsigned int>(), {});
    struct Expected {
        QCombinedSliderSpin* control;
        const char* label;
    } controls[] = {{dialog.brightness, "Brightness"}, {dialog.contrast, "Contrast"}};
    for (const Expected& e : controls) {
        SCOPED_TRACE(e.label);
        EXPECT_EQ(e.control->findChild<QLabel*>()->text(), e.label);
        auto* slider = e.control->findChild<QSlider*>();
        EXPECT_EQ(slider->minimum(), -255);
        EXPECT_EQ(slider->maximum(), 255);
        EXPECT_EQ(slider->tickInterval(), 32);
        EXPECT_EQ(e.control->findChild<QSpinBox*>()->singleStep(), 1);
        EXPECT_EQ(e.control->value(), 0);
    }
    EXPECT_EQ(dialog.width(), 320);
    EXPECT_EQ(dialog.minimumWidth(), 320);
    EXPECT_EQ(dialog.maximumWidth(), 320);
    EXPECT_EQ(dialog.minimumHeight(), dialog.maximumHeight());
}

// Each row puts the same value in red, green and blue and expects the same value back in all
// three. Outputs are whole multiples of 256: 0x1234 with no change comes back as 0x1200, its low
// byte dropped. Under contrast 255 the inputs 0x7F00, 0x8000 and 0x81FF give 0, 32768 and 65280.
// Brightness 50 lifts 0x40 to 0x72 (29184).
TEST_F(BrightnessContrastDialogTest, ChannelsThroughTheDialog)
{
    struct Row {
        const char* settings;
        unsigned int in, out;
    } rows[] = {
        {"brightness:0\ncontrast:0", 0x1234, 0x1200},
        {"brightness:0\ncontrast:-255", 0xFFFF, 32768},
        {"brightness:0\ncontrast:255", 0x7F00, 0},
        {"brightness:0\ncontrast:255", 0x8000, 32768},
        {"brightness:0\ncontrast:255", 0x81FF, 65280},
        {"brightness:255\ncontrast:0", 0x0000, 65280},
        {"brightness:-255\ncontrast:0", 0xFFFF, 0},
        {"brightness:50\ncontrast:0", 0x4000, 29184},
        {"brightness:0\ncontrast:100", 0x4000, 0},
        {"brightness:0\ncontrast:100", 0xC000, 65280},
        {"brightness:0\ncontrast:-100", 0x4000, 25344},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.settings);
        SCOPED_TRACE(row.in);
        Palette<unsigned int> source = oneEntry(Color16(row.in, row.in, row.in, 65535));
        // Set only so the check below can show that the emitted palette carries no hints.
        source.hints[Palette<unsigned int>::HINT_NAME] = "named";
        BrightnessContrastDialog dialog(nullptr, nullptr, source, {});
        PaletteRecorder recorder(&dialog);
        ASSERT_TRUE(
            dialog.applySettingsText(QString("brightness_contrast 2.0.0\n") + row.settings));
        // Each applied text gives exactly one preview.
        ASSERT_EQ(recorder.count(), 1u);
        ASSERT_EQ(recorder.last().colors.size(), 1u);
        // Alpha passes through the 8-bit domain as well.
        EXPECT_EQ(recorder.last().colors[0], Color16(row.out, row.out, row.out, 65280));
        EXPECT_TRUE(recorder.last().hints.empty());
    }
}

TEST_F(BrightnessContrastDialogTest, EmptySourceGivesEmptyPalette)
{
    // The selection {3} points past the empty palette and sel_only is on; the dialog still emits
    // once, with no entries.
    BrightnessContrastDialog dialog(nullptr, nullptr, Palette<unsigned int>(), {3});
    PaletteRecorder recorder(&dialog);
    ASSERT_TRUE(dialog.applySettingsText("brightness_contrast 2.0.0\nbrightness:9\nsel_only:1"));
    ASSERT_EQ(recorder.count(), 1u);
    EXPECT_TRUE(recorder.last().colors.empty());
}

} // namespace
