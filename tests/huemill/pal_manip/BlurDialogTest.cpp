// The blur dialog: what differs from the sharpen dialog (texts and kernels)
// and the blurred palettes.
#include "huemill/pal_manip/BlurDialog.h"
#include "huemill/algorithms/SharpenBlur.h"

#include "../dialogs/PaletteDialogTestSupport.h"
#include "support/PaletteRecorder.h"
#include "huemill/pal_manip/SharpenDialog.h"
#include "utils/color/ColorModel.h"
#include "utils/qt/widgets/QCombinedSliderSpin.h"
#include "support/PaletteBuilders.h"

#include <QCheckBox>

#include <array>
#include <QComboBox>

namespace {

const char kBlurKind[] = "blur";

class BlurDialogTest : public ::testing::Test {
protected:
    void SetUp() override { forgetLastSettings({kBlurKind, "sharpen"}); }
    void TearDown() override { forgetLastSettings({kBlurKind, "sharpen"}); }
};

using hmtest::reds;
using hmtest::redsOf;

TEST_F(BlurDialogTest, TextsDifferFromSharpen)
{
    BlurDialog dialog(nullptr, nullptr, Palette<unsigned int>(), {});
    EXPECT_EQ(dialog.windowTitle(), "Blur palette");
    EXPECT_EQ(dialog.getSettingsName(), kBlurKind);
    ASSERT_EQ(dialog.method->count(), 2);
    EXPECT_EQ(dialog.method->itemText(0), "running mean");
    EXPECT_EQ(dialog.method->itemText(1), "normal (Gauss)");
    EXPECT_EQ(dialog.mode->count(), 12);
    EXPECT_EQ(dialog.getSettings(),
        "value:0\nmode:0\nmethod:0\ncomp1:0\ncomp2:0\ncomp3:0\ncomp4:0\nwrap:0\nsel_only:0\n");

    // The kinds keep their last settings apart.
    ASSERT_TRUE(dialog.applySettingsText("blur 2.0.0\nvalue:3"));
    EXPECT_FALSE(dialog.applySettingsText("sharpen 2.0.0\nvalue:4"));
    dialog.storeSettings();
    EXPECT_EQ(BlurDialog(nullptr, nullptr, reds({}), {}).master->value(), 3);
    EXPECT_EQ(SharpenDialog(nullptr, nullptr, reds({}), {}).master->value(), 0);
}

TEST_F(BlurDialogTest, Kernels)
{
    // Each method and size reaches the blur filter, with and without
    // wrapping: the palette the dialog emits is the blurred source, not the
    // source, nor a sharpening, nor another method's or size's result.
    const Palette<unsigned int> source = reds({10000, 20000, 45000, 30000, 5000, 62000});
    struct Case {
        int method, n;
    };
    for (const Case& c :
        {Case {1, 2}, Case {1, 1}, Case {0, 2}, Case {0, 1}, Case {0, 0}, Case {1, 0}}) {
        for (bool wrap : {false, true}) {
            SCOPED_TRACE(testing::Message()
                << "method " << c.method << ", size " << c.n << ", wrap " << wrap);
            BlurDialog dialog(nullptr, nullptr, source, {});
            PaletteRecorder recorder(&dialog);
            const QString n = QString::number(c.n);
            ASSERT_TRUE(dialog.applySettingsText(QString(kBlurKind) + " 2.0.0\nmode:0\nmethod:"
                + QString::number(c.method) + "\ncomp1:" + n + "\ncomp2:" + n + "\ncomp3:" + n
                + "\ncomp4:" + n + "\nwrap:" + (wrap ? "1" : "0")));
            ASSERT_EQ(recorder.count(), 1u);
            const std::array<int, 4> sizes {c.n, c.n, c.n, c.n};
            EXPECT_EQ(recorder.last(), blurPalette(source, 0, c.method, sizes, wrap, {}));
            if (c.n == 0) {
                EXPECT_EQ(recorder.last().colors, source.colors);
                continue;
            }
            EXPECT_NE(redsOf(recorder.last()), redsOf(source));
            EXPECT_NE(recorder.last(), sharpenPalette(source, 0, c.method, sizes, wrap, {}));
            EXPECT_NE(recorder.last(), blurPalette(source, 0, 1 - c.method, sizes, wrap, {}));
            EXPECT_NE(recorder.last(), blurPalette(source, 0, c.method, sizes, !wrap, {}));
        }
    }
}

TEST_F(BlurDialogTest, RedsThroughTheDialog)
{
    const std::vector<unsigned int> in = {0, 6000, 12000, 18000};
    struct Row {
        const char* settings;
        std::vector<unsigned int> out;
    } rows[] = {
        {"comp1:1", {3000, 6000, 12000, 15000}},
        {"comp1:1\nwrap:1", {8000, 6000, 12000, 10000}},
        // A window larger than the palette: wrapped, entries count repeatedly;
        // otherwise each once.
        {"comp1:5\nwrap:1", {8727, 8181, 9818, 9272}},
        {"comp1:5", {9000, 9000, 9000, 9000}},
        {"value:0", {0, 6000, 12000, 18000}},
        // Sizes of the other components change nothing where they are equal.
        {"value:2\ncomp1:0", {0, 6000, 12000, 18000}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.settings);
        BlurDialog dialog(nullptr, nullptr, reds(in, 4), {});
        PaletteRecorder recorder(&dialog);
        ASSERT_TRUE(dialog.applySettingsText(QString(kBlurKind) + " 2.0.0\n" + row.settings));
        ASSERT_EQ(recorder.count(), 1u);
        EXPECT_EQ(redsOf(recorder.last()), row.out);
        for (const Color16& c : recorder.last().colors) {
            EXPECT_EQ(c.g, 5000u);
            EXPECT_EQ(c.b, 7000u);
            EXPECT_EQ(c.a, 65535u);
        }
    }
    // One entry without wrap, and an empty palette.
    for (const char* method : {"method:0", "method:1"}) {
        BlurDialog one(nullptr, nullptr, reds({1234}), {});
        PaletteRecorder recorder(&one);
        ASSERT_TRUE(one.applySettingsText(QString(kBlurKind) + " 2.0.0\nvalue:7\n" + method));
        EXPECT_EQ(recorder.last().colors[0], Color16(1234, 5000, 7000, 65535));
        BlurDialog none(nullptr, nullptr, reds({}), {});
        PaletteRecorder noneRecorder(&none);
        ASSERT_TRUE(
            none.applySettingsText(QString(kBlurKind) + " 2.0.0\nvalue:7\nwrap:1\n" + method));
        ASSERT_EQ(noneRecorder.count(), 1u);
        EXPECT_TRUE(noneRecorder.last().colors.empty());
    }
}

TEST_F(BlurDialogTest, SelectedOnlyCopiesTheOthersWhole)
{
    // Excluded entries are copied, all four channels: the round trip through
    // the model would make them opaque and, in HSV, turn very dark colours
    // grey. The selected entry still takes them into its window.
    const Palette<unsigned int> source = reds({0, 6000, 30000}, 1000);
    BlurDialog dialog(nullptr, nullptr, source, {1});
    PaletteRecorder recorder(&dialog);
    ASSERT_TRUE(dialog.applySettingsText(QString(kBlurKind) + " 2.0.0\ncomp1:1\nsel_only:1"));
    ASSERT_EQ(recorder.last().colors.size(), 3u);
    EXPECT_EQ(recorder.last().colors[0], source.colors[0]);
    EXPECT_EQ(recorder.last().colors[1], Color16(12000, 5000, 7000, 65535));
    EXPECT_EQ(recorder.last().colors[2], source.colors[2]);

    Palette<unsigned int> dark;
    dark.colors.assign(3, Color16(3, 1, 2, 77));
    for (int model : {CM_HSV, CM_HSB, CM_CMYK, CM_LUV}) {
        SCOPED_TRACE(model);
        BlurDialog darkDialog(nullptr, nullptr, dark, {0});
        PaletteRecorder darkRecorder(&darkDialog);
        ASSERT_TRUE(
            darkDialog.applySettingsText(QString(kBlurKind) + " 2.0.0\nvalue:2\nwrap:1\nmethod:1"
                + "\nsel_only:1\nmode:" + QString::number(model)));
        EXPECT_EQ(darkRecorder.last().colors[1], dark.colors[1]);
        EXPECT_EQ(darkRecorder.last().colors[2], dark.colors[2]);
    }
}

} // namespace
