// The lookup measures only the leaves that can be nearest to some colour of
// a cell of 8x8x8 colours; these cases crowd many palette entries and many
// questions into the same cells, where a candidate wrongly left out would
// show, and check every answer against the plain search of literal/.

#include "TestImages.h"
#include "literal/LiteralMapping.h"

#include "utils/quantization/Dithering.h"
#include "utils/quantization/OctreePaletteLookup.h"

#include "support/PaletteBuilders.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

using hmtest::packed;
using hmtest::rgb8;

// Palettes around a centre: `spread` 0 gives entries on a lattice of step 3
// (many equal distances), otherwise random entries within +-spread.
Palette<unsigned int> cluster(int size, int center, int spread, unsigned seed)
{
    std::mt19937 gen(seed);
    Palette<unsigned int> p;
    auto clamp = [](int v) { return unsigned(v < 0 ? 0 : v > 255 ? 255 : v); };
    for (int i = 0; i < size; ++i) {
        if (spread == 0)
            p.colors.push_back(rgb8(clamp(center + 3 * (i % 5) - 6),
                clamp(center + 3 * (i / 5 % 5) - 6), clamp(center + 3 * (i / 25) - 6)));
        else
            p.colors.push_back(rgb8(clamp(center + int(gen() % (2 * spread + 1)) - spread),
                clamp(center + int(gen() % (2 * spread + 1)) - spread),
                clamp(center + int(gen() % (2 * spread + 1)) - spread)));
    }
    return p;
}

// Asks every colour of `asks` colour by colour, then by blocks, then once
// more colour by colour after the blocks (their answers shared).
void expectSameAnswers(
    const Palette<unsigned int>& palette, const std::vector<std::uint32_t>& asks, const char* what)
{
    literal::Lookup plain;
    for (std::size_t i = 0; i < palette.colors.size(); ++i)
        plain.addPaletteColor(packed(palette.colors[i]), std::uint32_t(i));
    std::vector<std::uint32_t> expected;
    for (std::uint32_t c : asks)
        expected.push_back(plain.nearestIndex(c));
    OctreePaletteLookup byColor, byBlocks;
    for (std::size_t i = 0; i < palette.colors.size(); ++i) {
        byColor.addPaletteColor(packed(palette.colors[i]), std::uint32_t(i));
        byBlocks.addPaletteColor(packed(palette.colors[i]), std::uint32_t(i));
    }
    byBlocks.setAnswersByBlocks(true);
    struct Pass {
        OctreePaletteLookup& lookup;
        bool blocks;
        const char* how;
    };
    for (const Pass& pass : {Pass {byColor, false, "colour by colour"},
             Pass {byBlocks, true, "by blocks"}, Pass {byBlocks, false, "after the blocks"}}) {
        pass.lookup.setAnswersByBlocks(pass.blocks);
        int wrong = 0;
        for (std::size_t i = 0; i < asks.size(); ++i)
            if (pass.lookup.nearestIndex(asks[i]) != expected[i] && ++wrong <= 5)
                ADD_FAILURE() << what << ", " << pass.how << ": colour " << std::hex << asks[i];
        EXPECT_EQ(wrong, 0) << what << ", " << pass.how;
    }
}

// Every colour of the cells around a point, in raster order.
std::vector<std::uint32_t> cellsAround(int center, int reach)
{
    std::vector<std::uint32_t> asks;
    const int low = std::max(0, (center & ~7) - reach), high = std::min(255, (center | 7) + reach);
    for (int r = low; r <= high; ++r)
        for (int g = low; g <= high; ++g)
            for (int b = low; b <= high; ++b)
                asks.push_back(std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b));
    return asks;
}

TEST(LookupCells, CrowdedPalettesAnswerAsThePlainSearch)
{
    struct Case {
        const char* what;
        Palette<unsigned int> palette;
        int center, reach;
    };
    const Case cases[] = {
        {"lattice with equal distances", cluster(125, 100, 0, 1), 100, 8},
        {"dense cluster on a cell corner", cluster(200, 128, 6, 2), 128, 8},
        {"wide cluster", cluster(300, 60, 40, 3), 60, 16},
        {"cluster at the black corner", cluster(100, 0, 10, 4), 0, 8},
        {"cluster at the white corner", cluster(100, 255, 10, 5), 255, 8},
        {"entries far from the questions", cluster(64, 30, 20, 6), 200, 8},
    };
    for (const Case& c : cases)
        expectSameAnswers(c.palette, cellsAround(c.center, c.reach), c.what);
}

