/*
 * Tests resizePalette and samplePositions, which cover growing a palette by an EXTEND_ method,
 * shrinking it by a REDUCE_ method, and filling gaps with a background colour. Source entries have
 * distinct reds, so expected() can name a result by source index, with bg standing for the
 * background. An unknown method number yields an empty palette. Resizing to the same size returns
 * the source unchanged, and hints survive only for appending the last entry or the background.
 */
#include "huemill/algorithms/PaletteResize.h"

#include <gtest/gtest.h>

#include "support/PaletteBuilders.h"

namespace {

using hmtest::redsOf;

// Source entries a, b, c ... as distinct colours; RESIZE_BG the background.
Color16 entry(int i) { return Color16(1000 * (i + 1), 0, 0, 65535); }
// The background has an alpha of 65280, so it can never equal any source entry, all of which are
// opaque.
const Color16 RESIZE_BG(0, 0, 65280, 65280);
// -1 is never a source index, so it is free to stand for the background.
const int bg = -1; // stands for RESIZE_BG in the expected index lists

Palette<unsigned int> resizeSource(int n)
{
    Palette<unsigned int> p;
    for (int i = 0; i < n; ++i)
        p.colors.push_back(entry(i));
    p.setHint(Palette<unsigned int>::HINT_NAME, "name");
    p.setHint(Palette<unsigned int>::HINT_FILE, "file");
    return p;
}

std::vector<Color16> expected(std::initializer_list<int> indices)
{
    std::vector<Color16> out;
    for (int i : indices)
        out.push_back(i == bg ? RESIZE_BG : entry(i));
    return out;
}

// Reds sit in the high byte, and alpha is 1234 so that the reset of alpha to 65535 by averaging
// can be seen.
Palette<unsigned int> redsOf8Bit(std::initializer_list<unsigned int> reds)
{
    Palette<unsigned int> p;
    for (unsigned int r : reds)
        p.colors.emplace_back(r << 8, 0, 0, 1234);
    return p;
}

} // namespace

TEST(PaletteResizeTest, SamplePositions)
{
    // Positions are spread evenly from 0 to count - 1 with a step of (count - 1) / (n - 1). For 5
    // and 4 that step is 4 / 3.
    EXPECT_EQ(samplePositions(5, 3), (std::vector<double> {0, 2, 4}));
    const std::vector<double> p = samplePositions(5, 4);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_DOUBLE_EQ(p[1], 4.0 / 3);
    EXPECT_EQ(p[3], 4.0);
    // The last position is exactly the last index, whatever the sizes.
    for (int count : {2, 3, 7, 100, 1000})
        for (int n : {2, 3, 9, 255, 256, 1023})
            EXPECT_EQ(samplePositions(count, n).back(), count - 1.0) << count << " " << n;
    // A single sample takes position 0, and zero samples give none.
    EXPECT_EQ(samplePositions(7, 1), (std::vector<double> {0}));
    EXPECT_TRUE(samplePositions(7, 0).empty());
}

TEST(PaletteResizeTest, MethodTable)
{
    // Reduce-nearest truncates positions rather than rounding them: 5 to 4 samples at 0, 4/3, 8/3
    // and 4, which give 0, 1, 2, 4. Prune-sides drops one entry in front and two at the back.
    // Prune-center keeps one entry in front and two at the back. An empty source gives all
    // background.
    struct Row {
        int count, size, extension, reduction;
        std::vector<Color16> out;
    } rows[] = {
        {2, 4, EXTEND_DUPLICATE, 0, expected({0, 0, 1, 1})},
        {2, 4, EXTEND_STRETCH_BACKGROUND, 0, expected({0, bg, bg, 1})},
        {3, 6, EXTEND_APPEND_LAST, 0, expected({0, 1, 2, 2, 2, 2})},
        {3, 6, EXTEND_PREPEND_FIRST, 0, expected({0, 0, 0, 0, 1, 2})},
        {3, 6, EXTEND_CENTER_FIRST_LAST, 0, expected({0, 0, 1, 2, 2, 2})},
        {3, 6, EXTEND_APPEND_BACKGROUND, 0, expected({0, 1, 2, bg, bg, bg})},
        {3, 6, EXTEND_PREPEND_BACKGROUND, 0, expected({bg, bg, bg, 0, 1, 2})},
        {3, 6, EXTEND_CENTER_BACKGROUND, 0, expected({bg, 0, 1, 2, bg, bg})},
        {3, 6, 9, 0, {}},
        {3, 6, -1, 0, {}},
        {5, 3, 0, REDUCE_NEAREST, expected({0, 2, 4})},
        {5, 4, 0, REDUCE_NEAREST, expected({0, 1, 2, 4})},
        {5, 1, 0, REDUCE_NEAREST, expected({0})},
        {7, 4, 0, REDUCE_PRUNE_BACK, expected({0, 1, 2, 3})},
        {7, 4, 0, REDUCE_PRUNE_FRONT, expected({3, 4, 5, 6})},
        {7, 4, 0, REDUCE_PRUNE_SIDES, expected({1, 2, 3, 4})},
        {7, 3, 0, REDUCE_PRUNE_CENTER, expected({0, 5, 6})},
        {7, 3, 0, 6, {}},
        {0, 3, EXTEND_INTERPOLATE, 0, expected({bg, bg, bg})},
        {0, 2, EXTEND_CENTER_FIRST_LAST, 0, expected({bg, bg})},
        {0, 2, EXTEND_PREPEND_BACKGROUND, 0, expected({bg, bg})},
    };
    for (const Row& row : rows) {
        const Palette<unsigned int> out = resizePalette(
            resizeSource(row.count), row.size, row.extension, row.reduction, RESIZE_BG);
        EXPECT_EQ(out.colors, row.out)
            << row.count << " to " << row.size << " by " << row.extension << "/" << row.reduction;
    }
}

