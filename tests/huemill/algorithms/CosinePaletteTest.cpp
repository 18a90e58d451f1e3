/*
 * Tests cosinePalette, which gives each of red, green and blue its own cosine curve with
 * parameters a, b, c and d. The expected entries fit the well-known form a + b * cos(2π(c * t +
 * d)), scaled by 65535, truncated and clamped, with alpha 65535. t is i / 256 unless keepAspect is
 * set, in which case it is i / size. For example, entry 64 of preset 4 gets red 0.5 + 0.5 * cos(π
 * / 2), which gives 32767.
 */
#include "huemill/algorithms/CosinePalette.h"

#include <gtest/gtest.h>

namespace {

// The same curve on all three channels, so every entry is a gray.
CosinePaletteParams sameCurve(double a, double b, double c, double d, int size, bool keep)
{
    CosinePaletteParams p;
    p.channels.fill(CosineChannel {a, b, c, d});
    p.size = size;
    p.keepAspect = keep;
    return p;
}

// Built-in presets 1 and 4 (red, green, blue; a b c d each).
CosinePaletteParams preset1(int size, bool keep)
{
    // Each inner brace is one channel's a, b, c, d, in the order red, green, blue.
    CosinePaletteParams p;
    p.channels = {{{0.2, 1.1, 1.5, 0.4}, {0.5, 0.4, 1.6, 0.55}, {-0.2, 0.6, 0.6, -0.95}}};
    p.size = size;
    p.keepAspect = keep;
    return p;
}

CosinePaletteParams preset4(int size, bool keep)
{
    CosinePaletteParams p;
    p.channels = {{{0.5, 0.5, 1, 0}, {0.5, 0.5, 1, 0.33}, {0.5, 0.5, 1, 0.67}}};
    p.size = size;
    p.keepAspect = keep;
    return p;
}

} // namespace

TEST(CosinePaletteTest, OnePeriodFromWhiteToBlack)
{
    const Color16 white(65535, 65535, 65535, 65535), black(0, 0, 0, 65535);
    Palette<unsigned int> two = cosinePalette(sameCurve(0.5, 0.5, 1, 0, 2, true));
    ASSERT_EQ(two.colors.size(), 2u);
    EXPECT_EQ(two.colors[0], white);
    EXPECT_EQ(two.colors[1], black);
    EXPECT_TRUE(two.hints.empty());
    for (bool keep : {false, true}) {
        Palette<unsigned int> one = cosinePalette(sameCurve(0.5, 0.5, 1, 0, 1, keep));
        ASSERT_EQ(one.colors.size(), 1u);
        EXPECT_EQ(one.colors[0], white);
    }
}

TEST(CosinePaletteTest, PresetEntriesAtSize256)
{
    const Palette<unsigned int> p = cosinePalette(preset4(256, false));
    ASSERT_EQ(p.colors.size(), 256u);
    struct Row {
        int index;
        Color16 expected;
    } rows[] = {
        {0, {65535, 16981, 16981, 65535}},
        {64, {32767, 4053, 61481, 65535}},
        {128, {0, 48553, 48553, 65535}},
        {255, {65525, 17691, 16281, 65535}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(p.colors[row.index], row.expected) << "entry " << row.index;
    EXPECT_EQ(cosinePalette(preset1(256, false)).colors[0], Color16(0, 7836, 24289, 65535));
}

TEST(CosinePaletteTest, KeepAspectDecidesTheStepOfTheCurve)
{
    const Palette<unsigned int> p256 = cosinePalette(preset4(256, false));
    const Palette<unsigned int> p512 = cosinePalette(preset4(512, false));
    ASSERT_EQ(p512.colors.size(), 512u);
    // Without "keep aspect" the step is 1/256 whatever the size.
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(p512.colors[i], p256.colors[i]) << i;
    // With it a palette of 512 spans the same period as one of 256.
    const Palette<unsigned int> k512 = cosinePalette(preset4(512, true));
    // Both entries sit at t = 0.5, half the period, because 256 / 512 equals 128 / 256.
    EXPECT_EQ(k512.colors[256], p256.colors[128]);
    EXPECT_EQ(cosinePalette(preset4(256, true)).colors, p256.colors);
}

TEST(CosinePaletteTest, ChannelsSaturateAtBothEnds)
{
    // a + b > 1 saturates where the cosine is 1; a - b < 0 is 0 where it is -1.
    CosinePaletteParams p = sameCurve(2, 2, 1, 0, 2, true);
    // Green's curve is -2 + 2 * cos(...), so it reaches at most 0: at t = 0 and t = 0.5 it gives
    // -4 and 0, both of which end up as 0. Red and blue go from 4, clamped to 65535, down to 0.
    p.channels[1] = {-2, 2, 1, 0.5};
    const Palette<unsigned int> out = cosinePalette(p);
    EXPECT_EQ(out.colors[0], Color16(65535, 0, 65535, 65535));
    EXPECT_EQ(out.colors[1], Color16(0, 0, 0, 65535));
}

TEST(CosinePaletteTest, NoEntriesBelowSizeOne)
{
    // A size of 0 or less produces no entries, whatever keepAspect says.
    EXPECT_TRUE(cosinePalette(preset4(0, false)).colors.empty());
    EXPECT_TRUE(cosinePalette(preset4(-5, true)).colors.empty());
}
