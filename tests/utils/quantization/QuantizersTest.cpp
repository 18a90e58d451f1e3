// The quantisers on their own: fed colour lists, checked against the numbers
// of their documented edge cases and against the plain versions in literal/.

#include "literal/LiteralQuantizers.h"

#include "utils/quantization/ColorHistogram.h"
#include "utils/quantization/OctreeLeaves.h"
#include "utils/quantization/QA_DistinctHSB.h"
#include "utils/quantization/QA_MedianCut.h"
#include "utils/quantization/QA_NQuant.h"
#include "utils/quantization/QA_Octree.h"
#include "utils/quantization/QA_Popularity.h"
#include "utils/quantization/QA_Uniform.h"
#include "utils/quantization/QA_Wu.h"

#include "support/PaletteBuilders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

using Colors = std::vector<std::uint32_t>;
using hmtest::rgb8;

// Packs three channels into 0x00RRGGBB with a zero top byte; for example, rgb(200, 100, 50) is
// 0x00C86432. A channel above 255 would spill into the next one, so callers keep each in 0..255.
std::uint32_t rgb(unsigned r, unsigned g, unsigned b) { return (r << 16) | (g << 8) | b; }

// Every colour goes through addColor before the single reduce(n) and getPalette. With an empty
// list only reduce and getPalette run, which is how quantisers already filled by their constructor
// or by addHistogram are driven here.
Palette<unsigned int> run(QuantizationAlgorithm& q, const Colors& colors, int n)
{
    for (std::uint32_t c : colors)
        q.addColor(c);
    q.reduce(n);
    Palette<unsigned int> p;
    q.getPalette(p);
    return p;
}

// Random colours with some repetition; `levels` values per channel.
Colors randomColors(std::size_t count, unsigned seed, int levels = 256)
{
    // A fixed seed gives the same list on every run, so the fast and literal versions are compared
    // on identical input.
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> ch(0, levels - 1);
    std::uniform_int_distribution<int> top(0, 3);
    Colors out;
    for (std::size_t i = 0; i < count; ++i) {
        // Scales a level in 0..levels-1 onto 0..255; with levels 6, level 3 gives 3 * 255 / 5 =
        // 153. The max keeps levels 1 from dividing by zero.
        auto v = [&] { return unsigned(ch(gen) * 255 / std::max(1, levels - 1)); };
        // About one colour in four gets the top byte 0x80 instead of 0xFF, so the quantisers meet
        // colours that differ only there.
        const std::uint32_t alpha = top(gen) == 0 ? 0x80000000u : 0xFF000000u;
        // About a quarter of the later entries copy out[i / 2], which is always an earlier entry
        // since i / 2 < i; this gives repeats.
        if (i > 0 && top(gen) == 0)
            out.push_back(out[i / 2]);
        else
            out.push_back(alpha | rgb(v(), v(), v()));
    }
    return out;
}

// ---- colour histogram

