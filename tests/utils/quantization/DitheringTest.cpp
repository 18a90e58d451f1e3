// The palette lookup and the dithering kinds: documented numbers first, then
// the library against the plain versions in literal/.

#include "TestImages.h"
#include "literal/LiteralMapping.h"

#include "utils/quantization/Dithering.h"
#include "utils/quantization/Dithering_ErrorDiffusion.h"
#include "utils/quantization/Dithering_Ordered.h"
#include "utils/quantization/OctreePaletteLookup.h"

#include "support/PaletteBuilders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using namespace testimages;
using hmtest::packed;
using hmtest::paletteOf;
using hmtest::rgb8;

// The library's mapping: lookup filled from the palette, kind by type.
std::unique_ptr<HMImage> dither(const HMImage& image, const Palette<unsigned int>& palette,
    int type, int format = HMImage::MODE_INDEXED_32BIT)
{
    OctreePaletteLookup lookup;
    for (std::size_t i = 0; i < palette.colors.size(); ++i)
        lookup.addPaletteColor(packed(palette.colors[i]), std::uint32_t(i));
    std::unique_ptr<Dithering> kind(Dithering::create(type, &lookup, palette.colors.size()));
    return std::unique_ptr<HMImage>(kind->apply(image, palette, format));
}

// Both lookups answer each question the same way.
struct Lookups {
    OctreePaletteLookup fast;
    literal::Lookup plain;
    explicit Lookups(const Palette<unsigned int>& p)
    {
        for (std::size_t i = 0; i < p.colors.size(); ++i) {
            fast.addPaletteColor(packed(p.colors[i]), std::uint32_t(i));
            plain.addPaletteColor(packed(p.colors[i]), std::uint32_t(i));
        }
    }
    std::uint32_t nearest(std::uint32_t c)
    {
        const std::uint32_t a = fast.nearestIndex(c);
        EXPECT_EQ(a, plain.nearestIndex(c)) << std::hex << c;
        return a;
    }
};

TEST(Lookup, DocumentedAnswers)
{
    struct Case {
        const char* what;
        Palette<unsigned int> palette;
        std::uint32_t color;
        std::uint32_t index;
    };
    const Case cases[] = {
        {"the search stays below depth 1: not the nearest",
            paletteOf({rgb8(96, 96, 96), rgb8(128, 128, 128)}), 0x7F7F7Fu, 0},
        {"a path that breaks at depth 1 searches the whole octree",
            paletteOf({rgb8(0, 0, 0), rgb8(255, 255, 255)}), 0x646464u, 0},
        {"a palette colour maps to its last entry",
            paletteOf({rgb8(9, 9, 9), rgb8(50, 60, 70), rgb8(9, 9, 9)}), 0x090909u, 2},
        {"equal distances go to the first leaf in octree order",
            paletteOf({rgb8(12, 10, 10), rgb8(10, 10, 12)}), 0x0B0A0Bu, 1},
        {"the top byte is ignored", paletteOf({rgb8(0, 0, 0), rgb8(255, 255, 255)}), 0xFFF0F0F0u,
            1},
    };
    for (const Case& c : cases) {
        Lookups l(c.palette);
        EXPECT_EQ(l.nearest(c.color), c.index) << c.what;
        EXPECT_EQ(l.nearest(c.color), c.index) << c.what << " (cached)";
    }
}

TEST(Lookup, ColorTableKeepsEveryEntry)
{
    OctreePaletteLookup lookup;
    lookup.addPaletteColor(0x010203u, 0);
    lookup.addPaletteColor(0x010203u, 1);
    EXPECT_EQ(lookup.colorOfIndex(0), 0x010203u);
    EXPECT_EQ(lookup.colorOfIndex(1), 0x010203u);
    EXPECT_EQ(lookup.colorOfIndex(5), 0xFFFFFFFFu);
    OctreePaletteLookup empty;
    EXPECT_EQ(empty.nearestIndex(0x123456u), 0u);
}

TEST(Lookup, MatchesTheLiteralSearchOnRandomColors)
{
    std::mt19937 gen(3);
    for (int size : {1, 2, 5, 16, 256, 1024}) {
        Palette<unsigned int> p;
        for (int i = 0; i < size; ++i)
            p.colors.push_back(rgb8(gen() % 256, gen() % 256, gen() % 256));
        Lookups l(p);
        for (int i = 0; i < 3000; ++i)
            l.nearest(gen() & 0xFFFFFFFFu);
    }
}

