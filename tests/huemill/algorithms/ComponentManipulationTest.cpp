/*
 * Tests componentManipulation, which shifts the components of palette entries in a chosen colour
 * model by percentage offsets and either clamps or wraps the result. For RGB the offset is a share
 * of full scale: +10 on red 0 gives 6553, which is 10% of 65535 truncated, while ±100 without
 * wrapping saturates. In every checked case a changed entry comes out with alpha 65535. Unselected
 * entries are copied whole, and hints are dropped.
 */
#include "huemill/algorithms/ComponentManipulation.h"

#include <gtest/gtest.h>

#include "utils/color/ColorModel.h"

namespace {

// Green, blue and alpha are fixed, so each table row tests only the red channel and shows alpha
// being set to 65535.
Palette<unsigned int> reds(std::initializer_list<unsigned int> values)
{
    Palette<unsigned int> p;
    for (unsigned int v : values)
        p.colors.emplace_back(v, 1000, 2000, 1234);
    return p;
}

} // namespace

TEST(ComponentManipulationTest, RgbRedTable)
{
    struct Row {
        int offset;
        bool wrap;
        unsigned int in, out;
    } rows[] = {
        {0, false, 12345, 12345},
        {100, false, 0, 65535},
        {100, false, 30000, 65535},
        {100, true, 0, 65535}, // the sum is exactly 1 and stays
        {100, true, 65535, 65535},
        {-100, true, 0, 0}, // -1 plus 1
        {-100, true, 32768, 32768},
        {-100, false, 65535, 0},
        {10, false, 0, 6553},
        {10, false, 30000, 36553},
    };
    for (const Row& row : rows) {
        const Palette<unsigned int> out
            = componentManipulation(reds({row.in}), CM_RGB, {row.offset, 0, 0, 0}, row.wrap, {});
        ASSERT_EQ(out.colors.size(), 1u);
        EXPECT_EQ(out.colors[0], Color16(row.out, 1000, 2000, 65535))
            << "offset " << row.offset << " wrap " << row.wrap << " red " << row.in;
    }
}

TEST(ComponentManipulationTest, FullWrapLosesAtMostOneStep)
{
    // 1 + r / 65535 loses precision before 1 is subtracted again, and the
    // back conversion truncates: some reds come back one less, none further.
    Palette<unsigned int> all;
    // Every 16-bit red from 0 to 65535 goes through a full +100 wrap.
    for (unsigned int r = 0; r <= 65535; ++r)
        all.colors.emplace_back(r, 0, 0, 65535);
    const Palette<unsigned int> out = componentManipulation(all, CM_RGB, {100, 0, 0, 0}, true, {});
    ASSERT_EQ(out.colors.size(), 65536u);
    EXPECT_EQ(out.colors[0].r, 65535u);
    EXPECT_EQ(out.colors[65535].r, 65535u);
    int lost = 0;
    for (unsigned int r = 1; r < 65535; ++r) {
        const unsigned int got = out.colors[r].r;
        ASSERT_TRUE(got == r || got + 1 == r) << r << " gave " << got;
        lost += got != r;
    }
    // The exact count pins the rounding path. Any change in the arithmetic order or the truncation
    // would move it.
    EXPECT_EQ(lost, 21823);
}

TEST(ComponentManipulationTest, OtherModelsWorkOnTheirOwnScale)
{
    // Zero offsets still clamp the hue (degrees) to at most 1.
    Palette<unsigned int> p;
    // Round-tripping through HSV with the hue clamped alters green and blue, which come back as
    // 10333 and 9999 instead of 20000 and 10000.
    p.colors.emplace_back(30000, 20000, 10000, 65535);
    EXPECT_EQ(componentManipulation(p, CM_HSV, {0, 0, 0, 0}, false, {}).colors[0],
        Color16(30000, 10333, 9999, 65535));
    // A model number outside the table is RGB.
    const Palette<unsigned int> r = reds({30000});
    // Both -1 and 12 fall back to RGB and give the same result as the +10 table row on red 30000.
    for (int model : {-1, 12})
        EXPECT_EQ(componentManipulation(r, model, {10, 0, 0, 0}, false, {}).colors[0],
            Color16(36553, 1000, 2000, 65535));
    // CMYK's fourth component is black: +100 gives black.
    EXPECT_EQ(componentManipulation(r, CM_CMYK, {0, 0, 0, 100}, false, {}).colors[0],
        Color16(0, 0, 0, 65535));
}

TEST(ComponentManipulationTest, SelectionKeepsOtherEntriesWhole)
{
    Palette<unsigned int> source = reds({100, 200, 300});
    source.setHint(Palette<unsigned int>::HINT_NAME, "n");
    const Palette<unsigned int> out
        = componentManipulation(source, CM_RGB, {0, 0, 0, 0}, false, {0});
    EXPECT_EQ(out.colors[0], Color16(100, 1000, 2000, 65535));
    EXPECT_EQ(out.colors[1], source.colors[1]);
    EXPECT_EQ(out.colors[1].a, 1234u);
    EXPECT_EQ(out.colors[2], source.colors[2]);
    EXPECT_TRUE(out.hints.empty());
    EXPECT_TRUE(componentManipulation(Palette<unsigned int>(), CM_LAB, {1, 2, 3, 4}, true, {})
                    .colors.empty());
}