// The sums over a run of keys equal those of its colours one by one: runs of
// every allowed length, at the first and last keys and inside, with a count
// near 2^32 so that the sums need 64 bits; any other run gives zeros.
TEST(ColorHistogram, RunSumsAddUpTheColorsOfTheRun)
{
    ColorHistogram histogram;
    const Colors colors = randomColors(20000, 21);
    histogram.add(colors.data(), colors.size());
    // White at a count near 2^32: its squared-channel sum, 3 * 255 * 255 * 0xFFFFFFF0, exceeds 32
    // bits, and so does the pixel total once the other adds are included.
    histogram.add(rgb(255, 255, 255), 0xFFFFFFF0u);
    histogram.add(rgb(0, 0, 0), 3);
    // A second heavy colour, whose key also starts one of the tested runs below.
    histogram.add(rgb(200, 100, 50), 0x80000000u);
    std::mt19937 gen(22);
    // Only these power-of-two lengths are tried as valid runs. Each begin is masked with ~(length
    // - 1) so the run is aligned to its length; for example, key 0x1237 with length 8 starts at
    // 0x1230.
    for (std::uint32_t length : {1u, 2u, 8u, 64u, 512u}) {
        // Covers the first run, the last run (ending at Size) and the run holding the heavy (200,
        // 100, 50) key.
        std::vector<std::uint32_t> begins = {0, ColorHistogram::Size - length,
            ColorKey::fromColor(rgb(200, 100, 50)) & ~(length - 1)};
        for (int i = 0; i < 200; ++i)
            begins.push_back(ColorKey::fromColor(colors[gen() % colors.size()]) & ~(length - 1));
        for (const std::uint32_t begin : begins) {
            ColorHistogram::RunSums expected;
            // The reference visits each key of the run through forEachIn and adds its channels and
            // count one by one, in 64 bits.
            histogram.forEachIn(begin, begin + length, [&](std::uint32_t key, std::uint32_t n) {
                const std::uint32_t c = ColorKey::toColor(key);
                // Widening to 64 bits before multiplying keeps r * r * n exact when n is near
                // 2^32.
                const std::uint64_t r = c >> 16, g = (c >> 8) & 0xFFu, b = c & 0xFFu;
                expected.pixels += n;
                expected.red += r * n;
                expected.green += g * n;
                expected.blue += b * n;
                expected.squares += (r * r + g * g + b * b) * n;
            });
            const ColorHistogram::RunSums got = histogram.sums(begin, length);
            EXPECT_EQ(got.pixels, expected.pixels) << begin << " + " << length;
            EXPECT_EQ(got.red, expected.red) << begin << " + " << length;
            EXPECT_EQ(got.green, expected.green) << begin << " + " << length;
            EXPECT_EQ(got.blue, expected.blue) << begin << " + " << length;
            EXPECT_EQ(got.squares, expected.squares) << begin << " + " << length;
        }
    }
    struct Run {
        std::uint32_t begin, length;
    };
    // Runs that sums must reject: length 0, a length that is not a power of two, a length beyond
    // the largest tried, a begin not aligned to its length, and a begin at Size. Adding the
    // unsigned fields checks all five for zero in one comparison.
    for (const Run run :
        {Run {0, 0}, Run {0, 3}, Run {0, 1024}, Run {8, 64}, Run {ColorHistogram::Size, 8}}) {
        const ColorHistogram::RunSums got = histogram.sums(run.begin, run.length);
        EXPECT_EQ(got.pixels + got.red + got.green + got.blue + got.squares, 0u)
            << run.begin << " + " << run.length;
    }
}

// ---- octree

TEST(Octree, CollectsDistinctColorsInKeyOrder)
{
    QA_Octree<char> tree;
    // Black is added twice, so four pixels fall into three leaves.
    for (std::uint32_t c : {rgb(0, 0, 0), rgb(255, 255, 255), rgb(0, 0, 0), rgb(255, 0, 0)})
        tree.addColor(c);
    Palette<unsigned int> p;
    tree.getPalette(p);
    // The palette follows key order, not the order of adding: red comes before white although it
    // was added after it.
    EXPECT_EQ(
        p.colors, (std::vector<Color16> {rgb8(0, 0, 0), rgb8(255, 0, 0), rgb8(255, 255, 255)}));
    // The root counts pixels, so the repeated black makes its count 4 while there are only 3
    // leaves.
    EXPECT_EQ(tree.root()->subtreePixelCount, 4u);
    EXPECT_EQ(tree.leafCount(), 3u);
}

TEST(Octree, TopByteIsNotPartOfTheColor)
{
    QA_Octree<char> tree;
    // addColor returns the leaf it counted into, and two colours that differ only in the top byte
    // must reach the same leaf.
    auto* a = static_cast<QA_Octree<char>::Node*>(tree.addColor(0xFF102030u));
    auto* b = static_cast<QA_Octree<char>::Node*>(tree.addColor(0x00102030u));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->pixelCount, 2u);
    EXPECT_EQ(tree.leafCount(), 1u);
}

TEST(Octree, WeightedColorsCountPixels)
{
    QA_Octree<char> tree;
    for (int i = 0; i < 10; ++i)
        tree.addColor(rgb(200, 10, 10));
    for (int i = 0; i < 5; ++i)
        tree.addColor(rgb(10, 10, 200));
    const WeightedColorList list = octreeLeavesToWeightedColors(tree);
    // The list is in key order (blue before red), and each entry carries its number of adds.
    EXPECT_EQ(list, (WeightedColorList {{rgb(10, 10, 200), 5}, {rgb(200, 10, 10), 10}}));
}

