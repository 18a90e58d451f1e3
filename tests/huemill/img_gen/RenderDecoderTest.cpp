// The processor's half of the render, without GL: decoding, index rules,
// stretch, row packing and the flip from the framebuffer's bottom-up rows.
#include "huemill/img_gen/RenderDecoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// n entries whose 16-bit channels are 8-bit values shifted up: entry i has red i, green 7i and
// blue 13i, each mod 256, so neighbouring entries differ in colour.
Palette<unsigned int> decoderRamp(int n)
{
    Palette<unsigned int> palette;
    for (int i = 0; i < n; ++i)
        palette.addColor((i & 255) << 8, ((i * 7) & 255) << 8, ((i * 13) & 255) << 8, 0);
    return palette;
}

// A framebuffer whose pixel (x, row) holds the 24-bit number f(x, row).
std::vector<unsigned char> framebuffer(int w, int h, uint32_t (*f)(int, int))
{
    // Four bytes per pixel, with rows stored in order from row 0, which the decoder takes as the
    // bottom; red holds bits 16 to 23, green 8 to 15 and blue 0 to 7.
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x) {
            const uint32_t v = f(x, row);
            unsigned char* p = &rgba[(static_cast<size_t>(row) * w + x) * 4];
            p[0] = static_cast<unsigned char>(v >> 16);
            p[1] = static_cast<unsigned char>(v >> 8);
            p[2] = static_cast<unsigned char>(v);
            p[3] = 255;
        }
    return rgba;
}

std::unique_ptr<HMImage> decode(int w, int h, HMImage::ImageMode mode, bool stretch,
    RenderDecoder::Pass pass, const Palette<unsigned int>& palette,
    const std::vector<unsigned char>& rgba, int bandRows)
{
    // Feeds the rows in bands of bandRows, with the last band shorter when bandRows does not
    // divide h (8 rows in bands of 3: 3, 3, 2); the caller owns the image that finish returns.
    RenderDecoder decoder(w, h, mode, stretch, pass, palette);
    for (int row = 0; row < h; row += bandRows)
        decoder.addRows(row, std::min(bandRows, h - row), &rgba[static_cast<size_t>(row) * w * 4]);
    return std::unique_ptr<HMImage>(decoder.finish());
}

} // namespace

TEST(RenderDecoderTest, ModeAndPassFollowThePaletteAndTheMode)
{
    // An 8-bit indexed image holds at most 256 entries, so 257 switch it to 32-bit indices; RGB
    // and continuous keep their mode at any count.
    EXPECT_EQ(
        HMImage::MODE_INDEXED_8BIT, RenderDecoder::resolveMode(HMImage::MODE_INDEXED_8BIT, 256));
    EXPECT_EQ(
        HMImage::MODE_INDEXED_32BIT, RenderDecoder::resolveMode(HMImage::MODE_INDEXED_8BIT, 257));
    EXPECT_EQ(HMImage::MODE_RGB, RenderDecoder::resolveMode(HMImage::MODE_RGB, 5000));
    EXPECT_EQ(HMImage::MODE_CONTINUOUS, RenderDecoder::resolveMode(HMImage::MODE_CONTINUOUS, 5000));

    // The flag picks the pass for RGB, but continuous images take the value pass even with it set.
    EXPECT_EQ(RenderDecoder::INDEX_PASS, RenderDecoder::passFor(HMImage::MODE_INDEXED_8BIT, true));
    EXPECT_EQ(RenderDecoder::INDEX_PASS, RenderDecoder::passFor(HMImage::MODE_RGB, true));
    EXPECT_EQ(RenderDecoder::VALUE_PASS, RenderDecoder::passFor(HMImage::MODE_CONTINUOUS, true));
    EXPECT_EQ(RenderDecoder::VALUE_PASS, RenderDecoder::passFor(HMImage::MODE_RGB, false));
}

TEST(RenderDecoderTest, IndicesOfBothPasses)
{
    // valueIndex scales the decoded number by size / 65536 and holds it to the last entry;
    // passIndex takes the number itself as the index, held to size - 1.
    struct Case {
        unsigned char r, g, b;
        size_t size;
        uint32_t valueIndex, passIndex;
    };
    // For example, {0, 3, 231} is 3 * 256 + 231 = 999, and 999 * 1000 / 65536 = 15.2 gives value
    // index 15, while its pass index is 999, the last of 1000 entries.
    const Case cases[] = {
        {0, 0, 0, 100, 0, 0},
        {1, 0, 0, 100, 99, 99}, // d = 65536: a value of 1 is the last entry
        {0, 128, 0, 256, 128, 255}, // d = 32768
        {0, 0, 99, 100, 0, 99},
        {0, 255, 255, 100, 99, 99}, // 65535 * 100 / 65536 = 99.998
        {0, 2, 143, 100, 0, 99}, // d = 655: 0.9995 entries
        {0, 2, 144, 100, 1, 99}, // d = 656: 1.0010 entries
        {0, 3, 231, 1000, 15, 999}, // d = 999
        {255, 255, 255, 70000, 69999, 69999},
    };
    for (const Case& c : cases) {
        const unsigned char rgba[4] = {c.r, c.g, c.b, 255};
        const float d = RenderDecoder::decodeValue(rgba);
        EXPECT_EQ(c.valueIndex, RenderDecoder::valueIndex(d, c.size))
            << int(c.r) << "," << int(c.g) << "," << int(c.b) << " of " << c.size;
        EXPECT_EQ(c.passIndex, RenderDecoder::passIndex(rgba, c.size))
            << int(c.r) << "," << int(c.g) << "," << int(c.b) << " of " << c.size;
    }
    // Red counts in units of 65536, above the 65535 that green and blue alone reach.
    const unsigned char one[4] = {1, 0, 0, 255};
    EXPECT_EQ(65536.0f, RenderDecoder::decodeValue(one));
}