// The documented results of a 4x1 grey (100, 100, 100) on black and white.
TEST(Dithering, GrayOnBlackAndWhite)
{
    const Palette<unsigned int> bw = paletteOf({rgb8(0, 0, 0), rgb8(255, 255, 255)});
    const auto row = uniformImage(4, 1, rgb(100, 100, 100));
    struct Case {
        int type;
        std::vector<std::uint32_t> indexes;
    };
    const Case cases[] = {
        {DitheringType::NEAREST, {0, 0, 0, 0}},
        // 100 -> 0 (error 100, 44 on); 144 -> 1 (-111, -49 on); 51 -> 0 (51,
        // 22 on); 122 -> 0.
        {DitheringType::FLOYD_STEINBERG, {0, 1, 0, 0}},
        {DitheringType::JARVIS_JUDICE_NINKE, {0, 0, 0, 1}},
        {DitheringType::ATKINSON, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        const auto out = dither(*row, bw, c.type);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->getMode(), HMImage::MODE_INDEXED_8BIT);
        EXPECT_EQ(indexesOf(*out), c.indexes) << DitheringType::name(c.type);
    }
    const auto square = uniformImage(2, 2, rgb(100, 100, 100));
    // Thresholds -47.8125, 15.9375 / 47.8125, -15.9375: only 147.8 is white.
    EXPECT_EQ(indexesOf(*dither(*square, bw, DitheringType::BAYER2)),
        (std::vector<std::uint32_t> {0, 0, 1, 0}));
}

TEST(Dithering, Names)
{
    EXPECT_STREQ(DitheringType::name(0), "Nearest");
    EXPECT_STREQ(DitheringType::name(3), "Jarvis, Judice & Ninke");
    EXPECT_STREQ(DitheringType::name(6), "Two Row Sierra");
    EXPECT_STREQ(DitheringType::name(12), "Bayer8");
    EXPECT_STREQ(DitheringType::name(13), "");
}

// The thresholds are centred on zero: (m - (N - 1) / 2) / N * 255 / s.
TEST(Dithering, OrderedThresholds)
{
    Dithering_Ordered bayer2(nullptr, DitheringType::BAYER2, 4);
    ASSERT_EQ(bayer2.matrixWidth() * bayer2.matrixHeight(), 4);
    EXPECT_EQ(bayer2.thresholds()[0], -47.8125f);
    EXPECT_EQ(bayer2.thresholds()[1], 15.9375f);
    EXPECT_EQ(bayer2.thresholds()[2], 47.8125f);
    EXPECT_EQ(bayer2.thresholds()[3], -15.9375f);
    for (int type = DitheringType::BAYER2; type <= DitheringType::BAYER8; ++type) {
        Dithering_Ordered ordered(nullptr, type, 16);
        const std::int64_t n = ordered.matrixWidth() * ordered.matrixHeight();
        double sum = 0;
        for (std::int64_t i = 0; i < n; ++i)
            sum += ordered.thresholds()[i];
        EXPECT_NEAR(sum, 0.0, 1e-4) << type;
    }
    Dithering_Ordered bayer4(nullptr, DitheringType::BAYER4, 256);
    float largest = 0, smallest = 0;
    for (int i = 0; i < 16; ++i) {
        largest = std::max(largest, bayer4.thresholds()[i]);
        smallest = std::min(smallest, bayer4.thresholds()[i]);
    }
    EXPECT_EQ(largest, 7.470703125f);
    EXPECT_EQ(smallest, -7.470703125f);
}

// Flat greys dithered onto black and white keep their tone: the error
// kernels that spread all of the error come within 1.5 levels of the grey
// (what leaves at the right and bottom edges; shares rounded toward minus
// infinity cost up to 6 more), and each ordered kind treats
// a grey and its mirror image alike.
TEST(Dithering, FlatGraysKeepTheirTone)
{
    const Palette<unsigned int> bw = paletteOf({rgb8(0, 0, 0), rgb8(255, 255, 255)});
    const auto meanLevel = [&bw](int gray, int type) {
        const auto image = uniformImage(128, 128, rgb(gray, gray, gray));
        const std::vector<std::uint32_t> indexes = indexesOf(*dither(*image, bw, type));
        double white = 0;
        for (std::uint32_t i : indexes)
            white += i;
        return 255.0 * white / double(indexes.size());
    };
    for (int gray : {31, 63, 95, 127, 128, 160, 192, 224}) {
        for (int type = DitheringType::FLOYD_STEINBERG; type < DitheringType::ATKINSON; ++type)
            EXPECT_NEAR(meanLevel(gray, type), gray, 1.5)
                << "grey " << gray << ", " << DitheringType::name(type);
        for (int type = DitheringType::BAYER2; type <= DitheringType::BAYER8; ++type)
            EXPECT_NEAR(meanLevel(gray, type), 255.0 - meanLevel(255 - gray, type), 8.0)
                << "grey " << gray << ", " << DitheringType::name(type);
    }
}

