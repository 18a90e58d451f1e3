// Geometric operations, renumbering after a palette sort and mode conversions.

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>

#include "ImageTestUtil.h"
#include "utils/image/HMImage.h"
#include "utils/image/PackedRGB.h"

using namespace imagetest;

namespace {

// Every transform and conversion returns a raw HMImage pointer, and this wrapper makes each result
// deleted at the end of its scope.
typedef std::unique_ptr<HMImage> ImagePtr;

const Palette<unsigned int> kPalette6
    = paletteOfRgb24({0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFFFFFF});

// A 3x2 image whose pixel (x, y) shows entry y*3 + x in every mode.
std::vector<ImagePtr> sixPixelImages()
{
    // The same six-pixel picture is built in RGB, 8-bit indexed, 32-bit indexed and continuous
    // mode, so every test that loops over this list checks each mode against the same expected
    // colours.
    std::vector<ImagePtr> images;
    std::vector<unsigned int> argb;
    // RGB pixels are the palette colours with an opaque alpha byte, which is the form entries()
    // also produces.
    for (unsigned int i = 0; i < 6; ++i)
        argb.push_back(0xFF000000u | packRGB(kPalette6.colors[i]));
    images.emplace_back(rgb(3, 2, argb));
    images.emplace_back(indexed8(3, 2, {0, 1, 2, 3, 4, 5}, kPalette6));
    images.emplace_back(indexed32(3, 2, {0, 1, 2, 3, 4, 5}, kPalette6));
    // Entry i starts at i*65536/6 on the scale toContinuous uses below. i*65535/6 falls short of
    // that by i/6, which is under 1, so adding 1 lands inside entry i's band: i=5 gives 54612.5+1
    // = 54613.5, against a start of 54613.33.
    std::vector<float> values;
    for (int i = 0; i < 6; ++i)
        values.push_back(float(i) * 65535.0f / 6.0f + 1.0f);
    images.emplace_back(continuous(3, 2, values, kPalette6));
    return images;
}

// The colours shown, row by row.
std::vector<QRgb> shownPixels(const HMImage& img)
{
    // The walk uses the display image's own size, not getWidth/getHeight, and goes row by row, so
    // its order matches the entry lists in the cases.
    std::vector<QRgb> out;
    for (int y = 0; y < img.getQImage()->height(); ++y)
        for (int x = 0; x < img.getQImage()->width(); ++x)
            out.push_back(shown(img, x, y));
    return out;
}

// Turns a list of palette indexes into the opaque colours they should show, for comparison with
// shownPixels.
std::vector<QRgb> entries(std::initializer_list<int> order)
{
    std::vector<QRgb> out;
    for (int i : order)
        out.push_back(0xFF000000u | packRGB(kPalette6.colors[size_t(i)]));
    return out;
}

// The bytes a source holds: its raw values or its display image's bytes.
std::vector<unsigned char> sourceBytes(const HMImage& img)
{
    // The display image's bytes come first. When getData() is non-null, width*height*4 raw bytes
    // are appended, so a change to either buffer breaks equality with an earlier snapshot.
    const QImage* q = img.getQImage();
    std::vector<unsigned char> out(q->constBits(), q->constBits() + q->sizeInBytes());
    if (img.getData()) {
        const unsigned char* d = static_cast<const unsigned char*>(img.getData());
        out.insert(out.end(), d, d + img.getWidth() * img.getHeight() * 4);
    }
    return out;
}

} // namespace