TEST(Octree, EmptyOctreeGivesNothing)
{
    QA_Octree<char> tree;
    Palette<unsigned int> p;
    tree.getPalette(p);
    EXPECT_TRUE(p.colors.empty());
    EXPECT_TRUE(octreeLeavesToWeightedColors(tree).empty());
}

// Every colour of a cube of side 16 from (96, 96, 96), each as often as its
// place modulo 7 says (1 to 7): the nodes of the lowest levels are full, so the
// reduction stops within a level, with ties in the pixel counts.
Colors denseColors()
{
    Colors colors;
    std::size_t i = 0;
    for (unsigned r = 96; r < 112; ++r)
        for (unsigned g = 96; g < 112; ++g)
            for (unsigned b = 96; b < 112; ++b, ++i)
                colors.insert(colors.end(), i % 7 + 1, rgb(r, g, b));
    return colors;
}

// The reduction leaves exactly min(n, distinct) leaves; the flat version used
// for whole images gives the same palette as the tree.
TEST(Octree, ReductionKeepsExactlyTheWantedCountAndMatchesTheFlatLeaves)
{
    // Seed 4 uses the dense cube, seed 3 uses 6 levels per channel (at most 216 colours), and seed
    // 1 uses the full range.
    for (unsigned seed : {1u, 3u, 4u}) {
        const Colors colors
            = seed == 4 ? denseColors() : randomColors(2000, seed, seed == 3 ? 6 : 256);
        // n covers negative values, zero, values on and around 256, and values beyond any distinct
        // count here.
        for (int n : {-1, 0, 1, 2, 7, 64, 100, 255, 256, 1000, 3000, 4096, 5000}) {
            QA_Octree<char> tree;
            const Palette<unsigned int> slow = run(tree, colors, n);
            std::set<std::uint32_t> distinct;
            for (std::uint32_t c : colors)
                distinct.insert(c & 0xFFFFFFu);
            // The expected size is n clamped to 0..distinct: n = -1 gives 0, and n = 5000 on the
            // dense cube gives 4096.
            EXPECT_EQ(slow.colors.size(),
                std::size_t(std::max(0, std::min<int>(n, int(distinct.size())))))
                << "seed " << seed << " n " << n;
            EXPECT_EQ(tree.leafCount(), slow.colors.size());

            // The histogram path builds OctreeLeaves from the same pixels and reduces it with the
            // same n; its collected leaves must equal the tree's palette entry for entry.
            ColorHistogram histogram;
            histogram.add(colors.data(), colors.size());
            OctreeLeaves leaves(histogram);
            leaves.reduce(n);
            Palette<unsigned int> fast;
            leaves.collectLeaves(fast);
            EXPECT_EQ(fast.colors, slow.colors) << "seed " << seed << " n " << n;
        }
    }
}

// ---- median cut

TEST(MedianCut, SplitsAtTheWeightedMedian)
{
    // Weights 1, 1 and 5 over 7 pixels: the two light colours share a box with mean (10 + 20) / 2
    // = 15, and the heavy colour stands alone.
    QA_MedianCut cut({{rgb(10, 0, 0), 1}, {rgb(20, 0, 0), 1}, {rgb(30, 0, 0), 5}});
    cut.reduce(2);
    Palette<unsigned int> p;
    cut.getPalette(p);
    EXPECT_EQ(p.colors, (std::vector<Color16> {rgb8(15, 0, 0), rgb8(30, 0, 0)}));
}