// A flat grey between two near greys of the palette keeps its mean under
// every kernel that spreads all of the error: the small errors of either
// sign are carried whole. With shares rounded toward minus infinity grey 100
// came out at 98.1 (Floyd-Steinberg) to 95.2 (Sierra) and 155 at 154;
// divided toward zero, the errors below the divisor of Jarvis, Judice & Ninke
// and of Stucki were lost and 100 stayed solid 101. Atkinson keeps back a
// quarter of each error, so a grey this near to an entry settles on that
// entry (an error of 4 leaves 3 to the pixel, which the entry 1 away still
// answers), where the rounding toward minus infinity made grey 100 97.4.
TEST(Dithering, FlatGrayBetweenNearGraysKeepsItsMean)
{
    struct Case {
        int gray, low, high;
    };
    const Case cases[] = {{100, 90, 101}, {155, 154, 165}, {97, 96, 120}};
    for (const Case& c : cases) {
        const Palette<unsigned int> p
            = paletteOf({rgb8(c.low, c.low, c.low), rgb8(c.high, c.high, c.high)});
        const auto image = uniformImage(128, 128, rgb(c.gray, c.gray, c.gray));
        for (int type = DitheringType::FLOYD_STEINBERG; type <= DitheringType::ATKINSON; ++type) {
            const std::vector<std::uint32_t> indexes = indexesOf(*dither(*image, p, type));
            double sum = 0;
            for (std::uint32_t i : indexes)
                sum += i ? c.high : c.low;
            const double mean = sum / double(indexes.size());
            const std::string what = "grey " + std::to_string(c.gray) + " onto "
                + std::to_string(c.low) + ", " + std::to_string(c.high) + ", "
                + DitheringType::name(type);
            if (type == DitheringType::ATKINSON)
                EXPECT_EQ(mean, c.gray - c.low < c.high - c.gray ? c.low : c.high) << what;
            else
                EXPECT_NEAR(mean, c.gray, 0.5) << what;
        }
    }
}

// An error and its negative give shares of opposite sign and equal size, so
// the image with every channel mirrored (255 - v), mapped onto black and
// white (mirrors of each other, and never at equal distance from a colour),
// gives the other entry for every pixel.
TEST(Dithering, MirroredImageGivesMirroredIndexes)
{
    const Palette<unsigned int> bw = paletteOf({rgb8(0, 0, 0), rgb8(255, 255, 255)});
    // Smooth ramps with noise: errors of every size and of both signs.
    std::mt19937 gen(11);
    std::vector<std::uint32_t> pixels, mirrored;
    for (int y = 0; y < 37; ++y)
        for (int x = 0; x < 61; ++x) {
            const std::uint32_t c = rgb(std::min<unsigned>(255, unsigned(x * 4) + gen() % 24),
                unsigned(y * 6) + gen() % 24, gen() % 256);
            pixels.push_back(c);
            mirrored.push_back(c ^ 0xFFFFFFu);
        }
    const auto image = rgbImage(61, 37, pixels);
    const auto mirror = rgbImage(61, 37, mirrored);
    for (int type = DitheringType::FLOYD_STEINBERG; type <= DitheringType::ATKINSON; ++type) {
        const std::vector<std::uint32_t> a = indexesOf(*dither(*image, bw, type));
        std::vector<std::uint32_t> b = indexesOf(*dither(*mirror, bw, type));
        for (std::uint32_t& i : b)
            i = 1 - i;
        EXPECT_EQ(a, b) << DitheringType::name(type);
    }
}

TEST(Dithering, KernelsAndOrigins)
{
    struct Case {
        int type, width, height, divisor, origin;
        bool shift;
    };
    const Case cases[] = {{1, 3, 2, 4, 1, true}, {2, 5, 2, 5, 2, true}, {3, 5, 3, 48, 2, false},
        {4, 5, 3, 42, 2, false}, {5, 5, 3, 5, 2, true}, {6, 5, 2, 4, 2, true},
        {7, 3, 2, 2, 1, true}, {8, 4, 3, 3, 1, true}};
    for (const Case& c : cases) {
        Dithering_ErrorDiffusion k(nullptr, c.type);
        EXPECT_EQ(k.kernelWidth(), c.width) << c.type;
        EXPECT_EQ(k.kernelHeight(), c.height) << c.type;
        EXPECT_EQ(k.divisor(), c.divisor) << c.type;
        EXPECT_EQ(k.shifts(), c.shift) << c.type;
        EXPECT_EQ(k.originColumn(), c.origin) << c.type;
    }
}

