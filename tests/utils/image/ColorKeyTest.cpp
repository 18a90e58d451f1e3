// The octree key shared by the image's colour listing and the quantisers.

#include <gtest/gtest.h>

#include <cstdint>

#include "utils/image/ColorKey.h"

TEST(ColorKey, EveryColorRoundTripsAndTheTopByteIsIgnored)
{
    for (std::uint32_t c = 0; c < (1u << 24); ++c) {
        const std::uint32_t key = ColorKey::fromColor(c | 0xAB000000u);
        ASSERT_LT(key, 1u << 24) << c;
        ASSERT_EQ(ColorKey::toColor(key), c) << c;
    }
}

TEST(ColorKey, BitsInterleaveRedGreenBlueFromTheTop)
{
    struct Case {
        std::uint32_t color, key;
    };
    const Case cases[] = {
        {0x000000u, 0x000000u},
        {0x800000u, 0x800000u}, // R7 is the top bit
        {0x008000u, 0x400000u}, // then G7
        {0x000080u, 0x200000u}, // then B7
        {0x000001u, 0x000001u}, // B0 is the lowest
        {0x010000u, 0x000004u},
        {0xFFFFFFu, 0xFFFFFFu},
        {0x0F0000u, 0x000924u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorKey::fromColor(c.color), c.key) << std::hex << c.color;
        EXPECT_EQ(ColorKey::toColor(c.key), c.color) << std::hex << c.key;
    }
}

TEST(ColorKey, CommonLevelsCountSharedOctreeLevels)
{
    EXPECT_EQ(ColorKey::commonLevels(0x123456u, 0x123456u), 8);
    EXPECT_EQ(ColorKey::commonLevels(0x000000u, 0x800000u), 0);
    EXPECT_EQ(ColorKey::commonLevels(0x000000u, 0x200000u), 0);
    EXPECT_EQ(ColorKey::commonLevels(0x000000u, 0x100000u), 1);
    EXPECT_EQ(ColorKey::commonLevels(0x000000u, 0x000001u), 7);
    EXPECT_EQ(ColorKey::commonLevels(0xFF000000u, 0x00000000u), 8); // only 24 bits count
}
