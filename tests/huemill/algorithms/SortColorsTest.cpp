/*
 * Checks sortColors, which returns the sorted palette and an indexMap giving, for each source
 * entry, the position it moved to. Weights pick which components of the chosen colour model form
 * the key, and the boolean inverts the order. The tests cover ties keeping source order, inversion
 * as an exact reversal, alpha as RGB's fourth component, a model outside the table, a fixed order
 * for every model and component, and empty input. expectConsistent is the shared check that
 * indexMap is a permutation matching the colours.
 */
#include "huemill/algorithms/SortColors.h"

#include <random>
#include <string>

#include <gtest/gtest.h>

#include "support/PaletteBuilders.h"
#include "utils/color/ColorModel.h"

namespace {

using hmtest::redsOf;

// Puts an 8-bit red in the high byte, so 200 becomes 51200.
Palette<unsigned int> reds8(std::initializer_list<unsigned int> reds)
{
    Palette<unsigned int> p;
    for (unsigned int r : reds)
        p.colors.emplace_back(r << 8, 0, 0, 65535);
    return p;
}

// Each source index must map to a distinct in-range position that holds that same colour.
void expectConsistent(const Palette<unsigned int>& source, const SortedPalette& sorted)
{
    const size_t n = source.colors.size();
    ASSERT_EQ(sorted.palette.colors.size(), n);
    ASSERT_EQ(sorted.indexMap.size(), n);
    std::vector<bool> seen(n, false);
    for (size_t i = 0; i < n; ++i) {
        const int to = sorted.indexMap[i];
        ASSERT_GE(to, 0);
        ASSERT_LT(static_cast<size_t>(to), n);
        ASSERT_FALSE(seen[to]) << "position " << to << " taken twice";
        seen[to] = true;
        ASSERT_EQ(sorted.palette.colors[to], source.colors[i]);
    }
}

// Distinct colours in a scrambled order.
Palette<unsigned int> distinct(int n)
{
    // Alpha 65535 - i alone tells each entry apart; the multiplied reds and greens scramble the
    // order.
    Palette<unsigned int> p;
    for (int i = 0; i < n; ++i)
        p.colors.emplace_back((i * 7919) % 65536, (i * 104729) % 65536, i * 97, 65535 - i);
    return p;
}

} // namespace

TEST(SortColorsTest, ByRedAscendingAndInverted)
{
    Palette<unsigned int> source = reds8({200, 50, 100});
    source.setHint(Palette<unsigned int>::HINT_NAME, "n");
    // Ascending red gives 50, 100, 200, so source entry 0 (red 200) lands at position 2: indexMap
    // {2, 0, 1}.
    const SortedPalette up = sortColors(source, CM_RGB, {100, 0, 0, 0}, false);
    EXPECT_EQ(redsOf(up.palette), (std::vector<unsigned int> {12800, 25600, 51200}));
    EXPECT_EQ(up.indexMap, (std::vector<int> {2, 0, 1}));
    EXPECT_TRUE(up.palette.hints.empty());
    const SortedPalette down = sortColors(source, CM_RGB, {100, 0, 0, 0}, true);
    EXPECT_EQ(redsOf(down.palette), (std::vector<unsigned int> {51200, 25600, 12800}));
    EXPECT_EQ(down.indexMap, (std::vector<int> {0, 2, 1}));
}

TEST(SortColorsTest, NoWeightsKeepTheSourceOrder)
{
    // Large enough that an unstable sort would reorder equal keys.
    const Palette<unsigned int> source = distinct(300);
    // All-zero weights make every key equal, so the order can only come from stability.
    const SortedPalette same = sortColors(source, CM_RGB, {0, 0, 0, 0}, false);
    EXPECT_EQ(same.palette.colors, source.colors);
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(same.indexMap[i], i);
    // Inverted, equal keys come out fully reversed rather than kept in order.
    const SortedPalette reversed = sortColors(source, CM_LAB, {0, 0, 0, 0}, true);
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(reversed.indexMap[i], 299 - i);
        ASSERT_EQ(reversed.palette.colors[299 - i], source.colors[i]);
    }
}

TEST(SortColorsTest, EqualKeysKeepTheirSourceOrder)
{
    // Reds 10 and 20, each in many entries told apart by green.
    Palette<unsigned int> source;
    for (int i = 0; i < 100; ++i)
        source.colors.emplace_back((i % 2 ? 10 : 20) << 8, i, 0, 65535);
    const SortedPalette sorted = sortColors(source, CM_RGB, {100, 0, 0, 0}, false);
    expectConsistent(source, sorted);
    for (int pos = 0; pos < 100; ++pos) {
        const Color16& c = sorted.palette.colors[pos];
        EXPECT_EQ(c.r, pos < 50 ? 10u << 8 : 20u << 8);
        // Position 0 holds green 1, the first odd entry; position 50 holds green 0, the first even
        // one.
        EXPECT_EQ(c.g, pos < 50 ? 2u * pos + 1 : 2u * (pos - 50)) << pos;
    }
}

