/*
 * Tests brightnessContrast and contrastFactor on one-entry gray palettes against a table of
 * brightness, contrast, input and expected output. The rows show the work is done on the high byte
 * of each 16-bit channel, returned shifted left by eight. So 0x1234 comes back as 0x1200, and full
 * scale is 65280. Alpha likewise keeps only its high byte. When a selection is given only those
 * entries change, and the source's hints are dropped either way.
 */
#include "huemill/algorithms/BrightnessContrast.h"

#include <gtest/gtest.h>

namespace {

Palette<unsigned int> graysOf(std::initializer_list<unsigned int> values)
{
    Palette<unsigned int> p;
    for (unsigned int v : values)
        p.colors.emplace_back(v, v, v, 65535);
    return p;
}

} // namespace

TEST(BrightnessContrastTest, ContrastFactorAtTheEndsOfTheRange)
{
    EXPECT_DOUBLE_EQ(contrastFactor(0), 1.0);
    EXPECT_DOUBLE_EQ(contrastFactor(-255), 0.0);
    // Contrast spans a factor from 0 at -255 up to 129.5 at +255, with 1 at zero.
    EXPECT_DOUBLE_EQ(contrastFactor(255), 129.5);
}

TEST(BrightnessContrastTest, ChannelTable)
{
    // A worked row: B 50 and C 0 on 0x4000 take the high byte 64, add 50 to get 114, and return
    // 114 << 8 = 29184.
    struct Row {
        int brightness, contrast;
        unsigned int in, out;
    } rows[] = {
        {0, 0, 0x1234, 0x1200}, // the low byte is lost
        {0, -255, 0x1234, 32768}, // factor 0: 128 + B
        {0, -255, 0xFFFF, 32768}, {100, -255, 0x0000, 228 << 8},
        {200, -255, 0x0000, 65280}, // 328 clamped
        {0, 255, 0x7F00, 0}, // t = -1.5 truncates to -1, clamped to 0
        {0, 255, 0x8000, 32768}, {0, 255, 0x81FF, 65280}, // 257.5 clamped to 255
        {255, 0, 0x0000, 65280}, {255, 0, 0x1234, 65280}, {-255, 0, 0xFFFF, 0},
        {50, 0, 0x4000, 29184}, {0, 100, 0x4000, 0}, {0, 100, 0xC000, 65280},
        {0, -100, 0x4000, 25344}, // t = 99.93, truncated
    };
    for (const Row& row : rows) {
        const Palette<unsigned int> out
            = brightnessContrast(graysOf({row.in}), row.brightness, row.contrast, {});
        ASSERT_EQ(out.colors.size(), 1u);
        EXPECT_EQ(out.colors[0], Color16(row.out, row.out, row.out, 65280))
            << "B " << row.brightness << " C " << row.contrast << " in " << row.in;
    }
}

TEST(BrightnessContrastTest, AlphaPassesThroughEightBits)
{
    Palette<unsigned int> p;
    p.colors.emplace_back(0, 0, 0, 0x12FF);
    p.colors.emplace_back(0, 0, 0, 0);
    const Palette<unsigned int> out = brightnessContrast(p, 255, 255, {});
    EXPECT_EQ(out.colors[0].a, 0x1200u);
    EXPECT_EQ(out.colors[1].a, 0u);
}

TEST(BrightnessContrastTest, SelectionLimitsTheChange)
{
    Palette<unsigned int> source = graysOf({0x1234, 0x1234, 0x1234});
    source.setHint(Palette<unsigned int>::HINT_NAME, "named");
    const Palette<unsigned int> some = brightnessContrast(source, 255, 0, {1});
    ASSERT_EQ(some.colors.size(), 3u);
    EXPECT_EQ(some.colors[0], source.colors[0]);
    EXPECT_EQ(some.colors[1], Color16(65280, 65280, 65280, 65280));
    EXPECT_EQ(some.colors[2], source.colors[2]);
    EXPECT_TRUE(some.hints.empty());

    const Palette<unsigned int> all = brightnessContrast(source, 255, 0, {});
    for (const Color16& c : all.colors)
        EXPECT_EQ(c, Color16(65280, 65280, 65280, 65280));
    // An empty palette gives an empty result rather than failing.
    EXPECT_TRUE(brightnessContrast(Palette<unsigned int>(), 10, 10, {}).colors.empty());
}