TEST(ImageTransforms, EveryModeMovesPixelsTheSameWay)
{
    // One geometric operation under test: name labels failures, op returns a new image, and size
    // and pixels are the expected result.
    struct Case {
        const char* name;
        std::function<HMImage*(const HMImage&)> op;
        QSize size;
        std::vector<QRgb> pixels;
    };
    // The source rows are (0 1 2) over (3 4 5).
    const std::vector<Case> cases = {
        {"mirrorHorizontally", [](const HMImage& i) { return i.mirrorHorizontally(); }, QSize(3, 2),
            entries({3, 4, 5, 0, 1, 2})},
        {"mirrorVertically", [](const HMImage& i) { return i.mirrorVertically(); }, QSize(3, 2),
            entries({2, 1, 0, 5, 4, 3})},
        // Top row: the old left column read from the bottom up.
        {"rotateCW", [](const HMImage& i) { return i.rotateCW(); }, QSize(2, 3),
            entries({3, 0, 4, 1, 5, 2})},
        // Top row: the old right column read from the top down.
        {"rotateCCW", [](const HMImage& i) { return i.rotateCCW(); }, QSize(2, 3),
            entries({2, 5, 1, 4, 0, 3})},
    };
    // Every mode is combined with every operation, 4 x 4 runs, all from the same 3x2 source.
    for (const ImagePtr& source : sixPixelImages()) {
        for (const Case& c : cases) {
            // The snapshot is taken before each operation so the check after it shows the
            // operation left the source untouched.
            const std::vector<unsigned char> before = sourceBytes(*source);
            ImagePtr result(c.op(*source));
            ASSERT_TRUE(result) << c.name;
            EXPECT_EQ(result->getMode(), source->getMode()) << c.name;
            // Both the stored width/height and the display image size must match; rotations turn
            // 3x2 into 2x3.
            EXPECT_EQ(QSize(int(result->getWidth()), int(result->getHeight())), c.size) << c.name;
            EXPECT_EQ(result->getQImage()->size(), c.size) << c.name;
            // The mode is printed too, because the same case name repeats once per mode.
            EXPECT_EQ(shownPixels(*result), c.pixels) << c.name << " mode " << source->getMode();
            EXPECT_EQ(sourceBytes(*source), before) << c.name;
        }
    }
}

TEST(ImageTransforms, OnePixelWideColumn)
{
    // A 1x3 column makes the two mirrors easy to tell apart: mirrorHorizontally swaps rows and
    // reverses the column to {2, 1, 0}, while mirrorVertically reverses each one-pixel row and so
    // leaves {0, 1, 2}.
    ImagePtr column(indexed32(1, 3, {0, 1, 2}, kPalette6));
    ImagePtr h(column->mirrorHorizontally());
    EXPECT_EQ(std::vector<unsigned int>(h->getIndexData(), h->getIndexData() + 3),
        (std::vector<unsigned int> {2, 1, 0}));
    ImagePtr v(column->mirrorVertically());
    EXPECT_EQ(std::vector<unsigned int>(v->getIndexData(), v->getIndexData() + 3),
        (std::vector<unsigned int> {0, 1, 2}));
}

TEST(ImageTransforms, ResultsStartWithoutInterpolationAndModeNoneGivesNull)
{
    ImagePtr cont(continuous(2, 1, {0.0f, 65535.0f}, kPalette6));
    // Interpolation is turned on in the source so the check below shows results reset it rather
    // than copy it.
    cont->setInterpolate(true);
    // These results are raw pointers and are deleted inside the loop.
    for (HMImage* r : {cont->mirrorHorizontally(), cont->mirrorVertically(), cont->rotateCW(),
             cont->rotateCCW()}) {
        EXPECT_FALSE(r->getInterpolate());
        delete r;
    }
    // A MODE_NONE image with no data: every transform must return nullptr instead of an image.
    HMImage none(0, 0, HMImage::MODE_NONE, nullptr, kPalette6);
    EXPECT_EQ(none.mirrorHorizontally(), nullptr);
    EXPECT_EQ(none.mirrorVertically(), nullptr);
    EXPECT_EQ(none.rotateCW(), nullptr);
    EXPECT_EQ(none.rotateCCW(), nullptr);
}

