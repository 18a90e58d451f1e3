#include "huemill/algorithms/SharpenBlur.h"
#include "support/PaletteBuilders.h"

#include "utils/color/ColorModel.h"

#include <gtest/gtest.h>

namespace {

using hmtest::reds;
using hmtest::redsOf;

void expectKernel(const std::vector<double>& got, const std::vector<double>& expected)
{
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], expected[i], 5e-7) << "weight " << i;
}

const std::array<int, 4> redOnly(int n) { return {n, 0, 0, 0}; }

} // namespace

TEST(SharpenBlurTest, Kernels)
{
    expectKernel(sharpenKernel(0, 1), {-1, 3, -1});
    expectKernel(sharpenKernel(0, 2), {-1, -1, 5, -1, -1});
    expectKernel(sharpenKernel(1, 1), {-0.129518, 1.259035, -0.129518});
    expectKernel(sharpenKernel(1, 2), {-0.241971, -0.352065, 2.188072, -0.352065, -0.241971});
    expectKernel(blurKernel(0, 2), {1, 1, 1, 1, 1});
    expectKernel(blurKernel(1, 2), {0.241971, 0.352065, 0.398942, 0.352065, 0.241971});
    for (int method : {0, 1}) {
        expectKernel(sharpenKernel(method, 0), {1});
        expectKernel(blurKernel(method, 0), {1});
    }
    expectKernel(blurKernel(1, 1), {0.129518, 0.398942, 0.129518});
    double sum = 0;
    for (double w : sharpenKernel(1, 7))
        sum += w;
    EXPECT_NEAR(sum, 1, 1e-12);
    EXPECT_TRUE(sharpenKernel(2, 3).empty());
    EXPECT_TRUE(blurKernel(-1, 3).empty());
}

TEST(SharpenBlurTest, RgbRedTable)
{
    struct Row {
        bool sharpen;
        int method, size;
        bool wrap;
        std::vector<unsigned int> in, out;
    } rows[] = {
        {false, 0, 1, false, {0, 6000, 12000, 18000}, {3000, 6000, 12000, 15000}},
        {false, 0, 1, true, {0, 6000, 12000, 18000}, {8000, 6000, 12000, 10000}},
        // A window larger than the palette: wrapped, entries count repeatedly;
        // otherwise each once.
        {false, 0, 5, true, {0, 6000, 12000, 18000}, {8727, 8181, 9818, 9272}},
        {false, 0, 5, false, {0, 6000, 12000, 18000}, {9000, 9000, 9000, 9000}},
        {true, 0, 1, false, {10000, 20000, 30000, 40000}, {5000, 20000, 29999, 45000}},
        // 3 * 40000 - 10000 is 110000: no upper bound in the filter, but the
        // back conversion holds the channel to 65535.
        {true, 0, 1, true, {10000, 20000, 30000, 40000}, {0, 20000, 29999, 65535}},
        {true, 0, 1, false, {1000, 20000, 30000, 40000}, {0, 29000, 29999, 45000}},
        {true, 1, 1, false, {1000}, {1000}},
        {true, 0, 3, false, {1000}, {1000}},
        {false, 1, 2, false, {0}, {0}},
        {true, 0, 0, true, {1, 2, 3}, {1, 2, 3}},
        {true, 0, 2, false, {}, {}},
    };
    for (const Row& row : rows) {
        const Palette<unsigned int> source = reds(row.in);
        const Palette<unsigned int> out = row.sharpen
            ? sharpenPalette(source, CM_RGB, row.method, redOnly(row.size), row.wrap, {})
            : blurPalette(source, CM_RGB, row.method, redOnly(row.size), row.wrap, {});
        EXPECT_EQ(redsOf(out), row.out)
            << (row.sharpen ? "sharpen" : "blur") << " method " << row.method << " size "
            << row.size << " wrap " << row.wrap;
        for (const Color16& c : out.colors)
            EXPECT_EQ(c.g, 5000u);
    }
}

