// Quantization_AlgorithmFixedSize: what it feeds from each image mode, and
// every method against the plain per-pixel framework in literal/.

#include "TestImages.h"
#include "literal/LiteralMapping.h"

#include "utils/quantization/Quantization.h"

#include "support/PaletteBuilders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

using namespace testimages;
using hmtest::rgb8;

// Builds the quantizer from the requested palette size and method number and returns the palette
// it derives from the image.
Palette<unsigned int> quantize(const HMImage& image, int count, int method)
{
    Quantization_AlgorithmFixedSize q(count, method);
    return q.quantize(image);
}

// An 8-bit image of the given bytes (w x 1) with the given palette.
std::unique_ptr<HMImage> indexed8(
    const std::vector<unsigned char>& bytes, const Palette<unsigned int>& palette)
{
    // Rows are padded to a multiple of 4 bytes: 3 bytes give (3 + 3) & ~3 = 4 and 5 give 8; the
    // value-initialised buffer leaves the padding zero.
    const std::size_t stride = (bytes.size() + 3) & ~std::size_t(3);
    unsigned char* data = new unsigned char[stride]();
    std::memcpy(data, bytes.data(), bytes.size());
    return std::make_unique<HMImage>(
        std::int64_t(bytes.size()), 1, HMImage::MODE_INDEXED_8BIT, data, palette);
}

// Method 6 gives 256 entries whatever count is asked, from 2 up to 1024.
TEST(Quantization, UniformAlwaysGives256)
{
    const auto image = noisyImage(8, 8, 1);
    for (int n : {2, 16, 1024})
        EXPECT_EQ(quantize(*image, n, 6).colors.size(), 256u);
}

TEST(Quantization, EightBitImagesFeedTheirPaletteColors)
{
    Palette<unsigned int> palette;
    // In 16 bits, 65535, 32768 and 255 read as the 8-bit colour 255, 128, 0; three pixels of byte
    // 0 feed only that colour, so one entry comes out.
    palette.colors.emplace_back(65535u, 32768u, 255u, 0u);
    const auto image = indexed8({0, 0, 0}, palette);
    EXPECT_EQ(quantize(*image, 4, 2).colors, std::vector<Color16> {rgb8(255, 128, 0)});
}

// A byte at or beyond the palette size feeds black, as it shows.
TEST(Quantization, EightBitBytesBeyondThePaletteFeedBlack)
{
    Palette<unsigned int> palette;
    palette.colors.push_back(rgb8(200, 200, 200));
    // Byte 0 is the palette's single grey, while 7, 7 and 250 lie beyond the one-entry palette and
    // feed black, hence black and grey in the result.
    const auto image = indexed8({0, 7, 7, 250}, palette);
    for (int method : {0, 1, 2, 4})
        EXPECT_EQ(quantize(*image, 4, method).colors,
            (std::vector<Color16> {rgb8(0, 0, 0), rgb8(200, 200, 200)}))
            << method;
    // Method 2 here also agrees with the per-pixel framework for the out-of-range bytes.
    EXPECT_EQ(literal::quantize(*image, 4, 2).colors, quantize(*image, 4, 2).colors);
}

TEST(Quantization, ImageWithoutPixelsGivesWhatTheAlgorithmGivesForNothing)
{
    // A 0 x 0 image with no data and an empty palette.
    const HMImage none(0, 0, HMImage::MODE_NONE, nullptr, Palette<unsigned int>());
    EXPECT_TRUE(quantize(none, 4, 0).colors.empty());
    EXPECT_TRUE(quantize(none, 4, 1).colors.empty());
    // With no pixels, method 2 still gives one black entry, method 5 a grey ramp in steps of 64,
    // method 6 256 blacks, and the other methods nothing.
    EXPECT_EQ(quantize(none, 4, 2).colors, std::vector<Color16> {rgb8(0, 0, 0)});
    EXPECT_TRUE(quantize(none, 4, 3).colors.empty());
    EXPECT_TRUE(quantize(none, 4, 4).colors.empty());
    EXPECT_EQ(quantize(none, 4, 5).colors,
        (std::vector<Color16> {
            rgb8(0, 0, 0), rgb8(64, 64, 64), rgb8(128, 128, 128), rgb8(192, 192, 192)}));
    EXPECT_EQ(quantize(none, 4, 6).colors, std::vector<Color16>(256, rgb8(0, 0, 0)));
}

TEST(Quantization, MethodOutsideTheRangeGivesAnEmptyPalette)
{
    const auto image = noisyImage(4, 4, 2);
    // Only methods 0 to 6 are known; -1, 7 and 1000 each give an empty palette.
    for (int method : {-1, 7, 1000})
        EXPECT_TRUE(quantize(*image, 16, method).colors.empty()) << method;
}

TEST(Quantization, CountsBelowOneDoNotCrash)
{
    const auto image = noisyImage(6, 5, 3);
    for (int method = 0; method <= 6; ++method)
        for (int n : {0, -1}) {
            std::srand(5);
            const Palette<unsigned int> fast = quantize(*image, n, method);
            std::srand(5);
            EXPECT_EQ(fast.colors, literal::quantize(*image, n, method).colors)
                << method << " " << n;
        }
}

// Every method on RGB, 32-bit indexed, continuous and 8-bit images.
TEST(Quantization, EveryMethodMatchesThePerPixelFramework)
{
    const auto rgb = noisyImage(40, 30, 4);
    Palette<unsigned int> gray;
    for (unsigned i = 0; i < 300; ++i)
        gray.colors.push_back(rgb8(i % 256, (i * 7) % 256, (i * 13) % 256));
    unsigned int* idx = new unsigned int[20 * 10];
    float* cont = new float[20 * 10];
    for (int i = 0; i < 200; ++i) {
        idx[i] = unsigned(i * 37) % 320; // some beyond the palette
        // Continuous samples run from 0 to 59700 in steps of 300.
        cont[i] = float(i) * 300.0f;
    }
    const HMImage indexed32(20, 10, HMImage::MODE_INDEXED_32BIT, idx, gray);
    const HMImage continuous(20, 10, HMImage::MODE_CONTINUOUS, cont, gray);
    std::vector<unsigned char> bytes;
    // Bytes i * 7 reach 252, beyond the 200-entry palette from i = 29 (203) on.
    for (int i = 0; i < 37; ++i)
        bytes.push_back((unsigned char)(i * 7));
    Palette<unsigned int> small;
    for (unsigned i = 0; i < 200; ++i)
        small.colors.push_back(rgb8(i, 255 - i, (i * 5) % 256));
    const auto indexed8bit = indexed8(bytes, small);

    // RGB, 32-bit indexed, continuous and 8-bit indexed images, each quantized by every method at
    // five sizes.
    const HMImage* images[] = {rgb.get(), &indexed32, &continuous, indexed8bit.get()};
    for (const HMImage* image : images)
        for (int method = 0; method <= 6; ++method)
            for (int n : {1, 2, 16, 256, 1024}) {
                std::srand(11);
                const Palette<unsigned int> fast = quantize(*image, n, method);
                std::srand(11);
                EXPECT_EQ(fast.colors, literal::quantize(*image, n, method).colors)
                    << "mode " << image->getMode() << " method " << method << " n " << n;
                // The palettes built here never carry hints.
                EXPECT_TRUE(fast.hints.empty());
            }
}

} // namespace