TEST(ImageTransforms, Indexed8ResultGetsOpaque8BitColorsWithoutHints)
{
    Palette<unsigned int> pal;
    // 16-bit channels with a partial alpha of 100, and a second entry with alpha 0, so the
    // reduction to 8-bit colours is visible.
    pal.addColor(0x1234, 0x5678, 0x9ABC, 100);
    pal.addColor(65535, 65535, 65535, 0);
    pal.setHint(Palette<unsigned int>::HINT_NAME, "sorted");
    ImagePtr img(indexed8(5, 3, std::vector<unsigned char>(15, 1), pal));
    ImagePtr r(img->rotateCW());
    EXPECT_EQ(r->getQImage()->format(), QImage::Format_Indexed8);
    Palette<unsigned int> out;
    r->getPalette(out);
    ASSERT_EQ(out.colors.size(), 2u);
    // Only the high byte of each channel survives (0x1234 becomes 0x1200) and alpha is forced to
    // 65535.
    EXPECT_EQ(out.colors[0], RGBAColor<unsigned int>(0x1200, 0x5600, 0x9A00, 65535));
    EXPECT_EQ(out.colors[1], RGBAColor<unsigned int>(0xFF00, 0xFF00, 0xFF00, 65535));
    EXPECT_TRUE(out.hints.empty());
    // Other modes keep the palette with its hints.
    ImagePtr i32(indexed32(1, 1, {0}, pal));
    // In 32-bit indexed mode the result's palette must equal the source's, hint included.
    ImagePtr m(i32->mirrorVertically());
    m->getPalette(out);
    EXPECT_EQ(out, pal);
}

TEST(ImageRemap, Indexed32FollowsTheTable)
{
    ImagePtr img(
        indexed32(5, 1, {0, 1, 2, 3, 0xFFFFFFFFu}, paletteOfRgb24({0x111111, 0x222222, 0x333333})));
    const Palette<unsigned int> sorted = paletteOfRgb24({0x222222, 0x333333, 0x111111});
    // Old index i becomes table[i]. The sorted palette holds old colour i at position table[i]
    // (old 0x111111 now sits at 2), so the shown colours must not change.
    ImagePtr r(img->remapIndexes({2, 0, 1}, sorted));
    // Indexes beyond the table showed the last entry and still do.
    EXPECT_EQ(std::vector<unsigned int>(r->getIndexData(), r->getIndexData() + 5),
        (std::vector<unsigned int> {2, 0, 1, 1, 1}));
    Palette<unsigned int> out;
    r->getPalette(out);
    EXPECT_EQ(out, sorted);
    EXPECT_EQ(shownPixels(*img), shownPixels(*r));
}

TEST(ImageRemap, Indexed8RemapsACopyAndLeavesBytesBeyondTheTable)
{
    const Palette<unsigned int> pal = paletteOfRgb24({0x111111, 0x222222, 0x333333});
    ImagePtr img(indexed8(4, 1, {0, 1, 2, 7}, pal));
    // An empty palette is passed to show that 8-bit indexed mode ignores it and keeps the old one.
    ImagePtr r(img->remapIndexes({2, 0, 1}, Palette<unsigned int>()));
    // Byte 7 is past the three-entry table and is left as it was; the others follow the table,
    // e.g. 0 becomes 2.
    const uchar* line = r->getQImage()->constScanLine(0);
    EXPECT_EQ(
        std::vector<unsigned char>(line, line + 4), (std::vector<unsigned char> {2, 0, 1, 7}));
    // The source row still holds the old bytes, so the remap worked on a copy.
    const uchar* src = img->getQImage()->constScanLine(0);
    EXPECT_EQ(std::vector<unsigned char>(src, src + 4), (std::vector<unsigned char> {0, 1, 2, 7}));
    Palette<unsigned int> out;
    r->getPalette(out);
    EXPECT_EQ(out, pal); // the palette argument is not used

    // Remapping has no meaning for RGB or MODE_NONE, and both return nullptr.
    ImagePtr rgbImage(rgb(1, 1, {0xFF000000u}));
    EXPECT_EQ(rgbImage->remapIndexes({0}, pal), nullptr);
    HMImage none(0, 0, HMImage::MODE_NONE, nullptr, pal);
    EXPECT_EQ(none.remapIndexes({0}, pal), nullptr);
}