TEST(RenderDecoderTest, RowsArePackedFlippedAndBandsJoin)
{
    // 10 x 8 pixels, 8-bit: rows of 12 bytes whose last 2 are 0; framebuffer
    // row 0 (the bottom) becomes image row 7. Index pass: the pixel's number
    // is its index.
    const auto rgba = framebuffer(10, 8, [](int x, int row) { return uint32_t(row * 10 + x); });
    // Bands of 3 end on a band of 2 rows, while 8 delivers the framebuffer in one call.
    for (int band : {1, 3, 8}) {
        const auto image = decode(10, 8, HMImage::MODE_INDEXED_8BIT, false,
            RenderDecoder::INDEX_PASS, decoderRamp(256), rgba, band);
        ASSERT_EQ(HMImage::MODE_INDEXED_8BIT, image->getMode());
        const QImage* q = image->getQImage();
        // QImage pads each line to a multiple of 4 bytes, so 10 one-byte pixels take 12.
        ASSERT_EQ(12, q->bytesPerLine());
        for (int y = 0; y < 8; ++y) {
            const uchar* line = q->constScanLine(y);
            for (int x = 0; x < 10; ++x)
                EXPECT_EQ((7 - y) * 10 + x, line[x]) << "band " << band << " at " << x << "," << y;
            EXPECT_EQ(0, line[10]);
            EXPECT_EQ(0, line[11]);
        }
    }

    // 32-bit indices are held to the last entry.
    const auto wide = decode(10, 8, HMImage::MODE_INDEXED_32BIT, false, RenderDecoder::INDEX_PASS,
        decoderRamp(300),
        framebuffer(10, 8, [](int x, int row) { return uint32_t(row * 100 + x); }), 8);
    // Framebuffer row 7, x 0 carries 700, past the 300 entries, so it is held to 299; x 9 of the
    // bottom row carries 9, which is in range.
    EXPECT_EQ(299u, wide->getIndexData()[0]); // top row: framebuffer row 7
    EXPECT_EQ(9u, wide->getIndexData()[7 * 10 + 9]); // bottom row
}

TEST(RenderDecoderTest, RGBTakesTheOpaqueEntryAndContinuousTheValue)
{
    Palette<unsigned int> palette;
    palette.addColor(0x1200, 0x3400, 0x5600, 0); // alpha ignored
    palette.addColor(0xffff, 0x8000, 0x0100, 65535);
    const auto rgba = framebuffer(2, 1, [](int x, int) { return uint32_t(x == 0 ? 0 : 40000); });

    const auto rgb
        = decode(2, 1, HMImage::MODE_RGB, false, RenderDecoder::VALUE_PASS, palette, rgba, 1);
    ASSERT_EQ(HMImage::MODE_RGB, rgb->getMode());
    // Value 0 picks entry 0, drawn with the high bytes of its 16-bit channels and an opaque alpha;
    // 40000 * 2 / 65536 = 1.22 picks entry 1, giving ff 80 01.
    EXPECT_EQ(0xff123456u, rgb->getQImage()->pixel(0, 0));
    EXPECT_EQ(0xffff8001u, rgb->getQImage()->pixel(1, 0));

    const auto continuous = decode(
        2, 1, HMImage::MODE_CONTINUOUS, false, RenderDecoder::VALUE_PASS, palette, rgba, 1);
    // Continuous data keeps the decoded numbers unscaled.
    EXPECT_EQ(0.0f, continuous->getContinuousData()[0]);
    EXPECT_EQ(40000.0f, continuous->getContinuousData()[1]);

    // Stretch is for continuous images only.
    const auto indexed = decode(
        2, 1, HMImage::MODE_INDEXED_32BIT, true, RenderDecoder::VALUE_PASS, palette, rgba, 1);
    // Value 0 gives index 0, and 40000 gives 1 of the 2 entries.
    EXPECT_EQ(0u, indexed->getIndexData()[0]);
    EXPECT_EQ(1u, indexed->getIndexData()[1]);
}

TEST(RenderDecoderTest, StretchSpansTheFullRangeAndAFlatPictureGivesZero)
{
    const auto rgba
        = framebuffer(4, 2, [](int x, int row) { return uint32_t(1000 + 100 * (row * 4 + x)); });
    const auto image = decode(
        4, 2, HMImage::MODE_CONTINUOUS, true, RenderDecoder::VALUE_PASS, decoderRamp(10), rgba, 1);
    const float* data = image->getContinuousData();
    // framebuffer row 0 holds the minimum and lands in image row 1
    EXPECT_EQ(0.0f, data[4]);
    // 1700 sits at framebuffer row 1, x 3, which is image row 0, index 3.
    EXPECT_FLOAT_EQ(65536.0f, data[3]);
    // Image index 5 is framebuffer row 0, x 1: 1100 lies 100 of the 700 span above the minimum.
    EXPECT_FLOAT_EQ(65536.0f * 100 / 700, data[5]);

    // Every pixel is 5000, so minimum and maximum are equal, and each stretched value comes out 0.
    const auto flat = decode(3, 3, HMImage::MODE_CONTINUOUS, true, RenderDecoder::VALUE_PASS,
        decoderRamp(10), framebuffer(3, 3, [](int, int) { return 5000u; }), 3);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(0.0f, flat->getContinuousData()[i]);
}
