// The frames of the colour-cycling export, without an exporter.
#include "huemill/AnimationFrames.h"

#include <gtest/gtest.h>

#include <string>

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
    // The default 0..255 export wraps with the period of every other range,
    // 255: index 0 shows only in frame 0, as index s does in any range.
    for (int w = 0; w < 256; ++w)
        EXPECT_EQ(cycledIndex(w, 0, 255, 7), w + 7 <= 255 ? w + 7 : w + 7 - 255) << w;
}

// The cycle as the export promises it, written out step by step.
int cycleReference(int w, int s, int e, int i)
{
    if (w < s || w > e)
        return w;
    int v = w + i;
    while (v > e)
        v -= e - s;
    return v;
}

TEST(AnimationFramesTest, EveryRangeCyclesEachIndexByOnePerFrameWithPeriodEndMinusStart)
{
    // From frame 66 on, index 200 of 10..200 came back as 10 while the cycle
    // gives 76: an end above 128 put w + i beyond 255.
    EXPECT_EQ(cycledIndex(200, 10, 200, 66), 76);
    EXPECT_EQ(cycledIndex(129, 0, 129, 200), 71);

    const int edges[]
        = {0, 1, 2, 5, 10, 64, 100, 126, 127, 128, 129, 130, 190, 200, 250, 253, 254, 255};
    for (int s : edges) {
        for (int e : edges) {
            if (e <= s)
                continue;
            SCOPED_TRACE("s " + std::to_string(s) + ", e " + std::to_string(e));
            // Two whole periods, so that every index wraps at least twice.
            for (int i = 0; i <= 2 * (e - s); ++i) {
                for (int w = 0; w < 256; ++w) {
                    const int v = cycledIndex(w, s, e, i);
                    ASSERT_EQ(v, cycleReference(w, s, e, i)) << "w " << w << ", frame " << i;
                    if (i == 0 || w < s || w > e)
                        ASSERT_EQ(v, w) << "frame " << i;
                    else
                        ASSERT_EQ(v,
                            cycledIndex(w, s, e, i - 1) == e ? s + 1
                                                             : cycledIndex(w, s, e, i - 1) + 1);
                }
            }
        }
    }
    // A frame that holds every index once.
    QImage source(256, 1, QImage::Format_Indexed8);
    source.setColorCount(256);
    for (int x = 0; x < 256; ++x)
        source.setPixel(x, 0, uint(x));
    QImage target = source.copy();
    for (int i : {0, 1, 128, 254}) {
        AnimationFrames::writeIndexFrame(source, 10, 200, i, target);
        for (int x = 0; x < 256; ++x)
            ASSERT_EQ(target.pixelIndex(x, 0), cycleReference(x, 10, 200, i)) << x << " " << i;
    }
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
