// The shifted-order dialog: its offset control, settings and the palettes it
// emits, driven on the offscreen platform.
#include "huemill/pal_manip/ShiftOrderDialog.h"

#include "../dialogs/PaletteDialogTestSupport.h"
#include "support/PaletteRecorder.h"
#include "utils/qt/widgets/QCombinedSliderSpin.h"

#include <QLabel>
#include <QSlider>

namespace {

// Puts the index into the red channel shifted by 8, so entry 3 has red 768. Every entry is opaque
// and each index gives a different colour, which lets an emitted order be read back as source
// indices.
Color16 shiftEntry(int i) { return Color16(unsigned(i) << 8, 0, 0, 65535); }

// Entries 0 to n-1 in order, with all four hints filled, so a test can check that the hints pass
// through a shift unchanged.
Palette<unsigned int> shiftDialogSource(int n)
{
    Palette<unsigned int> p;
    for (int i = 0; i < n; ++i)
        p.colors.push_back(shiftEntry(i));
    p.hints[Palette<unsigned int>::HINT_NAME] = "name";
    p.hints[Palette<unsigned int>::HINT_COMMENT] = "comment";
    p.hints[Palette<unsigned int>::HINT_FILE_EXT] = "file.gpl";
    p.hints[Palette<unsigned int>::HINT_FILE] = "file";
    return p;
}

// Turns a list of source indices into the colours the dialog is expected to emit, e.g. {2, 3, 4,
// 0, 1}.
std::vector<Color16> shiftSeq(std::initializer_list<int> indices)
{
    std::vector<Color16> out;
    for (int i : indices)
        out.push_back(shiftEntry(i));
    return out;
}

class ShiftOrderDialogTest : public ::testing::Test {
protected:
    // Stored offsets would carry over between tests and change the opening value;
    // EmptyPaletteAndClampedOffsets stores one on purpose.
    void SetUp() override { forgetLastSettings({"shift_order"}); }
    void TearDown() override { forgetLastSettings({"shift_order"}); }
};

TEST_F(ShiftOrderDialogTest, Controls)
{
    // The slider runs from -n to n. The expected tick intervals fit n/16 rounded up: 256 gives 16,
    // 257 gives 17, 100 gives 7, 5 gives 1, and 0 gives 0.
    struct Row {
        int n, tickInterval;
    } rows[] = {{5, 1}, {256, 16}, {257, 17}, {512, 32}, {100, 7}, {0, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.n);
        ShiftOrderDialog dialog(nullptr, nullptr, shiftDialogSource(row.n));
        EXPECT_EQ(dialog.windowTitle(), "Shift order");
        // The bar has only the unnamed entry, so this dialog has no presets.
        EXPECT_EQ(barEntries(&dialog), QStringList {""});
        EXPECT_EQ(dialog.offset->findChild<QLabel*>()->text(), "Offset");
        auto* slider = dialog.offset->findChild<QSlider*>();
        EXPECT_EQ(slider->minimum(), -row.n);
        EXPECT_EQ(slider->maximum(), row.n);
        EXPECT_EQ(slider->tickInterval(), row.tickInterval);
        EXPECT_EQ(dialog.offset->value(), 0);
        EXPECT_EQ(dialog.getSettings(), "offset:0\n");
        EXPECT_EQ(dialog.width(), 320);
        EXPECT_EQ(dialog.minimumHeight(), dialog.maximumHeight());
    }
}

TEST_F(ShiftOrderDialogTest, ShiftsKeepTheHints)
{
    // Entry i of the output is source entry (i + offset) mod 5. So -2 starts at 3, and +5 or -5 is
    // a full turn back to the source order.
    struct Row {
        int offset;
        std::vector<Color16> out;
    } rows[] = {{2, shiftSeq({2, 3, 4, 0, 1})}, {-2, shiftSeq({3, 4, 0, 1, 2})},
        {5, shiftSeq({0, 1, 2, 3, 4})}, {-5, shiftSeq({0, 1, 2, 3, 4})},
        {1, shiftSeq({1, 2, 3, 4, 0})}, {0, shiftSeq({0, 1, 2, 3, 4})}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.offset);
        ShiftOrderDialog dialog(nullptr, nullptr, shiftDialogSource(5));
        PaletteRecorder recorder(&dialog);
        // A settings text is applied in one step, so it emits exactly one palette whatever the
        // offset.
        ASSERT_TRUE(
            dialog.applySettingsText(QString("shift_order 2.0.0\noffset:%1").arg(row.offset)));
        ASSERT_EQ(recorder.count(), 1u);
        EXPECT_EQ(recorder.last().colors, row.out);
        EXPECT_EQ(recorder.last().hints, shiftDialogSource(5).hints);
    }

    // By hand: one palette per change, marked as unsaved settings.
    ShiftOrderDialog dialog(nullptr, nullptr, shiftDialogSource(5));
    PaletteRecorder recorder(&dialog);
    // Only "at least one" is required, because a change made on the control itself may emit more
    // than once.
    dialog.offset->setValue(-1);
    ASSERT_GE(recorder.count(), 1u);
    EXPECT_EQ(recorder.last().colors, shiftSeq({4, 0, 1, 2, 3}));
}

TEST_F(ShiftOrderDialogTest, EmptyPaletteAndClampedOffsets)
{
    {
        // With no entries the offset's range is 0..0, so 3 is clamped to 0, and one empty palette
        // is still emitted.
        ShiftOrderDialog dialog(nullptr, nullptr, Palette<unsigned int>());
        PaletteRecorder recorder(&dialog);
        ASSERT_TRUE(dialog.applySettingsText("shift_order 2.0.0\noffset:3"));
        EXPECT_EQ(dialog.offset->value(), 0);
        ASSERT_EQ(recorder.count(), 1u);
        EXPECT_TRUE(recorder.last().colors.empty());
    }
    {
        // Stores 40 from a 64-entry palette, so the next dialog opens with a value beyond its own
        // range.
        ShiftOrderDialog dialog(nullptr, nullptr, shiftDialogSource(64));
        dialog.offset->setValue(40);
        dialog.storeSettings();
    }
    ShiftOrderDialog dialog(nullptr, nullptr, shiftDialogSource(8));
    // The stored 40 is clamped to the 8 entries' range.
    EXPECT_EQ(dialog.offset->value(), 8);
    PaletteRecorder recorder(&dialog);
    // A value that is not a number rejects the whole text and emits nothing.
    EXPECT_FALSE(dialog.applySettingsText("shift_order 2.0.0\noffset:x"));
    EXPECT_EQ(recorder.count(), 0u);
    // Offset 8 on 8 entries is a full turn, which gives back the source order.
    dialog.recompute(false);
    EXPECT_EQ(recorder.last().colors, shiftDialogSource(8).colors);
}

} // namespace
