// The Persian raster dialog: controls, settings, presets and the palettes it
// emits, driven on the offscreen platform.
#include "huemill/pal_gen/PersianRasterDialog.h"

#include "../dialogs/PaletteDialogTestSupport.h"
#include "support/PaletteRecorder.h"
#include "utils/qt/widgets/QCombinedSliderSpin.h"

#include <QFile>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>

namespace {

// Entry i has red i and green 2i, so each source index gives a distinct colour the expected
// sequences can name.
Color16 dialogRasterEntry(int i) { return Color16(unsigned(i), unsigned(i) * 2, 0, 65535); }

Palette<unsigned int> dialogRasterSource(int n)
{
    Palette<unsigned int> p;
    for (int i = 0; i < n; ++i)
        p.colors.push_back(dialogRasterEntry(i));
    // The name hint lets tests check that the emitted palette drops the source's hints.
    p.hints[Palette<unsigned int>::HINT_NAME] = "source";
    return p;
}

std::vector<Color16> dialogRasterSeq(std::initializer_list<int> indices)
{
    std::vector<Color16> out;
    for (int i : indices)
        out.push_back(dialogRasterEntry(i));
    return out;
}

class PersianRasterDialogTest : public ::testing::Test {
protected:
    // Stored "persian_raster" settings are forgotten before and after each test, so each new
    // dialog starts from preset 1.
    void SetUp() override { forgetLastSettings({"persian_raster"}); }
    void TearDown() override { forgetLastSettings({"persian_raster"}); }
};

TEST_F(PersianRasterDialogTest, ControlsAndFreshDialog)
{
    PersianRasterDialog dialog(nullptr, nullptr, dialogRasterSource(256), 1024);
    EXPECT_EQ(dialog.windowTitle(), "Persian raster");
    QStringList presets {""};
    for (int i = 1; i <= 9; ++i)
        presets << QString("Predefined #%1").arg(i);
    EXPECT_EQ(barEntries(&dialog), presets);
    // Each control is checked for its label, slider range and tick interval; the size maximum is
    // the 1024 passed to the dialog.
    struct Expected {
        QCombinedSliderSpin* control;
        const char* label;
        int min, max, tickInterval;
    } controls[]
        = {{dialog.offset, "Offset", -255, 255, 32}, {dialog.finHeight, "Fin height", 1, 255, 16},
            {dialog.betweenIncrement, "Between fin increment", -255, 255, 32},
            {dialog.innerIncrement, "Inner fin increment", -255, 255, 32},
            {dialog.size, "Palette size", 1, 1024, 64}};
    for (const Expected& e : controls) {
        SCOPED_TRACE(e.label);
        EXPECT_EQ(e.control->findChild<QLabel*>()->text(), e.label);
        auto* slider = e.control->findChild<QSlider*>();
        EXPECT_EQ(slider->minimum(), e.min);
        EXPECT_EQ(slider->maximum(), e.max);
        EXPECT_EQ(slider->tickInterval(), e.tickInterval);
    }
    // The width is fixed at 320 and the height fixed at whatever the layout needs.
    EXPECT_EQ(dialog.width(), 320);
    EXPECT_EQ(dialog.minimumWidth(), 320);
    EXPECT_EQ(dialog.maximumWidth(), 320);
    EXPECT_EQ(dialog.minimumHeight(), dialog.maximumHeight());

    // Nothing stored: preset 1 at size 256.
    EXPECT_EQ(barCombo(&dialog)->currentIndex(), 1);
    EXPECT_EQ(dialog.getSettings(), "offset:0\nfinheight:16\nbetweeninc:4\ninnerinc:4\nsize:256\n");
    PaletteRecorder recorder(&dialog);
    dialog.recompute(false);
    ASSERT_EQ(recorder.count(), 1u);
    const Palette<unsigned int>& p = recorder.last();
    ASSERT_EQ(p.colors.size(), 256u);
    // Preset 1 has fin height 16, so each fin spans 17 entries stepping by 4 from 0 to 64; the
    // next fin starts 4 further (entry 17 at 4, entry 34 at 8), and entry 255 = 15 × 17 is the
    // start of fin 15, at 4 × 15 = 60.
    for (int i = 0; i <= 16; ++i)
        EXPECT_EQ(p.colors[size_t(i)], dialogRasterEntry(4 * i)) << i;
    EXPECT_EQ(p.colors[17], dialogRasterEntry(4));
    EXPECT_EQ(p.colors[34], dialogRasterEntry(8));
    EXPECT_EQ(p.colors[255], dialogRasterEntry(60));
    EXPECT_TRUE(p.hints.empty());
}

TEST_F(PersianRasterDialogTest, FinsThroughTheDialog)
{
    struct Row {
        int n;
        const char* lines;
        std::vector<Color16> out;
    } rows[] = {
        {10, "finheight:3\nbetweeninc:0\ninnerinc:1\noffset:0\nsize:8",
            dialogRasterSeq({0, 1, 2, 3, 0, 1, 2, 3})},
        {5, "finheight:2\nbetweeninc:1\ninnerinc:0\noffset:0\nsize:9",
            dialogRasterSeq({0, 0, 0, 1, 1, 1, 2, 2, 2})},
        {5, "finheight:3\nbetweeninc:0\ninnerinc:14\noffset:0\nsize:8",
            dialogRasterSeq({0, 4, 3, 2, 0, 4, 3, 2})},
        {10, "finheight:1\nbetweeninc:0\ninnerinc:1\noffset:-1\nsize:3",
            dialogRasterSeq({9, 0, 9})},
        {1, "finheight:1\nbetweeninc:255\ninnerinc:-255\noffset:-255\nsize:4",
            dialogRasterSeq({0, 0, 0, 0})},
        {0, "finheight:3\nsize:20", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lines);
        PersianRasterDialog dialog(nullptr, nullptr, dialogRasterSource(row.n), 1024);
        PaletteRecorder recorder(&dialog);
        ASSERT_TRUE(dialog.applySettingsText(QString("persian_raster 2.0.0\n") + row.lines));
        ASSERT_EQ(recorder.count(), 1u);
        EXPECT_EQ(recorder.last().colors, row.out);
    }
}

TEST_F(PersianRasterDialogTest, LargeSizesOnAOneEntrySourceStayQuick)
{
    // Indices run far past the source on every step; they are reduced in one
    // step each.
    PersianRasterDialog dialog(nullptr, nullptr, dialogRasterSource(1), 65536);
    PaletteRecorder recorder(&dialog);
    ASSERT_TRUE(dialog.applySettingsText(
        "persian_raster 2.0.0\nfinheight:255\nbetweeninc:255\ninnerinc:255\nsize:65536"));
    ASSERT_EQ(recorder.last().colors.size(), 65536u);
    EXPECT_EQ(recorder.last().colors.back(), dialogRasterEntry(0));
}

TEST_F(PersianRasterDialogTest, WrapIndex)
{
    // A one-entry raster starting at the offset shows the entry the offset
    // wraps to in a source of ten.
    const std::pair<int, int> cases[] = {{0, 0}, {9, 9}, {10, 0}, {-1, 9}, {-10, 0}, {-11, 9}};
    for (const auto& [offset, wrapped] : cases) {
        SCOPED_TRACE(offset);
        PersianRasterDialog ten(nullptr, nullptr, dialogRasterSource(10), 1024);
        PaletteRecorder recorder(&ten);
        ASSERT_TRUE(ten.applySettingsText(
            "persian_raster 2.0.0\nfinheight:1\nbetweeninc:0\ninnerinc:0\nsize:1\noffset:"
            + QString::number(offset)));
        ASSERT_EQ(recorder.count(), 1u);
        EXPECT_EQ(recorder.last().colors, dialogRasterSeq({wrapped}));
    }
}

TEST_F(PersianRasterDialogTest, SettingsAndPresets)
{
    PersianRasterDialog dialog(nullptr, nullptr, dialogRasterSource(20), 1024);
    // The size is set to 100 once and the offset to 5 before each preset, proving that presets
    // keep the size but reset the offset to 0.
    dialog.size->setValue(100);
    const int table[][3] = {{16, 4, 4}, {32, 4, 14}, {12, 4, 14}, {9, -5, 14}, {14, 3, 5},
        {6, 3, 1}, {16, 1, -2}, {16, 1, 4}, {22, -5, -14}};
    for (int preset = 9; preset >= 1; --preset) {
        SCOPED_TRACE(preset);
        const int* row = table[preset - 1];
        const QString lines = QString("offset:0\nfinheight:%1\nbetweeninc:%2\ninnerinc:%3\n")
                                  .arg(row[0])
                                  .arg(row[1])
                                  .arg(row[2]);
        dialog.offset->setValue(5);
        PaletteRecorder recorder(&dialog);
        barCombo(&dialog)->setCurrentIndex(preset);
        // Presets keep the size.
        EXPECT_EQ(dialog.getSettings(), lines + "size:100\n");
        EXPECT_EQ(recorder.count(), 1u);
        EXPECT_EQ(recorder.last().colors.size(), 100u);
        QFile file(QString(":res/presets/preset_persian_raster%1.txt").arg(preset));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(file.readAll()), "persian_raster 2.0.0\n" + lines);
    }

    PaletteRecorder recorder(&dialog);
    // Each text that does not convert is refused, and none of them emits a palette.
    for (const char* lines : {"offset:x", "size:", "finheight:2\ninnerinc:1.5"}) {
        SCOPED_TRACE(lines);
        EXPECT_FALSE(dialog.applySettingsText(QString("persian_raster 2.0.0\n") + lines));
    }
    EXPECT_EQ(recorder.count(), 0u);
    // Out-of-range values clamp: -300 to -255, fin height 0 to 1, 400 to 255 and 99999 to the
    // maximum of 1024; innerinc keeps the 4 left by preset 1, the last one applied in the loop
    // above.
    ASSERT_TRUE(dialog.applySettingsText(
        "persian_raster 2.0.0\noffset:-300\nfinheight:0\nbetweeninc:400\nsize:99999"));
    EXPECT_EQ(
        dialog.getSettings(), "offset:-255\nfinheight:1\nbetweeninc:255\ninnerinc:4\nsize:1024\n");
}

} // namespace