// The thresholds lower a channel as often as they raise it, by less than
// half the way between black and white.
TEST(Dithering, BlackAndWhiteStaySolidUnderOrderedDithering)
{
    const Palette<unsigned int> p = paletteOf({rgb8(0, 0, 0), rgb8(255, 255, 255)});
    const auto white = uniformImage(8, 8, rgb(255, 255, 255));
    const auto black = uniformImage(8, 8, rgb(0, 0, 0));
    for (int type = DitheringType::BAYER2; type <= DitheringType::BAYER8; ++type) {
        EXPECT_EQ(indexesOf(*dither(*white, p, type)), std::vector<std::uint32_t>(64, 1)) << type;
        EXPECT_EQ(indexesOf(*dither(*black, p, type)), std::vector<std::uint32_t>(64, 0)) << type;
    }
}

TEST(Dithering, ErrorDiffusionWithBrighterChoicesEqualsNearest)
{
    // Every entry is brighter than every pixel: all errors are negative, and
    // the darker colours they make still have the same nearest entry.
    const Palette<unsigned int> above = paletteOf({rgb8(255, 255, 255), rgb8(254, 255, 255)});
    const auto dark = uniformImage(5, 3, rgb(10, 20, 30));
    for (int type = 1; type <= 8; ++type)
        EXPECT_EQ(indexesOf(*dither(*dark, above, type)), indexesOf(*dither(*dark, above, 0)))
            << type;
}

TEST(Dithering, OnePixelWideImages)
{
    const Palette<unsigned int> p
        = paletteOf({rgb8(0, 0, 0), rgb8(255, 255, 255), rgb8(128, 128, 128)});
    const auto column = noisyImage(1, 9, 6);
    for (int type = 0; type < DitheringType::COUNT; ++type)
        EXPECT_EQ(indexesOf(*dither(*column, p, type)), literal::ditherIndexes(*column, p, type))
            << type;
}

TEST(Dithering, OutputFormats)
{
    Palette<unsigned int> p256;
    for (unsigned i = 0; i < 256; ++i)
        p256.colors.push_back(Color16(i << 8 | 0x7F, i << 8, 255 - i, 1234));
    p256.hints[Palette<unsigned int>::HINT_NAME] = "ramp";
    std::vector<std::uint32_t> px;
    for (unsigned i = 0; i < 256; ++i)
        px.push_back(rgb(i, i, 0));
    const auto image = rgbImage(16, 16, px);

    const auto cont = dither(*image, p256, 0, HMImage::MODE_CONTINUOUS);
    ASSERT_EQ(cont->getMode(), HMImage::MODE_CONTINUOUS);
    EXPECT_EQ(cont->getContinuousData()[0], 0.0f);
    EXPECT_EQ(cont->getContinuousData()[255], 65279.00390625f);

    const auto eight = dither(*image, p256, 0);
    ASSERT_EQ(eight->getMode(), HMImage::MODE_INDEXED_8BIT);
    Palette<unsigned int> got;
    eight->getPalette(got);
    EXPECT_TRUE(got.hints.empty());
    EXPECT_EQ(got.colors[3], rgb8(3, 3, 0));

    Palette<unsigned int> p257 = p256;
    p257.colors.push_back(rgb8(1, 2, 3));
    const auto wide = dither(*image, p257, 0);
    ASSERT_EQ(wide->getMode(), HMImage::MODE_INDEXED_32BIT);
    Palette<unsigned int> kept;
    wide->getPalette(kept);
    EXPECT_EQ(kept, p257);
}

// Equal 8-bit colours in a small palette: each pixel gets the first.
TEST(Dithering, EightBitOutputUsesTheFirstEqualEntry)
{
    const Palette<unsigned int> p
        = paletteOf({rgb8(0, 0, 0), Color16(65535, 65535, 65535, 65535), rgb8(255, 255, 255)});
    const auto white = uniformImage(3, 1, rgb(255, 255, 255));
    EXPECT_EQ(indexesOf(*dither(*white, p, 0)), (std::vector<std::uint32_t> {1, 1, 1}));
    const std::unique_ptr<HMImage> plain(
        literal::dither(*white, p, HMImage::MODE_INDEXED_32BIT, 0));
    EXPECT_EQ(indexesOf(*plain), (std::vector<std::uint32_t> {1, 1, 1}));
}