TEST(SharpenBlurTest, SizeZeroKeepsEveryComponentAndMakesOpaque)
{
    Palette<unsigned int> p = reds({100, 200}, 7);
    p.setHint(Palette<unsigned int>::HINT_NAME, "n");
    const Palette<unsigned int> out = blurPalette(p, CM_RGB, 1, {0, 0, 0, 0}, false, {});
    EXPECT_EQ(out.colors[0], Color16(100, 5000, 7000, 65535));
    EXPECT_EQ(out.colors[1], Color16(200, 5000, 7000, 65535));
    EXPECT_TRUE(out.hints.empty());
}

TEST(SharpenBlurTest, NegativeResultsBecomeZeroOnlyWhenFiltered)
{
    // Without bounds a component is taken as one that is never negative:
    // kept at size 0, held to 0 when filtered.
    std::vector<ComponentVector> lab = {ComponentVector(50, -40, 10, 0)};
    EXPECT_EQ(filterComponent(lab, 0, 1, 0, false, sharpenKernel(0, 0)), -40);
    EXPECT_EQ(filterComponent(lab, 0, 1, 1, false, sharpenKernel(0, 1)), 0);
    EXPECT_EQ(filterComponent(lab, 0, 0, 1, true, blurKernel(0, 1)), 50);
    EXPECT_EQ(filterComponent(lab, 0, 0, 1, false, sharpenKernel(0, 1)), 50);
    // A running mean of three over (0.1, 0.4, 1).
    const std::vector<ComponentVector> c = {
        ComponentVector(0.1, 0, 0, 0), ComponentVector(0.4, 0, 0, 0), ComponentVector(1, 0, 0, 0)};
    EXPECT_NEAR(filterComponent(c, 1, 0, 1, false, {1, 1, 1}), 0.5, 1e-15);
    // With a signed range it keeps its sign and is held at both ends.
    const ComponentBounds signedRange {-30, 20};
    EXPECT_EQ(filterComponent(lab, 0, 1, 1, false, sharpenKernel(0, 1), signedRange), -30);
    std::vector<ComponentVector> row = {
        ComponentVector(0, -10, 0, 0), ComponentVector(0, -4, 0, 0), ComponentVector(0, 10, 0, 0)};
    EXPECT_EQ(filterComponent(row, 1, 1, 1, false, blurKernel(0, 1), signedRange), -4.0 / 3);
    EXPECT_EQ(filterComponent(row, 2, 1, 1, true, sharpenKernel(0, 1), signedRange), 20);
}

// The signed components are those of Lab, Luv and HunterLab (a, b; u, v),
// held to what the RGB cube reaches; every other component keeps its floor
// of 0 and has no ceiling.
TEST(SharpenBlurTest, ComponentBoundsFollowTheModel)
{
    for (int model = -1; model <= 12; ++model)
        for (int k = 0; k < 4; ++k) {
            const ComponentBounds b = componentBounds(model, k);
            const bool isSigned = (model == CM_LAB || model == CM_LUV || model == CM_HUNTERLAB)
                && (k == 1 || k == 2);
            EXPECT_EQ(isSigned, b.lowest < 0) << model << " " << k;
            EXPECT_EQ(isSigned, b.highest < 1e300) << model << " " << k;
            if (!isSigned) {
                EXPECT_EQ(b.lowest, 0) << model << " " << k;
            }
        }
    // Every colour of a grid over the cube lies within its model's bounds.
    for (int model : {CM_LAB, CM_LUV, CM_HUNTERLAB})
        for (unsigned r = 0; r <= 65535; r += 4369)
            for (unsigned g = 0; g <= 65535; g += 4369)
                for (unsigned b = 0; b <= 65535; b += 4369) {
                    const ComponentVector v = Color16::toColorModel(Color16(r, g, b, 65535), model);
                    for (int k : {1, 2}) {
                        const ComponentBounds bounds = componentBounds(model, k);
                        ASSERT_GE(v[k], bounds.lowest) << model << " " << r << " " << g << " " << b;
                        ASSERT_LE(v[k], bounds.highest)
                            << model << " " << r << " " << g << " " << b;
                    }
                }
}