TEST(PaletteResizeTest, StretchByInterpolation)
{
    Palette<unsigned int> bw;
    bw.colors.emplace_back(0, 0, 0, 65535);
    bw.colors.emplace_back(65535, 65535, 65535, 65535);
    // Two entries stretched to 5 land at 65535 * i / 4, truncated. For example, i = 1 gives
    // 16383.75, which becomes 16383.
    const Palette<unsigned int> out = resizePalette(bw, 5, EXTEND_INTERPOLATE, 0, RESIZE_BG);
    EXPECT_EQ(redsOf(out), (std::vector<unsigned int> {0, 16383, 32767, 49151, 65535}));
    for (const Color16& c : out.colors)
        EXPECT_EQ(c.a, 65535u);
    // Mixing two opaque entries can truncate 65534.99... to 65534 (at 1/9).
    EXPECT_EQ(resizePalette(bw, 10, EXTEND_INTERPOLATE, 0, RESIZE_BG).colors[1].a, 65534u);
}

TEST(PaletteResizeTest, AverageInEightBitSteps)
{
    // a b c d e to 3: a, (2a + b) / 3, (2c + d) / 3; e does not count.
    const Palette<unsigned int> five = redsOf8Bit({0, 30, 60, 90, 120});
    // Worked for size 3: the high bytes 0, 30, 60, 90, 120 give 0, then (2 * 0 + 30) / 3 = 10,
    // which is 2560, then (2 * 60 + 90) / 3 = 70, which is 17920.
    struct Row {
        int size;
        std::vector<unsigned int> reds;
    } rows[] = {
        {3, {0, 2560, 17920}},
        {4, {0, 0, 12800, 24320}},
        {1, {0}},
    };
    for (const Row& row : rows) {
        const Palette<unsigned int> out
            = resizePalette(five, row.size, 0, REDUCE_AVERAGE, RESIZE_BG);
        EXPECT_EQ(redsOf(out), row.reds) << row.size;
        for (const Color16& c : out.colors)
            EXPECT_EQ(c.a, 65535u);
    }
    // Channels are averaged separately and truncated.
    Palette<unsigned int> mixed;
    mixed.colors.emplace_back(0x1000, 0x2000, 0x3000, 0);
    mixed.colors.emplace_back(0x1100, 0x2100, 0x3100, 0);
    mixed.colors.emplace_back(0x2000, 0x2000, 0x2000, 0);
    // Red high bytes are 0x10, 0x11 and 0x20. (2 * 0x10 + 0x11) / 3 = 49 / 3 truncates back to
    // 0x10. Green gives 97 / 3 = 32 and blue gives 145 / 3 = 48, landing on 0x20 and 0x30.
    const Palette<unsigned int> two = resizePalette(mixed, 2, 0, REDUCE_AVERAGE, RESIZE_BG);
    // Entry 1 averages (2 * s0 + s1) / 3 in 8-bit values.
    EXPECT_EQ(two.colors[1], Color16(0x1000, 0x2000, 0x3000, 65535));
    const Palette<unsigned int> one = resizePalette(mixed, 1, 0, REDUCE_AVERAGE, RESIZE_BG);
    EXPECT_EQ(one.colors, std::vector<Color16> {Color16(0x1000, 0x2000, 0x3000, 65535)});
}

TEST(PaletteResizeTest, HintsOnlyWhereTheSourceIsCopied)
{
    const Palette<unsigned int> s = resizeSource(3);
    // With an unchanged size, neither method runs, and even the hints match the source.
    EXPECT_EQ(resizePalette(s, 3, 4, 4, RESIZE_BG), s);
    EXPECT_EQ(resizePalette(s, 5, EXTEND_APPEND_LAST, 0, RESIZE_BG).hints, s.hints);
    EXPECT_EQ(resizePalette(s, 5, EXTEND_APPEND_BACKGROUND, 0, RESIZE_BG).hints, s.hints);
    for (int method : {0, 1, 2, 4, 5, 7, 8})
        EXPECT_TRUE(resizePalette(s, 5, method, 0, RESIZE_BG).hints.empty()) << method;
    for (int method : {0, 1, 2, 3, 4, 5})
        EXPECT_TRUE(resizePalette(s, 2, 0, method, RESIZE_BG).hints.empty()) << method;
}