TEST(SortColorsTest, AlphaCountsInRgbThroughTheFourthWeight)
{
    Palette<unsigned int> source;
    source.colors.emplace_back(0, 0, 0, 65535);
    source.colors.emplace_back(0, 0, 0, 0);
    const SortedPalette sorted = sortColors(source, CM_RGB, {0, 0, 0, 100}, false);
    // The transparent entry sorts first.
    EXPECT_EQ(sorted.indexMap, (std::vector<int> {1, 0}));
    // A model outside the table is RGB.
    EXPECT_EQ(sortColors(source, 12, {0, 0, 0, 100}, false).indexMap, sorted.indexMap);
}

TEST(SortColorsTest, EveryModelGivesAPermutation)
{
    // A fixed seed keeps the random colours and weights the same on each run.
    std::mt19937 random(20261214);
    std::uniform_int_distribution<unsigned int> channel(0, 65535);
    std::uniform_int_distribution<int> weight(0, 100);
    for (int model = -1; model <= 12; ++model) {
        Palette<unsigned int> source;
        for (int i = 0; i < 200; ++i) {
            // Some repeated colours among random ones.
            if (i % 10 == 9)
                source.colors.push_back(source.colors[i - 5]);
            else
                source.colors.emplace_back(
                    channel(random), channel(random), channel(random), channel(random));
        }
        const std::array<int, 4> w
            = {weight(random), weight(random), weight(random), weight(random)};
        // Even model numbers are sorted inverted, so both directions are checked.
        const SortedPalette sorted = sortColors(source, model, w, model % 2 == 0);
        expectConsistent(source, sorted);
    }
}

// The order each component of each model gives eight colours (alpha differs
// too, as RGB's fourth component): the entries' source numbers, first to
// last. A sort that ignored the model or read another component would give
// another row.
TEST(SortColorsTest, EveryModelAndComponentPinsItsOrder)
{
    Palette<unsigned int> source;
    source.colors = {Color16(65535, 0, 0, 40000), Color16(0, 40000, 0, 65535),
        Color16(0, 0, 65535, 10000), Color16(60000, 60000, 10000, 30000),
        Color16(20000, 20000, 20000, 65535), Color16(30000, 50000, 60000, 0),
        Color16(50000, 10000, 40000, 50000), Color16(5000, 30000, 25000, 20000)};
    struct Row {
        int model;
        const char* byComponent[4];
    };
    const Row rows[] = {
        {CM_RGB, {"12745630", "02647153", "01347652", "52730614"}},
        {CM_XYZ, {"21740653", "20467153", "01347625", "01234567"}},
        {CM_HSL, {"04317526", "45637012", "71460235", "01234567"}},
        {CM_LAB, {"20467153", "17354260", "26574013", "01234567"}},
        {CM_LCH, {"20467153", "45760132", "03147526", "01234567"}},
        {CM_LUV, {"20467153", "17524360", "26547013", "01234567"}},
        {CM_YXY, {"20467153", "27514630", "26540731", "01234567"}},
        {CM_CMY, {"03654712", "35174602", "25674301", "01234567"}},
        {CM_CMYK, {"03465712", "13475602", "24576301", "02356174"}},
        {CM_HSV, {"04317526", "45637012", "47163502", "01234567"}},
        {CM_HSB, {"04317526", "45637012", "47163502", "01234567"}},
        {CM_HUNTERLAB, {"20467153", "17354620", "26574013", "01234567"}},
    };
    for (const Row& row : rows)
        for (int k = 0; k < 4; ++k) {
            std::array<int, 4> weights = {0, 0, 0, 0};
            // One full weight isolates component k as the whole key.
            weights[k] = 100;
            const SortedPalette sorted = sortColors(source, row.model, weights, false);
            // Each character at a sorted position is the source number that landed there; for RGB
            // red, entries 1 and 2 both have red 0 and keep that order, then 7 with 5000, up to 0
            // with 65535.
            std::string order(source.colors.size(), '?');
            for (size_t i = 0; i < sorted.indexMap.size(); ++i)
                order.at(static_cast<size_t>(sorted.indexMap[i])) = static_cast<char>('0' + i);
            EXPECT_EQ(order, row.byComponent[k])
                << colorModels[row.model].name << " " << colorModels[row.model].components[k];
        }
}

TEST(SortColorsTest, EmptyPalette)
{
    // Nonzero weights and inversion still give an empty palette and map.
    const SortedPalette sorted = sortColors(Palette<unsigned int>(), CM_HSV, {1, 2, 3, 4}, true);
    EXPECT_TRUE(sorted.palette.colors.empty());
    EXPECT_TRUE(sorted.indexMap.empty());
}