TEST(MedianCut, EdgeCases)
{
    struct Case {
        const char* what;
        WeightedColorList colors;
        int n;
        std::vector<Color16> expected;
    };
    // Expected means: (100 + 200) / 2 = 150 in the first case, and 90 * 2 / 3 = 60, 30 * 2 / 3 =
    // 20 and 3 * 2 / 3 = 2 in the last. In the second case the expected order differs from the
    // input order.
    const Case cases[] = {
        {"a first colour with more than half the pixels stands alone",
            {{rgb(0, 0, 0), 10}, {rgb(100, 0, 0), 1}, {rgb(200, 0, 0), 1}}, 2,
            {rgb8(0, 0, 0), rgb8(150, 0, 0)}},
        {"more wanted than colours: one entry per colour",
            {{rgb(0, 0, 0), 1}, {rgb(0, 100, 0), 2}, {rgb(0, 0, 200), 3}}, 10,
            {rgb8(0, 0, 200), rgb8(0, 0, 0), rgb8(0, 100, 0)}},
        {"one colour wanted: the weighted mean", {{rgb(0, 0, 0), 1}, {rgb(90, 30, 3), 2}}, 1,
            {rgb8(60, 20, 2)}},
    };
    for (const Case& c : cases) {
        QA_MedianCut cut(c.colors);
        cut.reduce(c.n);
        Palette<unsigned int> p;
        cut.getPalette(p);
        EXPECT_EQ(p.colors, c.expected) << c.what;
        // The literal version must reach the same palette for each case.
        literal::MedianCut plain(c.colors);
        plain.reduce(c.n);
        Palette<unsigned int> q;
        plain.getPalette(q);
        EXPECT_EQ(q.colors, c.expected) << c.what << " (literal)";
    }
}

TEST(MedianCut, MatchesTheLiteralVersion)
{
    for (unsigned seed : {5u, 6u}) {
        const Colors colors = randomColors(4000, seed, seed == 6 ? 12 : 256);
        QA_Octree<char> tree;
        for (std::uint32_t c : colors)
            tree.addColor(c);
        // The weighted list comes from the octree's leaves, and the histogram of the same pixels
        // must give the identical list, so the constructors below all start from the same data.
        const WeightedColorList list = octreeLeavesToWeightedColors(tree);
        ColorHistogram histogram;
        histogram.add(colors.data(), colors.size());
        EXPECT_EQ(weightedColorsFromHistogram(histogram), list);
        // Zero, one, powers of two, and a count above the number of distinct colours.
        for (int n : {0, 1, 2, 16, 256, 1024, 5000}) {
            QA_MedianCut fast(list);
            literal::MedianCut plain(list);
            // The colours were already given to the constructor, so run adds none and only reduces
            // and reads the palette.
            const Palette<unsigned int> expected = run(plain, {}, n);
            EXPECT_EQ(run(fast, {}, n).colors, expected.colors) << "seed " << seed << " n " << n;
            // A median cut built directly from the histogram must match as well.
            QA_MedianCut fromHistogram(histogram);
            EXPECT_EQ(run(fromHistogram, {}, n).colors, expected.colors)
                << "seed " << seed << " n " << n << " (histogram)";
        }
    }
}

// Counts are kept in 40 bits beside the colour: up to 2^40 - 1 they count in
// full, beyond that the list is refused rather than counted wrong.
TEST(MedianCut, CountsUpTo2To40)
{
    const std::uint64_t most = QA_MedianCut::MaxCount;
    // Black at the largest allowed count and blue one below it, so the box totals reach about
    // 2^41.
    QA_MedianCut big({{rgb(0, 0, 0), most}, {rgb(255, 0, 0), 1}, {rgb(0, 0, 255), most - 1}});
    big.reduce(2);
    Palette<unsigned int> p;
    big.getPalette(p);
    // Red and blue are equally wide, so red is cut: black and blue share red
    // 0, and black's count alone is not more than half, so the cut falls
    // after black; the other box's mean is nearly all blue.
    EXPECT_EQ(p.colors, (std::vector<Color16> {rgb8(0, 0, 0), rgb8(0, 0, 254)}));
    // A count one above MaxCount makes the constructor throw std::length_error.
    EXPECT_THROW(QA_MedianCut({{rgb(1, 2, 3), most + 1}}), std::length_error);
}

// ---- popularity

TEST(Popularity, FullerBucketsFirstWithTruncatedMeans)
{
    QA_Popularity q;
    // Only two buckets are filled, three colours around 201 and two around 1.5, so only two
    // entries come back although three are wanted.
    const Palette<unsigned int> p = run(q,
        {rgb(0, 0, 0), rgb(3, 3, 3), rgb(200, 200, 200), rgb(201, 201, 201), rgb(202, 202, 202)},
        3);
    // Means are truncated: (200 + 201 + 202) / 3 = 201 and (0 + 3) / 2 = 1. The fuller bucket
    // comes first.
    EXPECT_EQ(p.colors, (std::vector<Color16> {rgb8(201, 201, 201), rgb8(1, 1, 1)}));
}

