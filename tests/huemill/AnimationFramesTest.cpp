// The frames of the colour-cycling export, without an exporter.
#include "huemill/AnimationFrames.h"

#include <gtest/gtest.h>

namespace {

using AnimationFrames::cycledIndex;

TEST(AnimationFramesTest, IndexesCycleInsideTheRangeAndStayOutside)
{
    // s = 2, e = 5: frames 0, 1, 2 of indexes 2..5.
    const int expected[4][3] = {{2, 3, 4}, {3, 4, 5}, {4, 5, 3}, {5, 3, 4}};
    for (int w = 2; w <= 5; ++w)
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(cycledIndex(w, 2, 5, i), expected[w - 2][i]) << w << " " << i;
    for (int w : {0, 1, 6, 200, 255})
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(cycledIndex(w, 2, 5, i), w);
}

TEST(AnimationFramesTest, TheWrapPastTheLastIndexStaysInsideTheRange)
{
    // The modulo alone would give index 0 here, outside 250..255.
    EXPECT_EQ(cycledIndex(255, 250, 255, 1), 251);
    for (int s : {0, 3, 250}) {
        const int e = 255;
        for (int i = 0; i < e - s; ++i) {
            for (int w = s; w <= e; ++w) {
                const int v = cycledIndex(w, s, e, i);
                ASSERT_GE(v, s) << s << " " << w << " " << i;
                ASSERT_LE(v, e);
            }
        }
    }
    // The default 0..255 export is a plain rotation.
    for (int w = 0; w < 256; ++w)
        EXPECT_EQ(cycledIndex(w, 0, 255, 7), (w + 7) % 256);
}

TEST(AnimationFramesTest, AFrameRewritesOnlyTheRowBytesOfTheImage)
{
    QImage source(3, 2, QImage::Format_Indexed8);
    source.setColorCount(256);
    const uchar rows[2][3] = {{2, 5, 9}, {3, 4, 1}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            source.setPixel(x, y, rows[y][x]);
    QImage target = source.copy();
    AnimationFrames::writeIndexFrame(source, 2, 5, 2, target);
    EXPECT_EQ(target.pixelIndex(0, 0), 4);
    EXPECT_EQ(target.pixelIndex(1, 0), 4);
    EXPECT_EQ(target.pixelIndex(2, 0), 9);
    EXPECT_EQ(target.pixelIndex(0, 1), 5);
    EXPECT_EQ(target.pixelIndex(1, 1), 3);
    EXPECT_EQ(target.pixelIndex(2, 1), 1);
    EXPECT_EQ(source.pixelIndex(0, 0), 2);
}

TEST(AnimationFramesTest, MoviePalettesRotateTheRangeByOneMorePlacePerFrame)
{
    Palette<unsigned int> p;
    for (unsigned i = 0; i < 8; ++i)
        p.addColor(i, 0, 0, 65535);
    const unsigned expected[3][4] = {{3, 4, 5, 2}, {4, 5, 2, 3}, {5, 2, 3, 4}};
    for (int i = 0; i < 3; ++i) {
        const Palette<unsigned int> r = AnimationFrames::rotatedPalette(p, 2, 5, i);
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(r.colors[k].r, k >= 2 && k <= 5 ? expected[i][k - 2] : unsigned(k));
    }
    EXPECT_EQ(AnimationFrames::rotatedPalette(p, 5, 5, 0), p);
    EXPECT_EQ(AnimationFrames::rotatedPalette(p, 2, 8, 0), p);
}

} // namespace