TEST(ImageRemap, ContinuousKeepsEachColor)
{
    // Old entries a b c d; entry i moves to position table[i]: c a b d.
    const Palette<unsigned int> old = paletteOfRgb24({0x0000AA, 0x00AA00, 0xAA0000, 0xAAAAAA});
    const std::vector<int> table = {1, 2, 0, 3};
    // The loop stores old[i] at sorted[table[i]], e.g. table[0] = 1 puts a at position 1; the same
    // rule keeps each pixel's colour.
    Palette<unsigned int> sorted = old;
    for (size_t i = 0; i < 4; ++i)
        sorted.colors[size_t(table[i])] = old.colors[i];

    // The values run 0 to 65536 in steps of 1024, one step past 65535, and then add NaN, a
    // negative and a huge value, so clamping is exercised.
    std::vector<float> values;
    for (int i = 0; i <= 64; ++i)
        values.push_back(float(i) * 1024.0f);
    values.push_back(std::numeric_limits<float>::quiet_NaN());
    values.push_back(-5.0f);
    values.push_back(1e9f);
    const int n = int(values.size());
    ImagePtr img(continuous(n, 1, values, old));
    ImagePtr r(img->remapIndexes(table, sorted));
    ASSERT_EQ(r->getMode(), HMImage::MODE_CONTINUOUS);
    EXPECT_EQ(shownPixels(*r), shownPixels(*img));
    // Every remapped value must land in 0..65535; NaN fails both comparisons, so a NaN left in the
    // output would fail here.
    for (int i = 0; i < n; ++i) {
        const float v = r->getContinuousData()[i];
        EXPECT_TRUE(v >= 0.0f && v <= 65535.0f) << i << " " << v;
    }

    // With interpolation, blends between entries that stay neighbours
    // (a, b -> 1, 2) stay exact; others take the nearer entry.
    img->setInterpolate(true);
    ImagePtr ri(img->remapIndexes(table, sorted));
    EXPECT_TRUE(ri->getInterpolate());
    for (int i = 0; i < n; ++i) {
        // The position on a four-entry scale is used to pick pixels by the pair of old entries
        // they blend.
        const float e = HMImage::continuousPosition(values[size_t(i)], 4);
        if (e > 0.0f && e < 1.0f) { // between a and b
            const QRgb a = shown(*img, i, 0), b = shown(*ri, i, 0);
            EXPECT_NEAR(qRed(a), qRed(b), 1) << i;
            EXPECT_NEAR(qGreen(a), qGreen(b), 1) << i;
            EXPECT_NEAR(qBlue(a), qBlue(b), 1) << i;
        }
        // After the remap b sits at 2 and c at 0, so no blend can stay exact; the pixel must show
        // exactly one of b's colour or c's colour.
        if (e > 1.0f && e < 2.0f) { // b and c are no longer neighbours
            const QRgb got = shown(*ri, i, 0);
            EXPECT_TRUE(got == (0xFF000000u | 0x00AA00u) || got == (0xFF000000u | 0xAA0000u)) << i;
        }
    }
}

TEST(ImageConvert, ToContinuousScalesIndexes)
{
    struct Case {
        size_t paletteSize;
        unsigned char index;
        float value;
    };
    // Each case follows value = index*65536/paletteSize: 255*65536/256 = 65280, 2*65536/3 =
    // 43690.67, 1*65536/2 = 32768.
    for (const Case& c : {Case {256, 0, 0.0f}, Case {256, 255, 65280.0f}, Case {3, 2, 43690.668f},
             Case {2, 1, 32768.0f}}) {
        Palette<unsigned int> pal;
        for (size_t i = 0; i < c.paletteSize; ++i)
            pal.addColor(unsigned(i), 0, 0, 65535);
        ImagePtr i8(indexed8(1, 1, {c.index}, pal));
        ImagePtr r8(i8->toContinuous());
        EXPECT_FLOAT_EQ(r8->getContinuousData()[0], c.value);
        ImagePtr i32(indexed32(1, 1, {c.index}, pal));
        ImagePtr r32(i32->toContinuous());
        EXPECT_FLOAT_EQ(r32->getContinuousData()[0], c.value);
        Palette<unsigned int> out;
        r32->getPalette(out);
        EXPECT_EQ(out, pal);
    }
    // Only indexed sources convert; RGB and already-continuous images return nullptr.
    ImagePtr rgbImage(rgb(1, 1, {0xFF000000u}));
    EXPECT_EQ(rgbImage->toContinuous(), nullptr);
    ImagePtr cont(continuous(1, 1, {0.0f}, kPalette6));
    EXPECT_EQ(cont->toContinuous(), nullptr);
}