TEST(LookupCells, EntriesAddedAfterSearchesAreFound)
{
    OctreePaletteLookup fast;
    literal::Lookup plain;
    const Palette<unsigned int> first = cluster(40, 100, 20, 7), second = cluster(40, 104, 4, 8);
    std::uint32_t index = 0;
    for (const Color16& e : first.colors) {
        fast.addPaletteColor(packed(e), index);
        plain.addPaletteColor(packed(e), index++);
    }
    const std::vector<std::uint32_t> asks = cellsAround(100, 8);
    for (std::size_t i = 0; i < asks.size(); i += 2)
        ASSERT_EQ(fast.nearestIndex(asks[i]), plain.nearestIndex(asks[i])) << std::hex << asks[i];
    for (const Color16& e : second.colors) {
        fast.addPaletteColor(packed(e), index);
        plain.addPaletteColor(packed(e), index++);
    }
    // The other half, not yet asked: answered from the enlarged palette.
    for (std::size_t i = 1; i < asks.size(); i += 2)
        ASSERT_EQ(fast.nearestIndex(asks[i]), plain.nearestIndex(asks[i])) << std::hex << asks[i];
}

// Blocks of 4x4x4 colours that hold no palette colour are answered as a
// whole once one of their colours is searched; sparse palettes make most
// blocks whole, and the slabs cross every kind of block boundary.
TEST(LookupCells, WholeBlocksAnswerAsThePlainSearch)
{
    const Palette<unsigned int> sparse[] = {cluster(12, 128, 127, 12), cluster(40, 90, 60, 13),
        cluster(3, 250, 5, 14), hmtest::paletteOfRgb24({0x000000, 0xFFFFFF})};
    for (const Palette<unsigned int>& p : sparse) {
        std::vector<std::uint32_t> asks;
        for (std::uint32_t r = 0; r < 256; ++r)
            for (std::uint32_t g = 0; g < 256; ++g)
                for (std::uint32_t b : {0u, 3u, 4u, 101u, 128u, 255u})
                    asks.push_back(r << 16 | g << 8 | b);
        expectSameAnswers(p, asks, "sparse palette");
    }
}

// The block tables keep 1 + an index, and the values at the very top of the
// range mark blocks whose colours differ: entries whose indexes reach that
// range answer by blocks as colour by colour, twice over (the second time
// from the tables), instead of being read as such marks. The tables' entries
// are 16 bits wide only while every index stays below that width's marks.
TEST(LookupCells, IndexesAtTheTopOfTheRangeAnswerAsColorByColor)
{
    const Palette<unsigned int> p = cluster(24, 128, 127, 21);
    // The first of 24 consecutive indexes: up to 0xFFFFFFFF; the last
    // below the 16-bit entries' limit (0x7FEF), at it, and where a 16-bit
    // entry would read as a block mark.
    for (const std::uint32_t first : {0xFFFFFFE8u, 0x7FD7u, 0x7FD8u, 0xFFE8u}) {
        OctreePaletteLookup byColor, byBlocks;
        byBlocks.setAnswersByBlocks(true);
        for (std::size_t i = 0; i < p.colors.size(); ++i) {
            const std::uint32_t index = first + std::uint32_t(i);
            byColor.addPaletteColor(packed(p.colors[i]), index);
            byBlocks.addPaletteColor(packed(p.colors[i]), index);
        }
        int wrong = 0;
        for (int pass = 0; pass < 2; ++pass)
            for (std::uint32_t r = 0; r < 256; r += 3)
                for (std::uint32_t g = 0; g < 256; ++g)
                    for (std::uint32_t b : {0u, 5u, 6u, 129u, 255u}) {
                        const std::uint32_t c = r << 16 | g << 8 | b;
                        const std::uint32_t expected = byColor.nearestIndex(c);
                        if (byBlocks.nearestIndex(c) != expected && ++wrong <= 5)
                            ADD_FAILURE()
                                << std::hex << first << ": pass " << pass << ", colour " << c;
                        if ((expected < first || expected - first >= 24) && ++wrong <= 5)
                            ADD_FAILURE()
                                << std::hex << first << ": no entry's index for colour " << c;
                    }
        EXPECT_EQ(wrong, 0) << std::hex << first;
    }
}

// Colours far from every entry are searched among the whole palette or a
// large part of it; the leaves that can be nearest are first narrowed per
// region of 32x32x32 colours, then per cell. Palettes crowded in one place
// (many leaves nearly as far from a distant question) and spread ones, asked
// over the whole cube, across every region and cell boundary.
TEST(LookupCells, DistantColorsAnswerAsThePlainSearch)
{
    struct Case {
        const char* what;
        Palette<unsigned int> palette;
    };
    const Case cases[] = {
        {"crowded in the middle", cluster(250, 128, 24, 17)},
        {"crowded near black", cluster(200, 40, 30, 18)},
        {"lattice near white", cluster(125, 220, 0, 19)},
        {"spread over the cube", cluster(256, 128, 127, 20)},
    };
    std::vector<std::uint32_t> asks;
    for (std::uint32_t r = 0; r < 256; r += 7)
        for (std::uint32_t g = 1; g < 256; g += 9)
            for (std::uint32_t b = 2; b < 256; b += 4)
                asks.push_back(r << 16 | g << 8 | b);
    for (const Case& c : cases)
        expectSameAnswers(c.palette, asks, c.what);
}

