/*
 * Checks the tint functions against hand-computed 16-bit colours. The one-colour tint blends every
 * selected entry toward a single 24-bit colour by an opacity percentage, and the gradient tint
 * blends each entry in an index range toward a colour and opacity interpolated along that range.
 * The helpers build a grey ramp whose values are easy to trace, and a red-to-blue gradient that
 * individual tests then adjust. An empty selection tints every entry, while a non-empty one
 * restricts the tint to the listed indices. In every case tested, the output palette carries no
 * hints.
 */
#include "huemill/algorithms/Tint.h"

#include <gtest/gtest.h>

#include "support/PaletteBuilders.h"
#include "utils/color/ColorModel.h"

namespace {

using hmtest::paletteOf;
using hmtest::rgb24;

// Entry i holds i << 8 in each channel at full alpha, so a ramp of 256 runs from 0 to 65280 in
// steps of 256.
Palette<unsigned int> grayRamp(int n)
{
    Palette<unsigned int> p;
    for (int i = 0; i < n; ++i)
        p.colors.emplace_back(i << 8, i << 8, i << 8, 65535);
    return p;
}

// Full opacity at both ends in the RGB model, so an entry's result is the interpolated colour
// alone and its grey is replaced completely.
GradientTintParams redToBlue(int begin, int end)
{
    GradientTintParams g;
    g.beginColor = rgb24(0xff0000);
    g.endColor = rgb24(0x0000ff);
    g.beginOpacity = 100;
    g.endOpacity = 100;
    g.model = CM_RGB;
    g.beginIndex = begin;
    g.endIndex = end;
    return g;
}

} // namespace

