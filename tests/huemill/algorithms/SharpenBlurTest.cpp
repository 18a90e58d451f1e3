#include "huemill/algorithms/SharpenBlur.h"
#include "support/PaletteBuilders.h"

#include "utils/color/ColorModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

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

typedef Palette<unsigned int> (*PaletteFilter)(
    const Palette<unsigned int>&, int, int, const std::array<int, 4>&, bool, const std::set<int>&);

// The models whose component is an angle (degrees), and which component.
const struct {
    int model, component;
} angleComponents[] = {{CM_HSL, 0}, {CM_LCH, 2}, {CM_HSV, 0}, {CM_HSB, 0}};

int angleComponentOf(int model)
{
    for (const auto& a : angleComponents)
        if (a.model == model)
            return a.component;
    return -1;
}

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
            EXPECT_EQ(b.period, angleComponentOf(model) == k ? 360 : 0) << model << " " << k;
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

namespace {

// FNV-1a over the four channels of every entry.
std::uint64_t channelHash(const Palette<unsigned int>& p, std::uint64_t h)
{
    for (const Color16& c : p.colors)
        for (unsigned int v : {c.r, c.g, c.b, c.a})
            for (int shift = 0; shift < 32; shift += 8) {
                h ^= (v >> shift) & 0xFF;
                h *= 0x100000001b3ull;
            }
    return h;
}

// Entries of a fixed pseudo-random sequence; cool: red below green and blue,
// so every hue lies between green and blue and no two are half a turn apart.
Palette<unsigned int> fixedPalette(bool cool)
{
    std::uint32_t state = cool ? 12345u : 777u;
    const auto next = [&state](unsigned int range) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % range;
    };
    Palette<unsigned int> p;
    for (int i = 0; i < 29; ++i) {
        if (cool)
            p.colors.emplace_back(next(20000), 20000 + next(45536), 20000 + next(45536), 65535);
        else
            p.colors.emplace_back(next(65536), next(65536), next(65536), next(65536));
    }
    return p;
}

} // namespace

// Every component that is not an angle filters as it always did: the results
// of the code before hues were taken on the circle, byte for byte. An angle
// component enters only with size 0 here, or (blur) with hues that never lie
// half a turn apart, where the circle and the line agree.
TEST(SharpenBlurTest, ComponentsOtherThanAnglesKeepTheirResults)
{
    const struct {
        int model;
        std::uint64_t blur, sharpen;
    } golden[] = {
        {CM_RGB, 0xbff68d571338a075ull, 0x195b3025b1fd6fb6ull},
        {CM_XYZ, 0x5cb4918a01e691beull, 0xabbfda778edb284ull},
        {CM_HSL, 0xf1cb139becd3362aull, 0x38e500746ec1b2e7ull},
        {CM_LAB, 0xf70123973ec258e9ull, 0x9634db06b30e29d0ull},
        {CM_LCH, 0xac9dc3c8566b102cull, 0xf4921101f82bcd77ull},
        {CM_LUV, 0xd0aa8c8172667f02ull, 0x9f553fd5a7805ffbull},
        {CM_YXY, 0xaa49d3e717b2c82ull, 0x7636526b29dd678eull},
        {CM_CMY, 0xa00844ebcde3f650ull, 0x8d882da0e4ccca61ull},
        {CM_CMYK, 0xee2a050a336377dfull, 0x4da53205e29c7534ull},
        {CM_HSV, 0x9420806389ed34c0ull, 0x61c7891969e446acull},
        {CM_HSB, 0x9420806389ed34c0ull, 0x61c7891969e446acull},
        {CM_HUNTERLAB, 0x820b4910a7bd153eull, 0xc9162022d98e457eull},
    };
    const Palette<unsigned int> mixed = fixedPalette(false), cool = fixedPalette(true);
    for (const auto& g : golden) {
        const int angle = angleComponentOf(g.model);
        std::array<int, 4> sizes = {2, 1, 3, 1};
        std::array<int, 4> withoutAngle = sizes;
        if (angle >= 0)
            withoutAngle[angle] = 0;
        std::uint64_t hashes[2];
        const PaletteFilter filters[] = {&blurPalette, &sharpenPalette};
        for (int f = 0; f < 2; ++f) {
            std::uint64_t h = 0xcbf29ce484222325ull;
            for (int method : {0, 1})
                for (bool wrap : {false, true}) {
                    h = channelHash(filters[f](mixed, g.model, method, withoutAngle, wrap, {}), h);
                    if (angle >= 0 && f == 0)
                        h = channelHash(filters[f](cool, g.model, method, sizes, wrap, {}), h);
                }
            hashes[f] = h;
        }
        EXPECT_EQ(hashes[0], g.blur) << colorModels[g.model].name;
        EXPECT_EQ(hashes[1], g.sharpen) << colorModels[g.model].name;
    }
}