// Entries added after searches: a colour asked before gets the answer a new
// lookup of the whole palette gives, not the one worked out for the smaller
// palette.
TEST(LookupCells, AnswersFollowEntriesAddedAfterSearches)
{
    const Palette<unsigned int> first = cluster(30, 100, 40, 15), second = cluster(30, 110, 8, 16);
    OctreePaletteLookup grown, fresh;
    grown.setAnswersByBlocks(true);
    std::uint32_t index = 0;
    for (const Color16& e : first.colors)
        grown.addPaletteColor(packed(e), index++);
    const std::vector<std::uint32_t> asks = cellsAround(104, 12);
    for (std::uint32_t c : asks)
        grown.nearestIndex(c);
    for (const Color16& e : second.colors)
        grown.addPaletteColor(packed(e), index++);
    index = 0;
    for (const Palette<unsigned int>* p : {&first, &second})
        for (const Color16& e : p->colors)
            fresh.addPaletteColor(packed(e), index++);
    int differ = 0;
    for (std::uint32_t c : asks)
        differ += grown.nearestIndex(c) != fresh.nearestIndex(c);
    EXPECT_EQ(differ, 0);
    // The palette's own colours still answer with their own entries.
    for (const Palette<unsigned int>* p : {&first, &second})
        for (const Color16& e : p->colors)
            EXPECT_EQ(grown.nearestIndex(packed(e)), fresh.nearestIndex(packed(e)));
}

// A picture of millions of different colours asks each colour once: after
// DenseColors searches the lookup answers by blocks by itself, with the same
// answers, and keeps doing so when the palette changes.
TEST(LookupCells, ManyDifferentColorsTurnBlocksOn)
{
    const Palette<unsigned int> palette = cluster(60, 128, 120, 17);
    OctreePaletteLookup fast;
    literal::Lookup plain;
    for (std::size_t i = 0; i < palette.colors.size(); ++i) {
        fast.addPaletteColor(packed(palette.colors[i]), std::uint32_t(i));
        plain.addPaletteColor(packed(palette.colors[i]), std::uint32_t(i));
    }
    // Distinct colours in a scattered order (an odd multiplier permutes the
    // 2^24 colours), none of them a palette colour's exact match in turn.
    auto colorAt = [](std::uint32_t i) { return (i * 2654435761u) & 0xFFFFFFu; };
    int wrong = 0;
    std::uint32_t i = 0;
    for (; i < OctreePaletteLookup::DenseColors + 5000; ++i) {
        if (i == OctreePaletteLookup::DenseColors - 100) {
            ASSERT_FALSE(fast.answersByBlocks());
        }
        const std::uint32_t c = colorAt(i);
        const std::uint32_t answer = fast.nearestIndex(c);
        if (i % 61 == 0 && answer != plain.nearestIndex(c) && ++wrong <= 5)
            ADD_FAILURE() << "colour " << std::hex << c;
    }
    EXPECT_TRUE(fast.answersByBlocks());
    fast.addPaletteColor(0x102030u, std::uint32_t(palette.colors.size()));
    plain.addPaletteColor(0x102030u, std::uint32_t(palette.colors.size()));
    EXPECT_TRUE(fast.answersByBlocks());
    for (; i < OctreePaletteLookup::DenseColors + 200000; i += 7) {
        const std::uint32_t c = colorAt(i);
        if (fast.nearestIndex(c) != plain.nearestIndex(c) && ++wrong <= 5)
            ADD_FAILURE() << "after the change, colour " << std::hex << c;
    }
    EXPECT_EQ(wrong, 0);
}

// Error diffusion on a larger image than the other tests' (rows wider than
// the kernels many times over, errors of every size) under a crowded palette.
TEST(LookupCells, ErrorDiffusionOnCrowdedPalettesMatchesTheLiteralVersion)
{
    const auto image = testimages::noisyImage(160, 90, 11, 80);
    for (const Palette<unsigned int>& p : {cluster(250, 128, 100, 9), cluster(125, 90, 0, 10)})
        for (int type = DitheringType::FLOYD_STEINBERG; type <= DitheringType::ATKINSON; ++type) {
            OctreePaletteLookup lookup;
            for (std::size_t i = 0; i < p.colors.size(); ++i)
                lookup.addPaletteColor(packed(p.colors[i]), std::uint32_t(i));
            const std::unique_ptr<Dithering> kind(
                Dithering::create(type, &lookup, p.colors.size()));
            const std::unique_ptr<HMImage> fast(
                kind->apply(*image, p, HMImage::MODE_INDEXED_32BIT));
            EXPECT_EQ(testimages::indexesOf(*fast), literal::ditherIndexes(*image, p, type))
                << DitheringType::name(type);
        }
}

} // namespace