TEST(TintTest, OneColorTable)
{
    // rgb24 scales each byte by 256, so 0xff becomes 65280. At 25 % over black, 0xac gives 172 <<
    // 8 = 44032 and 44032 × 0.25 = 11008. At 50 % over transparent black, 65280 halves to 32640
    // and the alpha 65535 truncates to 32767.
    struct Row {
        Color16 in;
        unsigned int tint;
        int opacity;
        Color16 out;
    } rows[] = {
        {{1234, 5678, 9012, 3456}, 0xffffff, 0, {1234, 5678, 9012, 3456}},
        {{1234, 5678, 9012, 3456}, 0xffffff, 100, {65280, 65280, 65280, 65535}},
        {{0, 0, 0, 0}, 0xffffff, 50, {32640, 32640, 32640, 32767}},
        {{0, 0, 0, 65535}, 0xacf9ff, 25, {11008, 15936, 16320, 65535}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(tint(paletteOf({row.in}), rgb24(row.tint), row.opacity, {}).colors[0], row.out)
            << std::hex << row.tint << std::dec << " at " << row.opacity;
}

TEST(TintTest, SelectionLimitsTheTint)
{
    // The name hint is set so the test can show that tint does not carry hints over to its result.
    Palette<unsigned int> source = grayRamp(3);
    source.setHint(Palette<unsigned int>::HINT_NAME, "n");
    // The selection {2} limits the tint to entry 2. Entries 0 and 1 must come back unchanged.
    const Palette<unsigned int> out = tint(source, rgb24(0xffffff), 100, {2});
    EXPECT_EQ(out.colors[0], source.colors[0]);
    EXPECT_EQ(out.colors[1], source.colors[1]);
    EXPECT_EQ(out.colors[2], Color16(65280, 65280, 65280, 65535));
    EXPECT_TRUE(out.hints.empty());
    // An empty palette gives an empty palette rather than failing.
    EXPECT_TRUE(tint(Palette<unsigned int>(), rgb24(0), 50, {}).colors.empty());
}

TEST(GradientTintTest, RgbGradientOverTheWholePalette)
{
    const Palette<unsigned int> out = gradientTint(grayRamp(256), redToBlue(0, 255), {});
    ASSERT_EQ(out.colors.size(), 256u);
    // The position is (index - beginIndex) / (endIndex - beginIndex), so entry 51 of 0..255 gives
    // 51 / 255 = 0.2.
    EXPECT_DOUBLE_EQ(gradientTintPosition(redToBlue(0, 255), 51), 0.2);
    EXPECT_EQ(out.colors[0], Color16(65280, 0, 0, 65535));
    // At x = 0.2, red is 65280 × 0.8 = 52224 and blue is 65280 × 0.2 = 13056.
    EXPECT_EQ(out.colors[51], Color16(52224, 0, 13056, 65535));
    EXPECT_EQ(out.colors[255], Color16(0, 0, 65280, 65535));
    EXPECT_TRUE(out.hints.empty());
}

TEST(GradientTintTest, EndOnePastTheLastEntryStopsShortOfTheEndColor)
{
    const Palette<unsigned int> out = gradientTint(grayRamp(256), redToBlue(0, 256), {});
    // With the range 0..256, entry 255 sits at x = 255/256. Red is 65280 / 256 = 255 and blue is
    // 65280 × 255/256 = 65025.
    EXPECT_EQ(out.colors[255], Color16(255, 0, 65025, 65535));
}

TEST(GradientTintTest, OpacityRunsAlongTheRangeAndOutsideIsKept)
{
    // The range 2..6 of a ten-entry ramp leaves five entries outside it. The opacity rises from 0
    // at entry 2 to 100 at entry 6.
    GradientTintParams g = redToBlue(2, 6);
    g.beginOpacity = 0;
    g.endOpacity = 100;
    const Palette<unsigned int> source = grayRamp(10);
    const Palette<unsigned int> out = gradientTint(source, g, {});
    for (int i : {0, 1, 7, 8, 9})
        EXPECT_EQ(out.colors[i], source.colors[i]) << i;
    EXPECT_EQ(out.colors[2], source.colors[2]); // opacity 0
    EXPECT_EQ(out.colors[6], Color16(0, 0, 65280, 65535)); // the end colour, fully
    // Entry 4: x = 0.5, tint (32640, 0, 32640), opacity 0.5 over grey 4 << 8.
    EXPECT_EQ(out.colors[4], Color16(16832, 512, 16832, 65535));
    // Selection inside the range.
    const Palette<unsigned int> sel = gradientTint(source, g, {6});
    // With the selection {6}, entry 4 keeps its grey even though it lies inside the range.
    EXPECT_EQ(sel.colors[4], source.colors[4]);
    EXPECT_EQ(sel.colors[6], out.colors[6]);
}

TEST(GradientTintTest, OneEntryGetsTheBeginColorAtTheBeginOpacity)
{
    GradientTintParams g = redToBlue(0, 1);
    g.beginOpacity = 40;
    g.endOpacity = 90;
    const Palette<unsigned int> out = gradientTint(paletteOf({Color16(0, 0, 0, 65535)}), g, {});
    ASSERT_EQ(out.colors.size(), 1u);
    // With the range 0..1, the only entry is at x = 0. It gets the begin colour, blended at the
    // begin opacity of 40 %.
    EXPECT_EQ(out.colors[0], Color16::interpolate(Color16(0, 0, 0, 65535), rgb24(0xff0000), 0.4));
    // A range of one index tints it with the begin colour, without dividing by 0.
    EXPECT_EQ(gradientTint(paletteOf({Color16(0, 0, 0, 65535)}), redToBlue(0, 0), {}).colors[0],
        rgb24(0xff0000));
}

TEST(GradientTintTest, ModelOfTheInterpolationAndAGivenTintList)
{
    // In RGB the middle of red and blue is a dark purple; in HSV the hue
    // moves between the two hues instead, so the middle differs.
    GradientTintParams g = redToBlue(0, 2);
    // gradientTintColors produces one colour for each of the requested three, without any source
    // palette. The middle one sits at x = 0.5.
    const Color16 rgbMiddle = gradientTintColors(g, 3).colors[1];
    EXPECT_EQ(rgbMiddle, Color16(32640, 0, 32640, 65535));
    g.model = CM_HSV;
    const Palette<unsigned int> hsv = gradientTintColors(g, 3);
    EXPECT_NE(hsv.colors[1], rgbMiddle);
    EXPECT_EQ(hsv.colors[0].a, 65535u);
    // A model outside the table works as RGB.
    g.model = 12;
    EXPECT_EQ(gradientTintColors(g, 3).colors[1], rgbMiddle);

    // The tints may come from elsewhere (one per entry); a short list leaves
    // the entries beyond it unchanged.
    Palette<unsigned int> tints;
    tints.colors.push_back(rgb24(0x00ff00));
    const Palette<unsigned int> source = grayRamp(3);
    // The given tint list replaces the red-to-blue colours. Entry 0 gets green at the begin
    // opacity of 100.
    const Palette<unsigned int> out = gradientTint(source, redToBlue(0, 2), tints, {});
    EXPECT_EQ(out.colors[0], rgb24(0x00ff00));
    EXPECT_EQ(out.colors[1], source.colors[1]);
    EXPECT_EQ(out.colors[2], source.colors[2]);
}