// A palette of equal entries is its own blur and sharpening: in Lab, Luv and
// HunterLab the colour comes back as RGB gives it, up to what the trip
// through the model and back costs anyway. Blue and green have negative b
// and a (u and v), which a floor of 0 wiped out.
TEST(SharpenBlurTest, SignedModelsKeepTheColorsOfEqualEntries)
{
    const Color16 colors[] = {Color16(0, 0, 65535, 65535), Color16(0, 65535, 0, 65535),
        Color16(0, 65535, 65535, 65535), Color16(65535, 0, 65535, 65535),
        Color16(30000, 2000, 4000, 65535)};
    typedef Palette<unsigned int> (*Filter)(const Palette<unsigned int>&, int, int,
        const std::array<int, 4>&, bool, const std::set<int>&);
    const Filter filters[] = {&blurPalette, &sharpenPalette};
    for (const Color16& c : colors) {
        Palette<unsigned int> equal;
        equal.colors.assign(16, c);
        for (Filter filter : filters)
            for (int method : {0, 1}) {
                const Palette<unsigned int> rgb
                    = filter(equal, CM_RGB, method, {1, 1, 1, 0}, false, {});
                ASSERT_EQ(rgb.colors.size(), 16u);
                for (int model : {CM_LAB, CM_LUV, CM_HUNTERLAB}) {
                    const Color16 back
                        = Color16::fromColorModel(Color16::toColorModel(c, model), model);
                    const Palette<unsigned int> out
                        = filter(equal, model, method, {1, 1, 1, 0}, false, {});
                    ASSERT_EQ(out.colors.size(), 16u);
                    for (int i = 0; i < 16; ++i) {
                        const Color16& got = out.colors[i];
                        const Color16& want = rgb.colors[i];
                        const auto error
                            = [](unsigned a, unsigned b) { return a > b ? a - b : b - a; };
                        // The model's own round-trip error, and a step for
                        // the filter's rounding.
                        EXPECT_LE(error(got.r, want.r), error(back.r, c.r) + 1)
                            << colorModels[model].name << " " << c.r << "," << c.g << "," << c.b;
                        EXPECT_LE(error(got.g, want.g), error(back.g, c.g) + 1)
                            << colorModels[model].name << " " << c.r << "," << c.g << "," << c.b;
                        EXPECT_LE(error(got.b, want.b), error(back.b, c.b) + 1)
                            << colorModels[model].name << " " << c.r << "," << c.g << "," << c.b;
                    }
                }
            }
    }
}

TEST(SharpenBlurTest, SelectionCopiesOtherEntriesAndFiltersWithThem)
{
    // Excluded entries are copied, alpha included, instead of passing through
    // the model; the selected one still takes them into its window.
    const Palette<unsigned int> source = reds({0, 6000, 30000}, 1000);
    for (int model : {CM_RGB, CM_HSV, CM_LUV}) {
        const Palette<unsigned int> out = blurPalette(source, model, 0, {1, 1, 1, 1}, false, {1});
        ASSERT_EQ(out.colors.size(), 3u);
        EXPECT_EQ(out.colors[0], source.colors[0]) << model;
        EXPECT_EQ(out.colors[2], source.colors[2]) << model;
        EXPECT_EQ(out.colors[1].a, 65535u);
    }
    const Palette<unsigned int> rgb = blurPalette(source, CM_RGB, 0, redOnly(1), false, {1});
    EXPECT_EQ(rgb.colors[1].r, 12000u);
    // Very dark colours would come back grey from HSV; copied they stay.
    Palette<unsigned int> dark;
    dark.colors.emplace_back(3, 1, 2, 65535);
    dark.colors.emplace_back(3, 1, 2, 65535);
    EXPECT_EQ(sharpenPalette(dark, CM_HSV, 1, {2, 2, 2, 2}, true, {1}).colors[0], dark.colors[0]);
}

TEST(SharpenBlurTest, UnknownMethodGivesNoEntries)
{
    EXPECT_TRUE(sharpenPalette(reds({1, 2}), CM_RGB, 2, redOnly(1), false, {}).colors.empty());
    EXPECT_TRUE(blurPalette(reds({1, 2}), CM_RGB, -1, redOnly(0), false, {}).colors.empty());
}
