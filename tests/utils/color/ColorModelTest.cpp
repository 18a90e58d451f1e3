/*
 * Tests the conversions between 16-bit Color16 colours and the twelve models of the colorModels
 * table, one colour at a time through toColorModel and fromColorModel, and for whole palettes.
 * Expected values are of three kinds. Some are hand-computed components and channels with tight
 * tolerances. Others are round trips of random colours within one unit. The rest are edge cases:
 * out-of-range model numbers, out-of-gamut or non-numeric components, and the thresholds where a
 * model loses the hue. Two small helpers give failure messages that show every channel or
 * component at once.
 */
#include "utils/color/ColorModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "utils/color/HSBAColor.h"
#include "utils/color/HSLAColor.h"
#include "utils/palette/Palette.h"

namespace {

// Opaque white and black. Conversions back from a model are expected to return alpha 65535
// throughout this file, so these opaque inputs can be compared whole.
const Color16 white(65535, 65535, 65535, 65535);
const Color16 black(0, 0, 0, 65535);

// Usable before main: the dialogs' static tables may read it.
static_assert(colorModels.size() == 12);
// Checking one character of the fourth CMYK name shows that the table's strings, not only its
// size, can be read in a constant expression.
static_assert(colorModels[CM_CMYK].components[3][0] == 'b');

::testing::AssertionResult channelsEqual(
    const Color16& c, unsigned r, unsigned g, unsigned b, unsigned a)
{
    // Compares all four channels together. On a mismatch it prints the whole got and wanted
    // tuples, which one EXPECT per channel would split apart.
    if (c.r == r && c.g == g && c.b == b && c.a == a)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "got (" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << "), want (" << r << ", "
        << g << ", " << b << ", " << a << ")";
}

// Applies one absolute tolerance to each component; a tolerance of 0 demands exact equality of the
// doubles.
void expectComponents(
    const ComponentVector& v, double c1, double c2, double c3, double c4, double tolerance)
{
    EXPECT_NEAR(v.c1, c1, tolerance);
    EXPECT_NEAR(v.c2, c2, tolerance);
    EXPECT_NEAR(v.c3, c3, tolerance);
    EXPECT_NEAR(v.c4, c4, tolerance);
}

TEST(ColorModels, TableOfNames)
{
    struct Row {
        const char* name;
        const char* components[4];
    };
    // Only CMYK has a fourth component name; the other eleven rows expect the empty string there.
    const Row rows[12] = {
        {"RGB", {"red", "green", "blue", ""}},
        {"XYZ", {"x", "y", "z", ""}},
        {"HSL", {"hue", "saturation", "l", ""}},
        {"Lab", {"l", "a", "b", ""}},
        {"LCH", {"l", "c", "h", ""}},
        {"Luv", {"l", "u", "v", ""}},
        {"Yxy", {"y1", "x", "y2", ""}},
        {"CMY", {"cyan", "magenta", "yellow", ""}},
        {"CMYK", {"cyan", "magenta", "yellow", "black"}},
        {"HSV", {"hue", "saturation", "value", ""}},
        {"HSB", {"hue", "saturation", "brightness", ""}},
        {"HunterLab", {"l", "a", "b", ""}},
    };
    for (int m = 0; m < 12; ++m) {
        SCOPED_TRACE(m);
        EXPECT_STREQ(colorModels[m].name, rows[m].name);
        for (int k = 0; k < 4; ++k)
            EXPECT_STREQ(colorModels[m].components[k], rows[m].components[k]);
    }
    EXPECT_STREQ(colorModels[CM_HUNTERLAB].name, "HunterLab");
    EXPECT_STREQ(colorModels[CM_HSV].name, "HSV");
}

TEST(ColorModels, ExampleValues)
{
    // White and black on the formulas' 0..255 scale.
    expectComponents(Color16::toColorModel(white, CM_HSV), 0, 0, 1.0 / 255, 0, 0);
    // Full white reaches these formulas as 1 on their 0..255 scale. So its value and brightness
    // come out as 1/255 and its CMYK black as 1 - 1/255.
    expectComponents(Color16::toColorModel(white, CM_HSB), 0, 0, 1.0 / 255, 0, 0);
    expectComponents(Color16::toColorModel(white, CM_CMYK), 0, 0, 0, 1 - 1.0 / 255, 0);
    expectComponents(Color16::toColorModel(black, CM_CMYK), 0, 0, 0, 1, 0);
    expectComponents(Color16::toColorModel(white, CM_RGB), 1, 1, 1, 1, 0);
    expectComponents(Color16::toColorModel(white, CM_HSL), 0, 0, 100.0 / 255, 0, 1e-15);
    EXPECT_NEAR(Color16::toColorModel(white, CM_LAB).c1, 0.274, 0.0005);

    // Below the saturation threshold (largest channel at most 16711) HSV, HSB
    // and CMYK lose the hue; Lab keeps it.
    const Color16 darkGreen(0, 16000, 0, 65535);
    // 16000 lies below 16711, so the dark green comes back as a grey at the level of its largest
    // channel.
    for (int model : {CM_HSV, CM_HSB, CM_CMYK}) {
        SCOPED_TRACE(colorModels[model].name);
        EXPECT_TRUE(
            channelsEqual(Color16::fromColorModel(Color16::toColorModel(darkGreen, model), model),
                16000, 16000, 16000, 65535));
    }
    EXPECT_TRUE(
        channelsEqual(Color16::fromColorModel(Color16::toColorModel(darkGreen, CM_LAB), CM_LAB), 0,
            16000, 0, 65535));
    // Just above it the hue survives.
    const Color16 above(0, 16712, 0, 65535);
    EXPECT_TRUE(channelsEqual(
        Color16::fromColorModel(Color16::toColorModel(above, CM_HSV), CM_HSV), 0, 16712, 0, 65535));

    // The truncation of the last step costs pure red one unit through CMYK.
    const Color16 red(65535, 0, 0, 65535);
    EXPECT_TRUE(channelsEqual(
        Color16::fromColorModel(Color16::toColorModel(red, CM_CMYK), CM_CMYK), 65534, 0, 0, 65535));

    // Greys return from HSL unchanged.
    for (unsigned v : {0u, 1u, 256u, 12345u, 32768u, 65280u, 65535u}) {
        // The levels include both ends, 1, and the byte boundaries 256 and 65280, where a scaling
        // error of one unit would show.
        const Color16 gray(v, v, v, 65535);
        EXPECT_TRUE(channelsEqual(
            Color16::fromColorModel(Color16::toColorModel(gray, CM_HSL), CM_HSL), v, v, v, 65535));
    }
}

TEST(ColorModels, AlphaIsAlwaysOpaqueOnTheWayBack)
{
    // Channels are truncated: 0.5 × 65535 = 32767.5 gives 32767 and 0.25 × 65535 = 16383.75 gives
    // 16383. The alpha 0.3 is replaced by 65535.
    EXPECT_TRUE(channelsEqual(Color16::fromColorModel(ComponentVector(0.5, 0.25, 1, 0.3), CM_RGB),
        32767, 16383, 65535, 65535));
    const Color16 translucent(1000, 20000, 40000, 1234);
    // Going to RGB, alpha is kept as the fourth component, 1234/65535, with no tolerance.
    expectComponents(Color16::toColorModel(translucent, CM_RGB), 1000 / 65535.0, 20000 / 65535.0,
        40000 / 65535.0, 1234 / 65535.0, 0);
    // A translucent input must still come back opaque through each of the twelve models.
    for (int model = 0; model < 12; ++model) {
        SCOPED_TRACE(colorModels[model].name);
        EXPECT_EQ(
            Color16::fromColorModel(Color16::toColorModel(translucent, model), model).a, 65535u);
    }
}

TEST(ColorModels, NumbersOutsideTheTableAreRgb)
{
    const Color16 c(1000, 20000, 40000, 1234);
    // One past the last model, a negative, a large number and INT_MIN must each behave exactly
    // like CM_RGB in both directions.
    for (int model : {12, -1, 1000, std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(model);
        EXPECT_EQ(Color16::toColorModel(c, model), Color16::toColorModel(c, CM_RGB));
        const ComponentVector v(0.25, 0.5, 0.75, 0.1);
        EXPECT_EQ(Color16::fromColorModel(v, model), Color16::fromColorModel(v, CM_RGB));
        // Truncation again: 0.25, 0.5 and 0.75 of 65535 are 16383.75, 32767.5 and 49151.25, which
        // give 16383, 32767 and 49151.
        EXPECT_TRUE(channelsEqual(Color16::fromColorModel(v, model), 16383, 32767, 49151, 65535));
    }
}

// Values worked out from the formulas, independently of this code.
TEST(ColorModels, HandComputedComponents)
{
    struct Case {
        int model;
        Color16 color;
        double c1, c2, c3, c4;
    };
    // Green 32768 is just over half of 65535, so the hue is 60 × 32768 / 65535 = 30.000457..., not
    // exactly 30.
    const Color16 orange(65535, 32768, 0, 65535);
    // Each channel is an exact fifth of 65535 (13107 = 65535 / 5), so the steel's HSL and HSV hue
    // comes out as exactly 210.
    const Color16 steel(13107, 26214, 39321, 65535);
    const Case cases[] = {
        {CM_XYZ, orange, 0.017945947250979477, 0.01730876149643476, 0.0023957630479168627, 0},
        {CM_HSL, orange, 30.000457770656908, 100.0, 0.19607843137254902, 0},
        {CM_LAB, orange, 0.15634865789637686, 0.06122015211507126, 0.23529903060533486, 0},
        {CM_LCH, orange, 0.15634865789637686, 0.24313276379131377, 75.41611253646347, 0},
        {CM_LUV, orange, 0.1563494015320546, 0.110247685874598, 0.15997711300887116, 0},
        {CM_YXY, orange, 0.01730876149643476, 0.4766460125263262, 0.4597223001752971, 0},
        {CM_CMY, orange, 0.996078431372549, 0.9980391857666238, 1.0, 0},
        {CM_CMYK, orange, 0.0, 0.499992370489057, 1.0, 0.996078431372549},
        {CM_HSV, orange, 30.000457770656908, 1.0, 0.00392156862745098, 0},
        {CM_HSB, orange, 30.000457770656908, 1.0, 0.00392156862745098, 0},
        {CM_HUNTERLAB, orange, 1.3156276637572941, 0.13249821908268403, 0.8129720460459666, 0},
        {CM_XYZ, steel, 0.010131251745280156, 0.01128818248042251, 0.018871062951496386, 0},
        {CM_HSL, steel, 210.0, 50.0, 0.1568627450980392, 0},
        {CM_LAB, steel, 0.10196524929105877, -0.024489354172041455, -0.09411871010269746, 0},
        {CM_LCH, steel, 0.10196524929105877, 0.09725255811113294, 255.4152413033979, 0},
        {CM_LUV, steel, 0.10196573426482393, -0.034693154453027564, -0.050340943006301805, 0},
        {CM_YXY, steel, 0.01128818248042251, 0.25145511857852104, 0.2801698482591733, 0},
        {CM_CMY, steel, 0.9992156862745099, 0.9984313725490196, 0.9976470588235294, 0},
        {CM_CMYK, steel, 0.6666666666666824, 0.3333333333333176, 0.0, 0.9976470588235294},
        {CM_HSV, steel, 210.0, 0.6666666666666666, 0.002352941176470588, 0},
        {CM_HUNTERLAB, steel, 1.0624585865069052, -0.15718588909003633, -0.30936975138513656, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(colorModels[c.model].name) + " of (" + std::to_string(c.color.r)
            + ", " + std::to_string(c.color.g) + ", " + std::to_string(c.color.b) + ")");
        const ComponentVector v = Color16::toColorModel(c.color, c.model);
        const double expected[4] = {c.c1, c.c2, c.c3, c.c4};
        // The tolerance is an absolute 1e-9 for components up to 1 in size and relative above
        // that. This holds both small Lab values and hues in the hundreds to about nine digits.
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(v[k], expected[k], 1e-9 * std::max(1.0, std::fabs(expected[k])))
                << "component " << k + 1;
    }
}

TEST(ColorModels, HandComputedColors)
{
    struct Case {
        int model;
        ComponentVector v;
        unsigned r, g, b;
    };
    // Only the CMYK row sets a fourth component, its black; the other rows pass 0.
    const Case cases[] = {
        {CM_HSV, {200, 0.5, 0.002, 0}, 16711, 27852, 33422},
        {CM_HSB, {200, 0.5, 0.002, 0}, 16711, 27852, 33422},
        {CM_HSL, {200, 50, 0.2, 0}, 16711, 38993, 50134},
        {CM_HSL, {0, 0, 0.3, 0}, 50134, 50134, 50134},
        {CM_LAB, {0.2, 0.1, -0.1, 0}, 57359, 43324, 64057},
        {CM_LCH, {0.2, 0.15, 300, 0}, 50839, 44788, 65535},
        {CM_LUV, {0.2, 0.05, -0.05, 0}, 63586, 41909, 59723},
        {CM_YXY, {0.02, 0.3, 0.35, 0}, 32035, 46929, 38902},
        {CM_CMY, {0.999, 0.998, 0.9995, 0}, 16711, 33422, 8355},
        {CM_CMYK, {0.2, 0.5, 0.9, 0.997}, 40107, 25067, 5013},
        {CM_HUNTERLAB, {1.2, 0.1, -0.2, 0}, 33029, 29264, 43481},
        // Out of gamut: blue above 1 (1.049..) and red above 1 (1.211..) stop
        // at 65535 instead of running past it.
        {CM_XYZ, {0.02, 0.015, 0.01, 0}, 65535, 19799, 18621},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(colorModels[c.model].name);
        EXPECT_TRUE(channelsEqual(Color16::fromColorModel(c.v, c.model), c.r, c.g, c.b, 65535));
    }
}

TEST(ColorModels, ChannelsStayWithinSixteenBits)
{
    // Far outside the gamut: Lab L 100 is 255 times white on this scale, a
    // large a drives green below 0; components that are not numbers give 0.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        int model;
        ComponentVector v;
        unsigned r, g, b;
    };
    // -1e-9, -0.0 and 1e-300 must all give 0, and 2e30 must stop at 65535. This checks clamping
    // just around zero and far beyond the top.
    const Case cases[] = {
        {"Lab L 100", CM_LAB, {100, 0, 0, 0}, 65535, 65535, 65535},
        {"Lab strong a", CM_LAB, {0.1, 5, 0, 0}, 65535, 0, 38566},
        {"RGB above 1 and below 0", CM_RGB, {1.5, -0.2, 2e30, 0}, 65535, 0, 65535},
        {"RGB just below 0", CM_RGB, {-1e-9, 1e-300, -0.0, 0}, 0, 0, 0},
        {"RGB not numbers", CM_RGB, {nan, inf, -inf, 0}, 0, 0, 0},
        {"HunterLab large", CM_HUNTERLAB, {50, -80, 80, 0}, 0, 65535, 0},
        {"Yxy y2 = 0", CM_YXY, {0.5, 0.3, 0, 0}, 0, 0, 0},
        {"Luv black", CM_LUV, {0, 0, 0, 0}, 0, 0, 0},
        {"component dialog: Lab all 1", CM_LAB, {1, 1, 1, 1}, 65535, 65535, 65535},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(channelsEqual(Color16::fromColorModel(c.v, c.model), c.r, c.g, c.b, 65535));
    }
}

// Every model gives every colour back within one unit, where the model keeps
// the colour apart at all: HSV, HSB and CMYK drop the hue of colours whose
// largest channel is at most 16711, and Luv drops u and v of very dark
// colours (x + 15y + 3z at most 0.001), which then come back black.
TEST(ColorModels, RoundTripOfRandomColors)
{
    // A fixed seed makes every run draw the same colours, so a failure can be reproduced.
    std::mt19937 rng(20261214);
    std::uniform_int_distribution<unsigned> channel(0, 65535);
    for (int model = 0; model < 12; ++model) {
        SCOPED_TRACE(colorModels[model].name);
        int failures = 0;
        // Stops a model after five failures so one failing model cannot flood the log; the loop
        // over the models goes on.
        for (int i = 0; i < 4000 && failures < 5; ++i) {
            // Mix in greys and colours with small channels.
            unsigned r = channel(rng), g = channel(rng), b = channel(rng);
            // Every eighth draw from the second on is a grey. Every eighth draw from the third on
            // is shifted down to small channels (r at most 255, g at most 1023, b at most 63), so
            // thresholds and dark colours are reached.
            if (i % 8 == 1)
                g = b = r;
            if (i % 8 == 2) {
                r >>= 8;
                g >>= 6;
                b >>= 10;
            }
            const unsigned largest = std::max({r, g, b});
            if ((model == CM_HSV || model == CM_HSB || model == CM_CMYK) && largest <= 16711)
                continue;
            // Alpha is drawn at random too, yet the result must still be opaque.
            const Color16 c(r, g, b, channel(rng));
            const ComponentVector xyz = Color16::toColorModel(c, CM_XYZ);
            // The Luv skip is decided on the XYZ components of the colour, with the 0.001 bound
            // that VeryDarkColorsComeBackBlackFromLuv probes.
            if (model == CM_LUV && xyz.c1 + 15 * xyz.c2 + 3 * xyz.c3 <= 0.001)
                continue;
            const Color16 back = Color16::fromColorModel(Color16::toColorModel(c, model), model);
            // Subtracts the smaller value from the larger so the unsigned difference cannot wrap
            // around.
            auto near = [](unsigned x, unsigned y) { return (x > y ? x - y : y - x) <= 1; };
            if (!near(back.r, r) || !near(back.g, g) || !near(back.b, b) || back.a != 65535) {
                ++failures;
                ADD_FAILURE() << "(" << r << ", " << g << ", " << b << ") came back as (" << back.r
                              << ", " << back.g << ", " << back.b << ", " << back.a << ")";
            }
        }
    }
}

TEST(ColorModels, SaturationThresholdColorsComeBackGray)
{
    std::mt19937 rng(7);
    // Channels run up to 16711 inclusive, so every colour drawn lies at or below the threshold.
    std::uniform_int_distribution<unsigned> channel(0, 16711);
    for (int model : {CM_HSV, CM_HSB, CM_CMYK}) {
        SCOPED_TRACE(colorModels[model].name);
        for (int i = 0; i < 200; ++i) {
            const Color16 c(channel(rng), channel(rng), channel(rng), 65535);
            const unsigned largest = std::max({c.r, c.g, c.b});
            const Color16 back = Color16::fromColorModel(Color16::toColorModel(c, model), model);
            EXPECT_EQ(back.r, back.g);
            EXPECT_EQ(back.g, back.b);
            // In unsigned arithmetic a grey above the largest channel would wrap to a huge value
            // and fail. So this also requires back.r to be at most the largest channel.
            EXPECT_LE(largest - back.r, 1u);
        }
    }
}

TEST(ColorModels, VeryDarkColorsComeBackBlackFromLuv)
{
    // 3.66 r + 11.44 g + 4.11 b up to about 2159 lies below the threshold.
    for (const Color16& c :
        {Color16(251, 5, 35, 65535), Color16(0, 188, 0, 65535), Color16(100, 100, 100, 65535)}) {
        // L stays above 0, so these colours are not black in Luv; they turn black only on the way
        // back.
        const ComponentVector luv = Color16::toColorModel(c, CM_LUV);
        EXPECT_GT(luv.c1, 0.0);
        EXPECT_TRUE(channelsEqual(Color16::fromColorModel(luv, CM_LUV), 0, 0, 0, 65535));
    }
    // By the formula above, green 188 gives 11.44 × 188 ≈ 2150.7, under 2159, while 190 gives
    // about 2173.6, over it. So 190 keeps its colour.
    const Color16 brighter(0, 190, 0, 65535);
    EXPECT_TRUE(
        channelsEqual(Color16::fromColorModel(Color16::toColorModel(brighter, CM_LUV), CM_LUV), 0,
            190, 0, 65535));
}

TEST(ColorModels, LchHueStaysBelow360)
{
    std::mt19937 rng(99);
    std::uniform_int_distribution<unsigned> channel(0, 65535);
    for (int i = 0; i < 20000; ++i) {
        const Color16 c(channel(rng), channel(rng), channel(rng), 65535);
        const double h = Color16::toColorModel(c, CM_LCH).c3;
        ASSERT_GE(h, 0.0);
        ASSERT_LT(h, 360.0);
    }
    // All 65536 grey levels are tried one by one: greys have no hue of their own, and their
    // computed hue must still stay at 0 or above and below 360.
    for (unsigned v = 0; v <= 65535; v += 1) {
        const double h = Color16::toColorModel(Color16(v, v, v, 65535), CM_LCH).c3;
        ASSERT_GE(h, 0.0);
        ASSERT_LT(h, 360.0);
    }
}

TEST(ColorModels, ComponentVectorInterpolates)
{
    const ComponentVector a(0, 10, -4, 1), b(1, 20, 4, 0);
    EXPECT_EQ(ComponentVector::interpolate(a, b, 0), a);
    EXPECT_EQ(ComponentVector::interpolate(a, b, 1), b);
    // At t = 0.25 each component moves a quarter of the way: 10 + 2.5 = 12.5, -4 + 2 = -2, 1 -
    // 0.25 = 0.75.
    expectComponents(ComponentVector::interpolate(a, b, 0.25), 0.25, 12.5, -2, 0.75, 1e-15);
    // Not clamped.
    expectComponents(ComponentVector::interpolate(a, b, 2), 2, 30, 12, -1, 1e-15);

    // A default vector is all zeros, and index 3 writes the fourth component c4.
    ComponentVector v;
    expectComponents(v, 0, 0, 0, 0, 0);
    v[3] = 7;
    EXPECT_EQ(v.c4, 7);
}

TEST(ColorModels, PaletteWideConversions)
{
    Palette<unsigned int> palette;
    palette.colors.push_back(white);
    palette.colors.push_back(Color16(65535, 32768, 0, 100));
    palette.colors.push_back(black);
    // A hint is set so that the empty hints of the result show hints are not carried through the
    // component list.
    palette.setHint(Palette<unsigned int>::HINT_NAME, "sunset");

    for (int model = 0; model < 12; ++model) {
        SCOPED_TRACE(colorModels[model].name);
        const std::vector<ComponentVector> list = paletteToColorModel(palette, model);
        ASSERT_EQ(list.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(list[i], Color16::toColorModel(palette.colors[i], model));

        const Palette<unsigned int> back = paletteFromColorModel(list, model);
        ASSERT_EQ(back.colors.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(back.colors[i], Color16::fromColorModel(list[i], model));
        EXPECT_TRUE(back.hints.empty());
    }
    // An empty palette gives an empty list, and an empty list gives an empty palette without
    // hints.
    EXPECT_TRUE(paletteToColorModel(Palette<unsigned int>(), CM_LAB).empty());
    const Palette<unsigned int> empty = paletteFromColorModel({}, CM_LAB);
    EXPECT_TRUE(empty.colors.empty());
    EXPECT_TRUE(empty.hints.empty());
}

TEST(ColorModels, PerModelFunctionsMatchTheModelNumbers)
{
    typedef ComponentVector (*To)(const Color16&);
    typedef Color16 (*From)(const ComponentVector&);
    struct Row {
        int model;
        To to;
        From from;
    };
    // Each named per-model function must give exactly what the dispatch on the model number gives,
    // with no tolerance.
    const Row rows[] = {
        {CM_RGB, rgbaToDoubles, rgbaFromRgb01},
        {CM_CMY, rgbaToCmy, rgbaFromCmy},
        {CM_CMYK, rgbaToCmyk, rgbaFromCmyk},
        {CM_HSB, rgbaToHsb, rgbaFromHsb},
        {CM_HSL, rgbaToHsl, rgbaFromHsl},
        {CM_HSV, rgbaToHsv, rgbaFromHsv},
        {CM_HUNTERLAB, rgbaToHunterLab, rgbaFromHunterLab},
        {CM_LAB, rgbaToLab, rgbaFromLab},
        {CM_LCH, rgbaToLch, rgbaFromLch},
        {CM_LUV, rgbaToLuv, rgbaFromLuv},
        {CM_XYZ, rgbaToXyz, rgbaFromXyz},
        {CM_YXY, rgbaToYxy, rgbaFromYxy},
    };
    // A translucent colour with uneven channels, so a changed alpha or swapped channels would
    // alter the result.
    const Color16 c(40000, 1234, 30000, 9);
    for (const Row& row : rows) {
        SCOPED_TRACE(colorModels[row.model].name);
        const ComponentVector v = row.to(c);
        EXPECT_EQ(v, Color16::toColorModel(c, row.model));
        EXPECT_EQ(row.from(v), Color16::fromColorModel(v, row.model));
    }
}

TEST(HueColors, HsbaAndHsla)
{
    const HSBAColor<double> hsb(white);
    EXPECT_EQ(hsb.h, 0);
    EXPECT_EQ(hsb.s, 0);
    EXPECT_DOUBLE_EQ(hsb.b, 1.0 / 255);
    // Alpha 65535 becomes 1 on the 0..1 scale, and toRGBA restores white exactly.
    EXPECT_EQ(hsb.a, 1);
    EXPECT_EQ(hsb.toRGBA(), white);

    const HSLAColor<double> hsl(white);
    EXPECT_EQ(hsl.h, 0);
    EXPECT_EQ(hsl.s, 0);
    EXPECT_DOUBLE_EQ(hsl.l, 100.0 / 255);
    EXPECT_EQ(hsl.a, 1);
    EXPECT_EQ(hsl.toRGBA(), white);

    // Alpha travels along (unlike the model conversions).
    const Color16 c(65535, 32768, 0, 32768);
    const HSBAColor<double> hsbc(c);
    EXPECT_NEAR(hsbc.h, 30.000457770656908, 1e-9);
    EXPECT_DOUBLE_EQ(hsbc.a, 32768 / 65535.0);
    EXPECT_EQ(hsbc.toRGBA().a, 32768u);
    const HSLAColor<double> hslc(c);
    EXPECT_NEAR(hslc.s, 100.0, 1e-9);
    EXPECT_NEAR(hslc.l, 0.19607843137254902, 1e-12);
    const Color16 back = hslc.toRGBA();
    EXPECT_EQ(back.a, 32768u);
    // The round trip through HSL may move red and green by one unit, but blue and alpha come back
    // exact.
    EXPECT_LE(65535 - back.r, 1u);
    EXPECT_LE(std::max(back.g, 32768u) - std::min(back.g, 32768u), 1u);
    EXPECT_EQ(back.b, 0u);

    // Hue 120 at full saturation and brightness 1/255, the top of this scale, makes pure green.
    const HSBAColor<double> made(120, 1, 1.0 / 255, 1);
    EXPECT_TRUE(channelsEqual(made.toRGBA(), 0, 65535, 0, 65535));
}

} // namespace
