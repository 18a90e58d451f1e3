// The blur dialog: what differs from the sharpen dialog (texts and kernels)
// and the blurred palettes.
#include "huemill/pal_manip/BlurDialog.h"

#include "../dialogs/PaletteDialogTestSupport.h"
#include "support/PaletteRecorder.h"
#include "huemill/pal_manip/SharpenDialog.h"
#include "utils/color/ColorModel.h"
#include "utils/qt/widgets/QCombinedSliderSpin.h"

#include <QCheckBox>
#include <QComboBox>

namespace {

typedef RGBAColor<unsigned int> Colour;

const char kKind[] = "blur";

class BlurDialogTest : public ::testing::Test {
protected:
    void SetUp() override { forgetLastSettings({kKind, "sharpen"}); }
    void TearDown() override { forgetLastSettings({kKind, "sharpen"}); }
};

Palette<unsigned int> reds(std::vector<unsigned int> values, unsigned int alpha = 65535)
{
    Palette<unsigned int> p;
    for (unsigned int v : values)
        p.colors.emplace_back(v, 5000, 7000, alpha);
    return p;
}

std::vector<unsigned int> redsOf(const Palette<unsigned int>& p)
{
    std::vector<unsigned int> out;
    for (const Colour& c : p.colors)
        out.push_back(c.r);
    return out;
}

void expectKernel(const std::vector<double>& got, const std::vector<double>& expected)
{
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], expected[i], 5e-7) << "weight " << i;
}

TEST_F(BlurDialogTest, TextsDifferFromSharpen)
{
    BlurDialog dialog(nullptr, nullptr, Palette<unsigned int>(), {});
    EXPECT_EQ(dialog.windowTitle(), "Blur palette");
    EXPECT_EQ(dialog.getSettingsName(), kKind);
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
    expectKernel(BlurDialog::makeKernel(1, 2), {0.241971, 0.352065, 0.398942, 0.352065, 0.241971});
    expectKernel(BlurDialog::makeKernel(1, 1), {0.129518, 0.398942, 0.129518});
    expectKernel(BlurDialog::makeKernel(0, 2), {1, 1, 1, 1, 1});
    expectKernel(BlurDialog::makeKernel(0, 0), {1});
    expectKernel(BlurDialog::makeKernel(1, 0), {1});

    // The same filter as the sharpen dialog's.
    const std::vector<ComponentVector> c = {
        ComponentVector(0.1, 0, 0, 0), ComponentVector(0.4, 0, 0, 0), ComponentVector(1, 0, 0, 0)};
    for (int i = 0; i < 3; ++i) {
        for (bool wrap : {false, true}) {
            EXPECT_EQ(BlurDialog::filterComponent(c, i, 0, 2, wrap, BlurDialog::makeKernel(1, 2)),
                SharpenDialog::filterComponent(c, i, 0, 2, wrap, BlurDialog::makeKernel(1, 2)));
        }
    }
    EXPECT_NEAR(BlurDialog::filterComponent(c, 1, 0, 1, false, {1, 1, 1}), 0.5, 1e-15);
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
        ASSERT_TRUE(dialog.applySettingsText(QString(kKind) + " 2.0.0\n" + row.settings));
        ASSERT_EQ(recorder.count(), 1u);
        EXPECT_EQ(redsOf(recorder.last()), row.out);
        for (const Colour& c : recorder.last().colors) {
            EXPECT_EQ(c.g, 5000u);
            EXPECT_EQ(c.b, 7000u);
            EXPECT_EQ(c.a, 65535u);
        }
    }
    // One entry without wrap, and an empty palette.
    for (const char* method : {"method:0", "method:1"}) {
        BlurDialog one(nullptr, nullptr, reds({1234}), {});
        PaletteRecorder recorder(&one);
        ASSERT_TRUE(one.applySettingsText(QString(kKind) + " 2.0.0\nvalue:7\n" + method));
        EXPECT_EQ(recorder.last().colors[0], Colour(1234, 5000, 7000, 65535));
        BlurDialog none(nullptr, nullptr, reds({}), {});
        PaletteRecorder noneRecorder(&none);
        ASSERT_TRUE(none.applySettingsText(QString(kKind) + " 2.0.0\nvalue:7\nwrap:1\n" + method));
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
    ASSERT_TRUE(dialog.applySettingsText(QString(kKind) + " 2.0.0\ncomp1:1\nsel_only:1"));
    ASSERT_EQ(recorder.last().colors.size(), 3u);
    EXPECT_EQ(recorder.last().colors[0], source.colors[0]);
    EXPECT_EQ(recorder.last().colors[1], Colour(12000, 5000, 7000, 65535));
    EXPECT_EQ(recorder.last().colors[2], source.colors[2]);

    Palette<unsigned int> dark;
    dark.colors.assign(3, Colour(3, 1, 2, 77));
    for (int model : {CM_HSV, CM_HSB, CM_CMYK, CM_LUV}) {
        SCOPED_TRACE(model);
        BlurDialog darkDialog(nullptr, nullptr, dark, {0});
        PaletteRecorder darkRecorder(&darkDialog);
        ASSERT_TRUE(
            darkDialog.applySettingsText(QString(kKind) + " 2.0.0\nvalue:2\nwrap:1\nmethod:1"
                + "\nsel_only:1\nmode:" + QString::number(model)));
        EXPECT_EQ(darkRecorder.last().colors[1], dark.colors[1]);
        EXPECT_EQ(darkRecorder.last().colors[2], dark.colors[2]);
    }
}

} // namespace