TEST(Popularity, MatchesTheLiteralVersionAndTheHistogramPath)
{
    for (unsigned seed : {7u, 8u}) {
        // Seed 8 uses 20 levels per channel, so colours repeat often; seed 7 uses the full range.
        const Colors colors = randomColors(5000, seed, seed == 8 ? 20 : 256);
        // Negative and zero counts are included.
        for (int n : {-3, 0, 1, 16, 256, 1024}) {
            QA_Popularity fast;
            literal::Popularity plain;
            const Palette<unsigned int> expected = run(plain, colors, n);
            EXPECT_EQ(run(fast, colors, n).colors, expected.colors);
            ColorHistogram histogram;
            histogram.add(colors.data(), colors.size());
            QA_Popularity viaHistogram;
            // The histogram is added whole rather than colour by colour, and the result must still
            // match.
            viaHistogram.addHistogram(histogram);
            EXPECT_EQ(run(viaHistogram, {}, n).colors, expected.colors);
        }
    }
}

// ---- uniform

TEST(Uniform, SinglePixelFillsItsBins)
{
    QA_Uniform q;
    // One pixel and n = 2, yet the palette has 256 entries.
    const Palette<unsigned int> p = run(q, {rgb(200, 100, 50)}, 2);
    ASSERT_EQ(p.colors.size(), 256u);
    // Red 200 falls into red bin 200 / 32 = 6, which covers entries 192 to 223; all of these get
    // red 200 and every other entry gets red 0.
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(p.colors[i].r, i / 32 == 6 ? 200u << 8 : 0u) << i;
    // Entry 204, inside that bin, holds the whole colour.
    EXPECT_EQ(p.colors[204], rgb8(200, 100, 50));
}

TEST(Uniform, NoColorsGive256Black)
{
    QA_Uniform q;
    // With no colours there are still 256 entries, checked here at the last one.
    const Palette<unsigned int> p = run(q, {}, 16);
    ASSERT_EQ(p.colors.size(), 256u);
    EXPECT_EQ(p.colors[255], rgb8(0, 0, 0));
}

TEST(Uniform, MatchesTheLiteralVersion)
{
    const Colors colors = randomColors(3000, 9);
    QA_Uniform fast, viaHistogram;
    literal::Uniform plain;
    // The literal version supplies the expected palette for both the colour-by-colour path and the
    // histogram path.
    const Palette<unsigned int> expected = run(plain, colors, 16);
    EXPECT_EQ(run(fast, colors, 16).colors, expected.colors);
    ColorHistogram histogram;
    histogram.add(colors.data(), colors.size());
    viaHistogram.addHistogram(histogram);
    EXPECT_EQ(run(viaHistogram, {}, 16).colors, expected.colors);
}

// ---- distinct HSB

// The next value rand() would give after srand(seed) and `draws` draws.
int randAfter(unsigned seed, int draws)
{
    // Reseeding restarts the sequence, so the value returned is the (draws + 1)th value after
    // srand(seed).
    std::srand(seed);
    for (int i = 0; i < draws; ++i)
        std::rand();
    return std::rand();
}

TEST(DistinctHSB, FewerDistinctThanWantedGivesAllByCountWithoutRandomNumbers)
{
    QA_DistinctHSB q;
    const Colors colors
        = {rgb(1, 2, 3), rgb(9, 9, 9), rgb(9, 9, 9), rgb(50, 0, 0), rgb(9, 9, 9), rgb(50, 0, 0)};
    // Seeding just before the run lets the next rand() show whether the quantiser drew any
    // numbers.
    std::srand(42);
    const Palette<unsigned int> p = run(q, colors, 5);
    const int next = std::rand();
    // The next value is the first one after srand(42), so the run drew none.
    EXPECT_EQ(next, randAfter(42, 0));
    // Three distinct colours, fewer than 5, ordered by count: (9, 9, 9) three times, (50, 0, 0)
    // twice, (1, 2, 3) once.
    EXPECT_EQ(p.colors, (std::vector<Color16> {rgb8(9, 9, 9), rgb8(50, 0, 0), rgb8(1, 2, 3)}));
}

