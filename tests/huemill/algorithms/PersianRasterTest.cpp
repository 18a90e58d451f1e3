/*
 * Checks wrapIndex and persianRaster. Each source entry stores its own index in the red channel,
 * so rasterIndicesOf turns an output palette back into the source indices it picked, and the
 * tables compare those index lists. The source carries a name hint, which the preset test expects
 * the output to drop.
 */
#include "huemill/algorithms/PersianRaster.h"

#include <gtest/gtest.h>

namespace {

Color16 rasterEntry(int i) { return Color16(i, 0, 0, 65535); }

Palette<unsigned int> rasterSource(int n)
{
    Palette<unsigned int> p;
    for (int i = 0; i < n; ++i)
        p.colors.push_back(rasterEntry(i));
    p.setHint(Palette<unsigned int>::HINT_NAME, "source");
    return p;
}

std::vector<int> rasterIndicesOf(const Palette<unsigned int>& p)
{
    std::vector<int> out;
    for (const Color16& c : p.colors)
        out.push_back(static_cast<int>(c.r));
    return out;
}

PersianRasterParams raster(int h, int b, int q, int o, int n)
{
    PersianRasterParams p;
    p.finHeight = h;
    p.betweenIncrement = b;
    p.innerIncrement = q;
    p.offset = o;
    p.size = n;
    return p;
}

} // namespace

// Results stay in 0 to n-1 for positive n, negatives wrap (-11 over 10 gives 9), values near the
// int limits wrap too, and n of 0 gives 0.
TEST(PersianRasterTest, WrapIndex)
{
    EXPECT_EQ(wrapIndex(0, 5), 0);
    EXPECT_EQ(wrapIndex(5, 5), 0);
    EXPECT_EQ(wrapIndex(14, 5), 4);
    EXPECT_EQ(wrapIndex(-1, 5), 4);
    EXPECT_EQ(wrapIndex(-10, 5), 0);
    EXPECT_EQ(wrapIndex(-2147483647, 1), 0);
    EXPECT_EQ(wrapIndex(3, 0), 0);
    EXPECT_EQ(wrapIndex(-11, 10), 9);
    EXPECT_EQ(wrapIndex(2000000001, 10), 1);
    EXPECT_EQ(wrapIndex(-2000000001, 10), 9);
    EXPECT_EQ(wrapIndex(7, 0), 0);
}

// From the rows, a fin spans finHeight+1 entries; with inner increment 14 over five entries each
// step adds 14 mod 5 = 4, giving 0,4,3,2.
TEST(PersianRasterTest, FinTable)
{
    struct Row {
        int count;
        PersianRasterParams p;
        std::vector<int> out;
    } rows[] = {
        {10, raster(3, 0, 1, 0, 8), {0, 1, 2, 3, 0, 1, 2, 3}},
        {5, raster(2, 1, 0, 0, 9), {0, 0, 0, 1, 1, 1, 2, 2, 2}},
        {10, raster(1, 0, 0, -1, 2), {9, 9}},
        {5, raster(3, 0, 14, 0, 8), {0, 4, 3, 2, 0, 4, 3, 2}},
        {3, raster(1, -4, 2, 7, 5), {1, 0, 0, 2, 2}},
        {0, raster(3, 0, 1, 0, 8), {}},
        {4, raster(3, 0, 1, 0, 0), {}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(rasterIndicesOf(persianRaster(rasterSource(row.count), row.p)), row.out)
            << row.count;
}

// Fins here hold 17 entries, each starting 4 further on, so entry 255 = 15*17 opens fin 15 at
// index 60.
TEST(PersianRasterTest, FirstPresetOnAFullPalette)
{
    const Palette<unsigned int> out = persianRaster(rasterSource(256), raster(16, 4, 4, 0, 256));
    ASSERT_EQ(out.colors.size(), 256u);
    for (int i = 0; i <= 16; ++i)
        EXPECT_EQ(out.colors[i], rasterEntry(4 * i)) << i;
    EXPECT_EQ(out.colors[17], rasterEntry(4));
    EXPECT_EQ(out.colors[34], rasterEntry(8));
    EXPECT_EQ(out.colors[255], rasterEntry(60));
    EXPECT_TRUE(out.hints.empty());
}

TEST(PersianRasterTest, LongPaletteFromOneEntryIsQuick)
{
    // Fin starts run far outside the source; the reduction is one step each.
    const Palette<unsigned int> out
        = persianRaster(rasterSource(1), raster(1, 255, 255, -255, 65536));
    ASSERT_EQ(out.colors.size(), 65536u);
    EXPECT_EQ(out.colors.back(), rasterEntry(0));
}