TEST(ImageConvert, ToContinuousKeepsWhatOutOfRangeIndexesShow)
{
    const Palette<unsigned int> pal = paletteOfRgb24({0x111111, 0x222222, 0x333333});
    // 8-bit: bytes beyond the palette showed black and still do.
    ImagePtr i8(indexed8(3, 1, {0, 2, 9}, pal));
    ImagePtr r8(i8->toContinuous());
    EXPECT_EQ(shownPixels(*r8), shownPixels(*i8));
    EXPECT_EQ(shown(*r8, 2, 0), 0xFF000000u);
    // 32-bit: indexes beyond the palette showed the last entry and still do.
    ImagePtr i32(indexed32(2, 1, {1, 4000000000u}, pal));
    ImagePtr r32(i32->toContinuous());
    EXPECT_EQ(shownPixels(*r32), shownPixels(*i32));
    // Index 4000000000 must stay within the last entry's band, which ends at 65536.
    EXPECT_LE(r32->getContinuousData()[1], 65536.0f);
}

TEST(ImageConvert, BrightnessConversions)
{
    // The channel sums are 765, 3 and 256.
    ImagePtr img(rgb(3, 1, {0xFFFFFFFFu, 0xFF010101u, 0xFFFF0001u}));
    ImagePtr cont(img->toContinuousBrightness(kPalette6));
    // Brightness is the channel sum scaled to 65535: 765 gives 65535 and 3 gives 3*65535/765 =
    // 257.
    EXPECT_FLOAT_EQ(cont->getContinuousData()[0], 65535.0f);
    EXPECT_FLOAT_EQ(cont->getContinuousData()[1], 257.0f);
    EXPECT_FALSE(cont->getInterpolate());

    Palette<unsigned int> ext;
    // There are 766 grey entries, one for each possible channel sum 0..765, so a 32-bit index can
    // be the sum itself.
    for (int i = 0; i < 766; ++i)
        ext.addColor(unsigned(i), unsigned(i), unsigned(i), 65535);
    ImagePtr i32(img->toIndexed32Brightness(ext));
    EXPECT_EQ(std::vector<unsigned int>(i32->getIndexData(), i32->getIndexData() + 3),
        (std::vector<unsigned int> {765, 3, 256}));
    Palette<unsigned int> out;
    i32->getPalette(out);
    EXPECT_EQ(out, ext);

    // For 8-bit output the index is the channel sum divided by 3 with integer division: 256/3 =
    // 85, 765/3 = 255, 9/3 = 3.
    ImagePtr wide(rgb(5, 1, {0xFFFF0001u, 0xFFFFFFFFu, 0xFF000000u, 0xFF030303u, 0xFFFF0001u}));
    ImagePtr i8(wide->toIndexed8Brightness(Palette<unsigned int>()));
    const QImage* q = i8->getQImage();
    EXPECT_EQ(q->format(), QImage::Format_Indexed8);
    // A row of 5 bytes is padded to 8, and the padding must stay zero.
    EXPECT_EQ(q->bytesPerLine(), 8);
    EXPECT_EQ(std::vector<unsigned char>(q->constScanLine(0), q->constScanLine(0) + 8),
        (std::vector<unsigned char> {85, 255, 0, 3, 85, 0, 0, 0}));
    // Indexes beyond the (empty) palette show opaque black.
    EXPECT_EQ(shown(*i8, 1, 0), 0xFF000000u);
}