TEST(DistinctHSB, ExactlyWantedGivesMostFrequentFirstThenByCount)
{
    QA_DistinctHSB q;
    const Colors colors
        = {rgb(1, 2, 3), rgb(9, 9, 9), rgb(9, 9, 9), rgb(50, 0, 0), rgb(9, 9, 9), rgb(50, 0, 0)};
    // With n equal to the distinct count, the order is the same as when there are fewer distinct
    // colours than wanted.
    const Palette<unsigned int> p = run(q, colors, 3);
    EXPECT_EQ(p.colors, (std::vector<Color16> {rgb8(9, 9, 9), rgb8(50, 0, 0), rgb8(1, 2, 3)}));
}

TEST(DistinctHSB, TopByteMakesADistinctEntry)
{
    QA_DistinctHSB q;
    // The two inputs differ only in the top byte, and they give two entries with the same
    // channels.
    const Palette<unsigned int> p = run(q, {0xFF102030u, 0x00102030u}, 4);
    EXPECT_EQ(p.colors, (std::vector<Color16> {rgb8(0x10, 0x20, 0x30), rgb8(0x10, 0x20, 0x30)}));
}

TEST(DistinctHSB, NothingWantedOrNothingFedGivesNothing)
{
    // A zero or negative n gives an empty palette, and so does n = 1 with no colours.
    for (int n : {0, -5}) {
        QA_DistinctHSB q;
        EXPECT_TRUE(run(q, {rgb(1, 2, 3)}, n).colors.empty());
    }
    QA_DistinctHSB empty;
    EXPECT_TRUE(run(empty, {}, 1).colors.empty());
}

TEST(DistinctHSB, MatchesTheLiteralVersion)
{
    for (unsigned seed : {10u, 11u}) {
        // Seed 11 uses 9 levels per channel (at most 729 colours), so n = 1024 and n = 4000 exceed
        // the distinct count while the smaller n do not.
        const Colors colors = randomColors(3000, seed, seed == 11 ? 9 : 256);
        for (int n : {1, 2, 16, 256, 1024, 4000}) {
            QA_DistinctHSB fast;
            literal::DistinctHSB plain;
            // Both versions start from the same seed, and the rand() value after each run must
            // match, so both leave the generator at the same place.
            std::srand(seed);
            const Palette<unsigned int> expected = run(plain, colors, n);
            const int nextPlain = std::rand();
            std::srand(seed);
            EXPECT_EQ(run(fast, colors, n).colors, expected.colors)
                << "seed " << seed << " n " << n;
            EXPECT_EQ(std::rand(), nextPlain);
        }
    }
}

// Colours of a few saturations and values but many hues (the largest and
// smallest channel fixed, the middle one free, in every order): saturation
// and value leave at most n colours apart, so the hue decides first; greys
// and values that differ only in the top byte share their components.
TEST(DistinctHSB, HueDecidesWhereSaturationAndValueCannot)
{
    Colors colors;
    std::mt19937 gen(21);
    for (unsigned large : {255u, 200u})
        for (unsigned small : {0u, 50u})
            for (unsigned mid = small; mid <= large; mid += 3) {
                const unsigned orders[6][3]
                    = {{large, mid, small}, {large, small, mid}, {mid, large, small},
                        {small, large, mid}, {mid, small, large}, {small, mid, large}};
                for (const auto& o : orders)
                    colors.push_back((gen() % 3 == 0 ? 0x40000000u : 0u) | rgb(o[0], o[1], o[2]));
            }
    // 52 greys, from 0 to 255 in steps of 5.
    for (unsigned v = 0; v < 256; v += 5)
        colors.push_back(rgb(v, v, v));
    // Shuffling with the seeded generator keeps the order the same on every run while breaking up
    // the grouping by hue.
    std::shuffle(colors.begin(), colors.end(), gen);
    for (int n : {3, 4, 100, 500}) {
        QA_DistinctHSB fast;
        literal::DistinctHSB plain;
        std::srand(5);
        const Palette<unsigned int> expected = run(plain, colors, n);
        const int nextPlain = std::rand();
        std::srand(5);
        EXPECT_EQ(run(fast, colors, n).colors, expected.colors) << "n " << n;
        EXPECT_EQ(std::rand(), nextPlain);
    }
}

// ---- Wu

