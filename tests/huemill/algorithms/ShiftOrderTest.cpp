/*
 * Checks that shiftOrder rotates entries left by the offset, taken modulo the size, and keeps
 * every hint of the source, including on an empty palette.
 */
#include "huemill/algorithms/ShiftOrder.h"

#include <gtest/gtest.h>

namespace {

Palette<unsigned int> shiftSource(int n)
{
    Palette<unsigned int> p;
    for (int i = 0; i < n; ++i)
        p.colors.emplace_back(i, 0, 0, 65535);
    // Three hints, so the empty case can expect exactly three to survive.
    p.setHint(Palette<unsigned int>::HINT_NAME, "name");
    p.setHint(Palette<unsigned int>::HINT_COMMENT, "comment");
    p.setHint(Palette<unsigned int>::HINT_FILE, "file");
    return p;
}

std::vector<unsigned int> shiftIndicesOf(const Palette<unsigned int>& p)
{
    std::vector<unsigned int> out;
    for (const Color16& c : p.colors)
        out.push_back(c.r);
    return out;
}

} // namespace

// Offset 12 over five entries acts as 2, and -1 moves the last entry to the front.
TEST(ShiftOrderTest, OffsetTable)
{
    struct Row {
        int offset;
        std::vector<unsigned int> out;
    } rows[] = {
        {0, {0, 1, 2, 3, 4}},
        {1, {1, 2, 3, 4, 0}},
        {-1, {4, 0, 1, 2, 3}},
        {2, {2, 3, 4, 0, 1}},
        {-2, {3, 4, 0, 1, 2}},
        {5, {0, 1, 2, 3, 4}},
        {-5, {0, 1, 2, 3, 4}},
        {12, {2, 3, 4, 0, 1}},
    };
    for (const Row& row : rows) {
        const Palette<unsigned int> out = shiftOrder(shiftSource(5), row.offset);
        EXPECT_EQ(shiftIndicesOf(out), row.out) << row.offset;
        EXPECT_EQ(out.hints, shiftSource(5).hints);
    }
}

TEST(ShiftOrderTest, EmptyPalette)
{
    // An offset on no entries gives no entries yet keeps the hints.
    const Palette<unsigned int> out = shiftOrder(shiftSource(0), 3);
    EXPECT_TRUE(out.colors.empty());
    EXPECT_EQ(out.hints.size(), 3u);
}
