// From an RGB image to an indexed one: every method, several sizes, every
// dithering kind; the library against the plain versions all the way.

#include "TestImages.h"
#include "literal/LiteralMapping.h"

#include "utils/quantization/Dithering.h"
#include "utils/quantization/OctreePaletteLookup.h"
#include "utils/quantization/Quantization.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace testimages;

// Runs each method 0 to 6 at four palette sizes over one noisy image, then applies every dithering
// kind to each palette, checking the palette and then each pixel's index against the literal
// versions.
TEST(EndToEnd, EveryMethodSizeAndDitheringKind)
{
    // 32 x 24 noisy pixels: more distinct colours than 256.
    const auto image = noisyImage(32, 24, 21, 60);
    for (int method = 0; method <= 6; ++method)
        for (int count : {2, 16, 256, 1024}) {
            // Both quantizations start from the same srand seed, so any use of rand inside them
            // draws the same sequence; without reseeding at the next call the literal run would
            // continue the sequence and could pick different colours.
            std::srand(7);
            const Palette<unsigned int> palette
                = Quantization_AlgorithmFixedSize(count, method).quantize(*image);
            std::srand(7);
            ASSERT_EQ(palette.colors, literal::quantize(*image, count, method).colors)
                << "method " << method << " count " << count;
            ASSERT_FALSE(palette.colors.empty());
            const std::size_t n = palette.colors.size();

            OctreePaletteLookup lookup;
            for (std::size_t i = 0; i < n; ++i) {
                const RGBAColor<unsigned int>& c = palette.colors[i];
                // The palette channels are 16-bit and shifting right by 8 keeps the top byte
                // (65535 gives 255, 32768 gives 128), packing the entry as 0xRRGGBB under its
                // position in the palette.
                lookup.addPaletteColor(
                    ((c.r >> 8) << 16) | ((c.g >> 8) << 8) | (c.b >> 8), std::uint32_t(i));
            }
            for (int type = 0; type < DitheringType::COUNT; ++type) {
                std::unique_ptr<Dithering> kind(Dithering::create(type, &lookup, n));
                std::unique_ptr<HMImage> out(
                    kind->apply(*image, palette, HMImage::MODE_INDEXED_32BIT));
                ASSERT_TRUE(out);
                EXPECT_EQ(out->getWidth(), 32);
                EXPECT_EQ(out->getHeight(), 24);
                // The output is asked for as 32-bit indexed, yet a palette of at most 256 entries
                // must come back as 8-bit; only larger palettes keep 32-bit indexes.
                EXPECT_EQ(out->getMode(),
                    n <= 256 ? HMImage::MODE_INDEXED_8BIT : HMImage::MODE_INDEXED_32BIT);
                Palette<unsigned int> outPalette;
                out->getPalette(outPalette);
                ASSERT_EQ(outPalette.colors.size(), n);
                const std::vector<std::uint32_t> indexes = indexesOf(*out);
                ASSERT_EQ(indexes.size(), 32u * 24u);
                for (std::uint32_t i : indexes)
                    ASSERT_LT(i, n);
                std::unique_ptr<HMImage> plain(
                    literal::dither(*image, palette, HMImage::MODE_INDEXED_32BIT, type));
                // The plain dither of the same palette and kind must give exactly the same index
                // for every pixel, including the error-diffusion kinds, where one differing choice
                // changes the errors passed on to later pixels.
                EXPECT_EQ(indexes, indexesOf(*plain)) << "method " << method << " count " << count
                                                      << " " << DitheringType::name(type);
            }
        }
}

} // namespace
