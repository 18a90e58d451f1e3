/*
 * Checks patternPalette against expected entry sequences: a table of pattern kinds, widths,
 * divider counts and mirroring, then fixed-size output, then the maxSize cap. Every case builds
 * its parameters through params, so each run uses the same divider entry and a maxSize of 1024,
 * which is why the cap test can expect exactly 1024 entries. Sources and expected sequences come
 * from the shared pattern support header, and results are compared entry for entry on colors.
 */
#include "huemill/algorithms/PatternPalette.h"

#include <gtest/gtest.h>

#include "support/PatternPalettes.h"

using namespace hmtest::pattern;

namespace {

// fixedSize is left as PatternParams sets it; the fixed-size test turns it on after calling this.
PatternParams params(int pattern, int width, int dividers, bool mirror = false)
{
    PatternParams p;
    p.pattern = pattern;
    p.width = width;
    p.divider = D;
    p.dividerSize = dividers;
    p.mirror = mirror;
    p.maxSize = 1024;
    return p;
}

} // namespace

// Rows read as source size, parameters, expected colors; e.g. interlacing with width 2 and no
// dividers repeats each of three entries twice, mirroring appends the reversed run, and width 0,
// pattern 7 or an empty source give no entries.
TEST(PatternPaletteTest, SequenceTable)
{
    struct Row {
        int n;
        PatternParams p;
        std::vector<Color16> out;
    } rows[] = {
        {3, params(PATTERN_INTERLACING, 1, 1), seq({0, d, 1, d, 2})},
        {3, params(PATTERN_INTERLACING, 2, 0), seq({0, 0, 1, 1, 2, 2})},
        {2, params(PATTERN_INTERLACING, 1, 1, true), seq({0, d, 1, 1, d, 0})},
        {2, params(PATTERN_POOR_MANS_DITHERING, 2, 1), seq({0, d, 0, 0, 1, 0, 1, 1})},
        {3, params(PATTERN_POOR_MANS_DITHERING, 1, 5), seq({0, 1, 2})},
        {3, params(PATTERN_POOR_MANS_DITHERING, 0, 5), {}},
        {2, params(PATTERN_FULL_EXTRUSION, 1, 1), seq({0, k, 0, 0, d, 0, 1})},
        {3, params(PATTERN_HALF_EXTRUSION, 1, 1), seq({0, d, 0, 1, d, 0, 1, 2})},
        {4, params(PATTERN_BUMPED, 1, 1), seq({0, d, 1, 0, d, 3, 2, 1, d, 2, 3, 3})},
        {4, params(PATTERN_BUMPED, 1, 1, true),
            seq({0, d, 1, 0, d, 3, 2, 1, d, 2, 3, 3, 3, 3, 2, d, 3, 2, 1, d, 1, 0, d, 0, d})},
        {2, params(PATTERN_BUMPED, 7, 2), seq({0, d, d})},
        {2, params(PATTERN_BUMPED, 7, 2, true), seq({0, d, d, 0, d, d})},
        {3, params(7, 1, 1), {}},
        {0, params(PATTERN_INTERLACING, 1, 1), {}},
        {0, params(PATTERN_FULL_EXTRUSION, 1, 1), {}},
        {0, params(PATTERN_BUMPED, 1, 1, true), {}},
        {1, params(PATTERN_BUMPED, 1, 1, true), {}},
    };
    // Counts rows so a failing comparison names its row.
    int line = 0;
    for (const Row& row : rows) {
        const Palette<unsigned int> out = patternPalette(source(row.n), row.p);
        EXPECT_EQ(out.colors, row.out) << "row " << line;
        EXPECT_TRUE(out.hints.empty());
        ++line;
    }
}

TEST(PatternPaletteTest, FixedSizePadsWithTheDividerOrCuts)
{
    PatternParams p = params(PATTERN_INTERLACING, 2, 0);
    p.fixedSize = true;
    // Interlacing width 2 on three entries would give 0,0,1,1,2,2; fixedSize keeps the source's
    // length of three.
    EXPECT_EQ(patternPalette(source(3), p).colors, seq({0, 0, 1}));
    p.mirror = true; // the mirrored half is cut off again
    EXPECT_EQ(patternPalette(source(3), p).colors, seq({0, 0, 1}));
    p = params(PATTERN_BUMPED, 1, 0);
    p.fixedSize = true;
    EXPECT_EQ(patternPalette(source(3), p).colors, seq({0, 1, 0}));
    // Width 0: no entries of its own, padded to the source size.
    p = params(PATTERN_HALF_EXTRUSION, 0, 0);
    p.fixedSize = true;
    EXPECT_EQ(patternPalette(source(3), p).colors, seq({d, d, d}));
    p.pattern = 9;
    EXPECT_EQ(patternPalette(source(2), p).colors, seq({d, d}));
    EXPECT_TRUE(patternPalette(source(0), p).colors.empty());
}

TEST(PatternPaletteTest, NeverMoreThanTheMaximum)
{
    // Sixteen entries at width 256 would make 4096 without the cap, so the result is cut to
    // maxSize.
    PatternParams p = params(PATTERN_INTERLACING, 256, 0);
    EXPECT_EQ(patternPalette(source(16), p).colors.size(), 1024u);
    // Each of patterns 0 to 4, mirrored or not, far exceeds 1024 entries with 300 sources at width
    // 256 and 256 dividers.
    for (int pattern = 0; pattern <= 4; ++pattern) {
        for (bool mirror : {false, true}) {
            PatternParams q = params(pattern, 256, 256, mirror);
            const Palette<unsigned int> out = patternPalette(source(300), q);
            EXPECT_EQ(out.colors.size(), 1024u) << pattern << " " << mirror;
        }
    }
    // Large sources with runs of no entries stay cheap and yield only dividers.
    PatternParams empty = params(PATTERN_FULL_EXTRUSION, 0, 0);
    EXPECT_EQ(patternPalette(source(100000), empty).colors, seq({0, k}));
    empty.pattern = PATTERN_HALF_EXTRUSION;
    EXPECT_TRUE(patternPalette(source(100000), empty).colors.empty());
}