TEST(Dithering, FallbacksAndRefusals)
{
    const Palette<unsigned int> p = paletteOf({rgb8(0, 0, 0), rgb8(255, 255, 255)});
    const auto image = noisyImage(6, 4, 7);
    const auto nearest = indexesOf(*dither(*image, p, 0));
    for (int type : {-1, 13, 99})
        EXPECT_EQ(indexesOf(*dither(*image, p, type)), nearest) << type;
    // Kinds built with a type outside their range map to the nearest entry.
    OctreePaletteLookup lookup;
    lookup.addPaletteColor(0, 0);
    lookup.addPaletteColor(0xFFFFFF, 1);
    Dithering_Ordered ordered(&lookup, 3, 2);
    Dithering_ErrorDiffusion diffusion(&lookup, 42);
    EXPECT_EQ(indexesOf(*std::unique_ptr<HMImage>(ordered.apply(*image, p, 3))), nearest);
    EXPECT_EQ(indexesOf(*std::unique_ptr<HMImage>(diffusion.apply(*image, p, 3))), nearest);

    EXPECT_EQ(dither(*image, Palette<unsigned int>(), 1), nullptr);
    const HMImage none(0, 0, HMImage::MODE_NONE, nullptr, p);
    EXPECT_EQ(dither(none, p, 1), nullptr);
}

// A source whose display image is 8-bit is read through its colours.
TEST(Dithering, EightBitSourceIsReadThroughItsColors)
{
    const Palette<unsigned int> src = paletteOf({rgb8(10, 10, 10), rgb8(240, 240, 240)});
    unsigned char* data = new unsigned char[4] {0, 1, 5, 0};
    const HMImage indexed(3, 1, HMImage::MODE_INDEXED_8BIT, data, src);
    const Palette<unsigned int> bw = paletteOf({rgb8(0, 0, 0), rgb8(255, 255, 255)});
    EXPECT_EQ(indexesOf(*dither(indexed, bw, 0)), (std::vector<std::uint32_t> {0, 1, 0}));
}

// Rows are diffused a few at a time, each a few pixels behind the one above;
// every height around a band's size, widths below and above that lag, and
// errors large enough to hit the clamps keep the literal row-by-row result.
TEST(Dithering, ErrorDiffusionOfEveryShapeMatchesTheLiteralVersion)
{
    const Palette<unsigned int> palettes[] = {hmtest::paletteOfRgb24({0x000000, 0xFFFFFF}),
        hmtest::paletteOfRgb24({0x102030, 0xF0E0D0, 0x808080, 0xFF0000})};
    for (int h = 1; h <= 10; ++h)
        for (int w : {1, 2, 3, 5, 6, 9, 31}) {
            const auto image = noisyImage(w, h, unsigned(100 * h + w), 120);
            for (const Palette<unsigned int>& p : palettes)
                for (int type = DitheringType::FLOYD_STEINBERG; type <= DitheringType::ATKINSON;
                     ++type)
                    EXPECT_EQ(indexesOf(*dither(*image, p, type, HMImage::MODE_INDEXED_32BIT)),
                        literal::ditherIndexes(*image, p, type))
                        << w << "x" << h << " " << DitheringType::name(type);
        }
}

TEST(Dithering, EveryKindMatchesTheLiteralVersion)
{
    const auto image = noisyImage(27, 13, 8);
    std::mt19937 gen(9);
    for (int size : {2, 16, 255, 256, 1000}) {
        Palette<unsigned int> p;
        for (int i = 0; i < size; ++i)
            p.colors.push_back(rgb8(gen() % 256, gen() % 256, gen() % 256));
        p.colors.push_back(p.colors[0]); // a duplicate entry
        for (int type = 0; type < DitheringType::COUNT; ++type)
            for (int format : {HMImage::MODE_INDEXED_32BIT, HMImage::MODE_CONTINUOUS}) {
                const auto fast = dither(*image, p, type, format);
                const std::unique_ptr<HMImage> plain(literal::dither(*image, p, format, type));
                ASSERT_EQ(fast->getMode(), plain->getMode());
                Palette<unsigned int> a, b;
                fast->getPalette(a);
                plain->getPalette(b);
                EXPECT_EQ(a, b);
                if (format == HMImage::MODE_CONTINUOUS) {
                    const float* x = fast->getContinuousData();
                    const float* y = plain->getContinuousData();
                    EXPECT_TRUE(std::equal(x, x + 27 * 13, y)) << size << " " << type;
                } else {
                    EXPECT_EQ(indexesOf(*fast), indexesOf(*plain)) << size << " " << type;
                }
            }
    }
}

} // namespace