TEST(Wu, EdgeCases)
{
    struct Case {
        const char* what;
        Colors colors;
        int k;
        std::vector<Color16> expected;
    };
    // Three colours with 16 wanted give three entries; with no pixels one black entry still comes
    // back, while k = 0 gives none.
    const Case cases[] = {
        {"one colour: no cut, the colour exactly", {rgb(77, 88, 99), rgb(77, 88, 99)}, 8,
            {rgb8(77, 88, 99)}},
        {"two colours in two cells: lower part first",
            {rgb(250, 10, 10), rgb(10, 10, 10), rgb(250, 10, 10)}, 2,
            {rgb8(10, 10, 10), rgb8(250, 10, 10)}},
        {"more wanted than cells: as many boxes as cuts",
            {rgb(0, 0, 0), rgb(255, 255, 255), rgb(0, 0, 255)}, 16,
            {rgb8(0, 0, 0), rgb8(255, 255, 255), rgb8(0, 0, 255)}},
        {"no pixels: one black entry", {}, 4, {rgb8(0, 0, 0)}},
        {"nothing wanted: nothing", {rgb(1, 2, 3)}, 0, {}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh quantiser of each kind, sized for the case's pixel count, which
        // is 0 for the empty case.
        QA_Wu fast(c.colors.size());
        EXPECT_EQ(run(fast, c.colors, c.k).colors, c.expected) << c.what;
        literal::Wu plain(c.colors.size());
        EXPECT_EQ(run(plain, c.colors, c.k).colors, c.expected) << c.what << " (literal)";
    }
}

// A million pixels mixed black and white keep the cut search exact, and
// more than 2^31 in a channel's sum (9 million white pixels) stays exact.
TEST(Wu, LargeSumsDoNotOverflow)
{
    // 333,334 black pixels (where i is divisible by 3) and 666,666 white ones; the two-box cut
    // must still separate exactly these.
    Colors colors(1000000);
    for (std::size_t i = 0; i < colors.size(); ++i)
        colors[i] = i % 3 ? rgb(255, 255, 255) : rgb(0, 0, 0);
    QA_Wu mixed(colors.size());
    EXPECT_EQ(
        run(mixed, colors, 2).colors, (std::vector<Color16> {rgb8(0, 0, 0), rgb8(255, 255, 255)}));

    QA_Wu bright;
    ColorHistogram* histogram = new ColorHistogram();
    // 9,000,000 * 255 = 2,295,000,000 in each channel's sum, which is above 2^31 = 2,147,483,648.
    histogram->add(rgb(255, 255, 255), 9000000);
    histogram->add(rgb(250, 0, 0), 1000);
    // The histogram is handed over in a unique_ptr, so bright takes ownership of it.
    bright.addHistogram(std::unique_ptr<ColorHistogram>(histogram));
    EXPECT_EQ(
        run(bright, {}, 2).colors, (std::vector<Color16> {rgb8(250, 0, 0), rgb8(255, 255, 255)}));
}

// The box and variance tables follow the wanted count: 1024 boxes (more
// than 512) are made when the colours allow.
TEST(Wu, MoreThan512Boxes)
{
    Colors colors;
    // 32 * 32 * 4 = 4096 distinct colours, four times the wanted count; the offset (r + g) & 7
    // shifts blue by 0 to 7 between neighbouring red-green cells.
    for (unsigned r = 0; r < 32; ++r)
        for (unsigned g = 0; g < 32; ++g)
            for (unsigned b = 0; b < 4; ++b)
                colors.push_back(rgb(r * 8 + 3, g * 8 + 3, b * 64 + 3 + ((r + g) & 7)));
    QA_Wu fast(colors.size());
    const Palette<unsigned int> p = run(fast, colors, 1024);
    EXPECT_EQ(p.colors.size(), 1024u);
    literal::Wu plain(colors.size());
    EXPECT_EQ(run(plain, colors, 1024).colors, p.colors);
}

TEST(Wu, FeedingPastTheCapacityCountsEveryColor)
{
    // Capacity 1 while 500 colours are added; every colour must still be counted, as the literal
    // version with the same capacity checks.
    QA_Wu fast(1);
    literal::Wu plain(1);
    const Colors colors = randomColors(500, 12);
    EXPECT_EQ(run(fast, colors, 8).colors, run(plain, colors, 8).colors);
}

TEST(Wu, MatchesTheLiteralVersion)
{
    for (unsigned seed : {13u, 14u, 15u}) {
        // Seed 15 uses 7 levels per channel, so there are at most 343 distinct colours and many
        // repeats.
        const Colors colors = randomColors(6000, seed, seed == 15 ? 7 : 256);
        for (int n : {1, 2, 16, 256, 1024}) {
            QA_Wu fast(colors.size());
            literal::Wu plain(colors.size());
            EXPECT_EQ(run(fast, colors, n).colors, run(plain, colors, n).colors)
                << "seed " << seed << " n " << n;
        }
    }
}

// Colours on a grid of 17 values a channel: some lie exactly as far from a
// box dropped at the edge of a cube's candidate list as from the box that
// bounds it, and the lower of the two must still win the tie.
TEST(Wu, TiesAtTheEdgeOfTheCandidateBoxesGoToTheLowerBox)
{
    // With 17 levels, channels sit at steps of about 16: level 1 is 255 / 16 = 15, and level 16 is
    // 255.
    const Colors colors = randomColors(900, 139, 17);
    QA_Wu fast(colors.size());
    literal::Wu plain(colors.size());
    EXPECT_EQ(run(fast, colors, 256).colors, run(plain, colors, 256).colors);
}

// ---- NeuQuant

TEST(NeuQuant, UntrainedNetworkIsAGrayRamp)
{
    // The four neurons start evenly spaced as greys: neuron i is i * 256 / 4.
    QA_NQuant q(4);
    EXPECT_EQ(run(q, {}, 4).colors,
        (std::vector<Color16> {
            rgb8(0, 0, 0), rgb8(64, 64, 64), rgb8(128, 128, 128), rgb8(192, 192, 192)}));
}

TEST(NeuQuant, SmallNetworksMoveOnlyTheWinner)
{
    QA_NQuant q(8);
    // A single learning step on white, with no other pixels.
    q.learn(rgb(255, 255, 255));
    Palette<unsigned int> p;
    q.getPalette(p);
    // Neuron 7 (grey 224) wins and moves all the way (alpha 1024).
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(p.colors[i], rgb8(i * 32, i * 32, i * 32)) << i;
    EXPECT_EQ(p.colors[7], rgb8(255, 255, 255));
}

TEST(NeuQuant, LongRunsSettleAtAlpha38)
{
    QA_NQuant q(1);
    // 2000 black steps come first, so the single white step happens after the rate has settled.
    for (int i = 0; i < 2000; ++i)
        q.learn(rgb(0, 0, 0));
    q.learn(rgb(255, 255, 255));
    Palette<unsigned int> p;
    q.getPalette(p);
    // 0 - (38 * (0 - 4080)) / 1024 = 151, >> 4 = 9.
    EXPECT_EQ(p.colors, std::vector<Color16> {rgb8(9, 9, 9)});
}

TEST(NeuQuant, NetworkSizeBelowOneGivesNothing)
{
    for (int n : {0, -1}) {
        // The size also serves as the wanted count here.
        QA_NQuant q(n);
        EXPECT_TRUE(run(q, randomColors(100, 16), n).colors.empty());
    }
}

TEST(NeuQuant, MatchesTheLiteralVersion)
{
    // Random colours, and greys, which sit at equal distances from pairs of
    // the starting network's neurons (the first one must win).
    Colors grays;
    // i * 7 % 256 steps through the greys, and multiplying by 0x010101 copies the value into all
    // three channels; for example, i = 40 gives 280 % 256 = 24, so 0x181818.
    for (int i = 0; i < 20000; ++i)
        grays.push_back(std::uint32_t(i * 7 % 256) * 0x010101u);
    for (const Colors& colors : {randomColors(20000, 17), grays})
        for (int n : {1, 2, 7, 16, 255, 256, 1024}) {
            QA_NQuant fast(n);
            literal::NQuant plain(n);
            // Both versions are seeded alike before their runs, so any random numbers they draw
            // are the same.
            std::srand(99);
            const Palette<unsigned int> expected = run(plain, colors, n);
            std::srand(99);
            EXPECT_EQ(run(fast, colors, n).colors, expected.colors) << n;
        }
}

} // namespace
