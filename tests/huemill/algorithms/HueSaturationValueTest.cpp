/*
 * Tests hueSaturationValue on one-entry palettes, covering a hue shift in degrees, saturation and
 * value offsets, and colorize. In every table row the result is fully opaque. Saturation -100
 * gives a gray at the colour's largest channel, and value -100 gives black. With colorize the hue
 * becomes the shift itself, modulo 360: pure red colorized by -180 and pure green colorized by 180
 * both come out cyan.
 */
#include "huemill/algorithms/HueSaturationValue.h"

#include <gtest/gtest.h>

#include "support/PaletteBuilders.h"

using hmtest::paletteOf;

TEST(HueSaturationValueTest, ShiftAndColorizeTable)
{
    struct Row {
        Color16 in;
        int hue, saturation, value;
        bool colorize;
        Color16 out;
    } rows[] = {
        {{65535, 0, 0, 1234}, 120, 0, 0, false, {0, 65535, 0, 65535}},
        {{65535, 0, 0, 1234}, -60, 0, 0, false, {65535, 0, 65535, 65535}},
        {{65535, 0, 0, 1234}, -180, 0, 0, true, {0, 65535, 65535, 65535}},
        {{0, 65535, 0, 0}, 180, 0, 0, true, {0, 65535, 65535, 65535}},
        {{65535, 32768, 0, 65535}, 0, -100, 0, false, {65535, 65535, 65535, 65535}},
        {{40000, 20000, 10000, 9}, 0, -100, 0, false, {40000, 40000, 40000, 65535}},
        {{40000, 20000, 10000, 9}, 33, 20, -100, false, {0, 0, 0, 65535}},
        {{40000, 20000, 10000, 9}, 33, 20, -100, true, {0, 0, 0, 65535}},
        {{12345, 23456, 34567, 7}, 0, 0, 0, false, {12345, 23456, 34567, 65535}},
    };
    for (const Row& row : rows) {
        const Palette<unsigned int> out = hueSaturationValue(
            paletteOf({row.in}), row.hue, row.saturation, row.value, row.colorize, {});
        ASSERT_EQ(out.colors.size(), 1u);
        EXPECT_EQ(out.colors[0], row.out) << "hue " << row.hue << " colorize " << row.colorize;
    }
}

TEST(HueSaturationValueTest, HueWrapsByWholeTurns)
{
    // Hue 200 (fully saturated), shifted by 180, is hue 20.
    const Color16 hue200(0, 43690, 65535, 65535);
    // First confirms that the starting colour really has hue 200, so the wrap check below means
    // something.
    ASSERT_NEAR(HSVAColor<double>(hue200).h, 200.0, 0.01);
    const Color16 shifted = hueSaturationValue(paletteOf({hue200}), 180, 0, 0, false, {}).colors[0];
    EXPECT_NEAR(HSVAColor<double>(shifted).h, 20.0, 0.01);
    EXPECT_EQ(shifted.r, 65535u);
    EXPECT_EQ(shifted.b, 0u);
}

TEST(HueSaturationValueTest, SelectionLimitsTheChange)
{
    Palette<unsigned int> source;
    for (int i = 0; i < 3; ++i)
        source.colors.emplace_back(65535, 0, 0, 1000);
    source.setHint(Palette<unsigned int>::HINT_COMMENT, "c");
    // Only entries 0 and 2 turn green. Entry 1 keeps its alpha of 1000 because it is copied
    // unchanged.
    const Palette<unsigned int> out = hueSaturationValue(source, 120, 0, 0, false, {0, 2});
    EXPECT_EQ(out.colors[0], Color16(0, 65535, 0, 65535));
    EXPECT_EQ(out.colors[1], source.colors[1]);
    EXPECT_EQ(out.colors[2], Color16(0, 65535, 0, 65535));
    EXPECT_TRUE(out.hints.empty());
    EXPECT_TRUE(hueSaturationValue(Palette<unsigned int>(), 1, 1, 1, true, {}).colors.empty());
}