TEST(ImageConvert, Indexed8SourcesReadThroughTheirPalette)
{
    Palette<unsigned int> pal;
    for (int i = 0; i < 8; ++i)
        pal.addColor(0, 0, 0, 65535);
    // Entries are 16-bit and read as the high byte: 32896 becomes 128, and 300 and 600 become 1
    // and 2.
    pal.colors[7] = RGBAColor<unsigned int>(65535, 0, 32896, 65535);
    pal.colors[1] = RGBAColor<unsigned int>(300, 600, 65535, 65535); // (1, 2, 255)
    // Byte 200 is beyond the palette: black in every conversion.
    ImagePtr img(indexed8(3, 1, {7, 1, 200}, pal));
    ImagePtr r(img->toRGB());
    EXPECT_EQ(r->getMode(), HMImage::MODE_RGB);
    // toRGB writes an alpha byte of 0. Byte 200, past the palette, becomes 0x00000000.
    EXPECT_EQ(shownPixels(*r), (std::vector<QRgb> {0x00FF0080u, 0x000102FFu, 0x00000000u}));
    Palette<unsigned int> out;
    r->getPalette(out);
    EXPECT_EQ(out.colors.size(), 3u); // an RGB image lists its distinct colours

    ImagePtr b(img->toIndexed32Brightness(kPalette6));
    EXPECT_EQ(std::vector<unsigned int>(b->getIndexData(), b->getIndexData() + 3),
        (std::vector<unsigned int> {255 + 128, 1 + 2 + 255, 0}));
    ImagePtr c(img->toContinuousBrightness(kPalette6));
    EXPECT_FLOAT_EQ(c->getContinuousData()[2], 0.0f);
    ImagePtr d(img->toIndexed32Distinct(10));
    EXPECT_EQ(shownPixels(*d), shownPixels(*img));
}

TEST(ImageConvert, ToRGBOfEveryModeUsesTheShownColor)
{
    for (const ImagePtr& source : sixPixelImages()) {
        ImagePtr r(source->toRGB());
        ASSERT_TRUE(r);
        std::vector<QRgb> expected = entries({0, 1, 2, 3, 4, 5});
        // Whatever the mode, toRGB keeps the shown colour's RGB bits and clears the alpha byte.
        for (QRgb& p : expected)
            p &= 0xFFFFFFu; // alpha byte 0
        EXPECT_EQ(shownPixels(*r), expected) << source->getMode();
    }
    HMImage none(0, 0, HMImage::MODE_NONE, nullptr, kPalette6);
    EXPECT_EQ(none.toRGB(), nullptr);
}

TEST(ImageConvert, ToIndexed32BitIntMasksThePixel)
{
    ImagePtr img(rgb(1, 1, {0xFF123456u}));
    // The index is the pixel masked to the palette size: 0x123456 & 0x3FF = 0x056 for 1024
    // entries.
    ImagePtr r(img->toIndexed32BitInt(1024));
    EXPECT_EQ(r->getIndexData()[0], 0x056u);
    Palette<unsigned int> out;
    r->getPalette(out);
    EXPECT_EQ(out.colors.size(), 1024u);
    ImagePtr i8(indexed8(1, 1, {0}, kPalette6));
    // An indexed source has no RGB value to mask, so nullptr.
    EXPECT_EQ(i8->toIndexed32BitInt(1024), nullptr);
}