namespace {

// The distance of two angles in degrees along the shorter arc.
double arcDistance(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

// A red of the model with its angle component set to each hue.
Palette<unsigned int> huesIn(int model, int component, const std::vector<double>& hues)
{
    Palette<unsigned int> p;
    for (double hue : hues) {
        ComponentVector v = Color16::toColorModel(Color16(52000, 9000, 16000, 65535), model);
        v[component] = hue;
        p.colors.push_back(Color16::fromColorModel(v, model));
    }
    return p;
}

} // namespace

// Hue is an angle: reds on both sides of 0 degrees blur to red, not to the
// cyan or blue halfway along the line, and sharpening pushes them apart along
// the shorter arc; a ramp across 0 is its own sharpening inside.
TEST(SharpenBlurTest, HuesAreFilteredOnTheCircle)
{
    const std::vector<double> alternating = {351, 9, 351, 9, 351, 9, 351, 9};
    const struct {
        bool sharpen;
        int method, size;
        bool wrap;
        std::vector<double> in, out;
    } rows[] = {
        {false, 0, 1, true, alternating, {3, 357, 3, 357, 3, 357, 3, 357}},
        {false, 0, 1, false, alternating, {0, 357, 3, 357, 3, 357, 3, 0}},
        {false, 1, 2, true, alternating,
            {358.986, 1.014, 358.986, 1.014, 358.986, 1.014, 358.986, 1.014}},
        {true, 1, 1, true, alternating,
            {346.337, 13.663, 346.337, 13.663, 346.337, 13.663, 346.337, 13.663}},
        {true, 1, 1, false, alternating,
            {348.936, 13.663, 346.337, 13.663, 346.337, 13.663, 346.337, 11.064}},
        {true, 0, 1, false, {351, 354, 357, 0, 3, 6, 9}, {349.5, 354, 357, 0, 3, 6, 10.5}},
    };
    for (const auto& a : angleComponents)
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(colorModels[a.model].name)
                + (row.sharpen ? " sharpen" : " blur") + " method " + std::to_string(row.method)
                + " size " + std::to_string(row.size) + (row.wrap ? " wrapped" : ""));
            const Palette<unsigned int> source = huesIn(a.model, a.component, row.in);
            for (size_t i = 0; i < row.in.size(); ++i)
                ASSERT_LT(arcDistance(Color16::toColorModel(source.colors[i], a.model)[a.component],
                              row.in[i]),
                    0.1);
            std::array<int, 4> sizes = {0, 0, 0, 0};
            sizes[a.component] = row.size;
            const Palette<unsigned int> out = row.sharpen
                ? sharpenPalette(source, a.model, row.method, sizes, row.wrap, {})
                : blurPalette(source, a.model, row.method, sizes, row.wrap, {});
            ASSERT_EQ(out.colors.size(), row.out.size());
            for (size_t i = 0; i < out.colors.size(); ++i) {
                const double hue = Color16::toColorModel(out.colors[i], a.model)[a.component];
                EXPECT_LT(arcDistance(hue, 0), 15) << "entry " << i << " hue " << hue;
                EXPECT_LT(arcDistance(hue, row.out[i]), 0.1) << "entry " << i << " hue " << hue;
            }
        }
    // A hue that is not a number becomes 0, as on the line; one beyond a
    // turn counts as its turn nearest the centre.
    const ComponentBounds hue = componentBounds(CM_HSV, 0);
    const std::vector<ComponentVector> odd = {ComponentVector(350, 0, 0, 0),
        ComponentVector(730, 0, 0, 0), ComponentVector(std::nan(""), 0, 0, 0)};
    EXPECT_EQ(filterComponent(odd, 2, 0, 1, false, blurKernel(0, 1), hue), 0);
    EXPECT_NEAR(filterComponent(odd, 0, 0, 1, false, sharpenKernel(0, 1), hue), 340, 1e-9);
}