TEST(ImageConvert, ToIndexed32DistinctCountsColorsFromTheBottomRight)
{
    // Met in the order red, green, blue: right to left.
    ImagePtr img(rgb(3, 1, {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u}));
    // The scan starts at the right: red takes 0 and green 1. With a limit of 3 the palette keeps
    // only these two entries, and blue, met third, takes index 1, the last entry.
    ImagePtr r(img->toIndexed32Distinct(3));
    EXPECT_EQ(std::vector<unsigned int>(r->getIndexData(), r->getIndexData() + 3),
        (std::vector<unsigned int> {1, 1, 0}));
    Palette<unsigned int> out;
    r->getPalette(out);
    EXPECT_EQ(out, paletteOfRgb24({0xFF0000, 0x00FF00}));

    // An 8-bit indexed source keeps its index bytes as 32-bit values and keeps its whole six-entry
    // palette.
    ImagePtr i8(indexed8(2, 1, {1, 0}, kPalette6));
    ImagePtr r8(i8->toIndexed32Distinct(3));
    EXPECT_EQ(std::vector<unsigned int>(r8->getIndexData(), r8->getIndexData() + 2),
        (std::vector<unsigned int> {1, 0}));
    r8->getPalette(out);
    EXPECT_EQ(out, kPalette6);
}

// giflib's colour reduction keeps 5 bits of each channel.
static void expectClose(const std::vector<QRgb>& a, const std::vector<QRgb>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // A tolerance of 8 is one step of a 5-bit channel (256/32).
        EXPECT_NEAR(qRed(a[i]), qRed(b[i]), 8) << i;
        EXPECT_NEAR(qGreen(a[i]), qGreen(b[i]), 8) << i;
        EXPECT_NEAR(qBlue(a[i]), qBlue(b[i]), 8) << i;
    }
}

TEST(ImageConvert, ToIndexed8BitReducesToAtMost256Colors)
{
    std::vector<unsigned int> pixels;
    // The 64 pixels cycle through red, green and blue, so at least three colours must survive the
    // reduction.
    for (int i = 0; i < 64; ++i)
        pixels.push_back(i % 3 == 0 ? 0xFFFF0000u : i % 3 == 1 ? 0xFF00FF00u : 0xFF0000FFu);
    ImagePtr img(rgb(8, 8, pixels));
    ImagePtr r(img->toIndexed8Bit());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->getMode(), HMImage::MODE_INDEXED_8BIT);
    Palette<unsigned int> out;
    r->getPalette(out);
    EXPECT_LE(out.colors.size(), 256u);
    EXPECT_GE(out.colors.size(), 3u);
    expectClose(shownPixels(*r), shownPixels(*img));

    ImagePtr i8(indexed8(1, 1, {0}, kPalette6));
    // An image that is already 8-bit indexed returns nullptr.
    EXPECT_EQ(i8->toIndexed8Bit(), nullptr);
    // Continuous images reduce the colours they show.
    ImagePtr cont(continuous(2, 1, {0.0f, 65535.0f}, kPalette6));
    ImagePtr rc(cont->toIndexed8Bit());
    ASSERT_TRUE(rc);
    expectClose(shownPixels(*rc), shownPixels(*cont));
}

TEST(ImageConvert, SourcesStayUnchanged)
{
    for (const ImagePtr& source : sixPixelImages()) {
        const std::vector<unsigned char> before = sourceBytes(*source);
        Palette<unsigned int> palBefore;
        source->getPalette(palBefore);
        // All conversions run on all four modes. Some return nullptr for some modes, and deleting
        // nullptr does nothing.
        std::vector<HMImage*> results = {source->toContinuous(),
            source->toContinuousBrightness(kPalette6), source->toIndexed32Brightness(kPalette6),
            source->toIndexed8Brightness(kPalette6), source->toIndexed32BitInt(16),
            source->toIndexed8Bit(), source->toRGB(), source->toIndexed32Distinct(4),
            source->remapIndexes({5, 4, 3, 2, 1, 0}, kPalette6)};
        for (HMImage* r : results)
            delete r;
        // Neither the source's bytes nor its palette may change after any conversion.
        EXPECT_EQ(sourceBytes(*source), before) << source->getMode();
        Palette<unsigned int> palAfter;
        source->getPalette(palAfter);
        EXPECT_EQ(palAfter, palBefore);
    }
}
