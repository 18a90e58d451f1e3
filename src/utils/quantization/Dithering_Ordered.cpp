/*
 * Maps an image to palette indexes by ordered dithering. The constructor turns the chosen Bayer
 * matrix into thresholds centred on zero and scaled by palette size. apply folds each threshold
 * into a table of clamped channel bytes, then passes run a row callback that offsets every channel
 * and asks the lookup for the nearest index.
 */
#include "utils/quantization/Dithering_Ordered.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
const int bayer2[] = {0, 2, 3, 1};
const int bayer3[] = {0, 7, 3, 6, 5, 2, 4, 1, 8};
const int bayer4[] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
const int bayer8[] = {0, 48, 12, 60, 3, 51, 15, 63, 32, 16, 44, 28, 35, 19, 47, 31, 8, 56, 4, 52,
    11, 59, 7, 55, 40, 24, 36, 20, 43, 27, 39, 23, 2, 50, 14, 62, 1, 49, 13, 61, 34, 18, 46, 30, 33,
    17, 45, 29, 10, 58, 6, 54, 9, 57, 5, 53, 42, 26, 38, 22, 41, 25, 37, 21};
const int none[] = {0};
} // namespace

Dithering_Ordered::Dithering_Ordered(OctreePaletteLookup* lookup, int type, std::size_t paletteSize)
    : Dithering(lookup), type_(type)
{
    // Any other type keeps the single zero entry and the 1x1 size, so every threshold is 0 and
    // colours are looked up unchanged.
    const int* matrix = none;
    switch (type) {
    case DitheringType::BAYER2:
        matrix = bayer2;
        width_ = height_ = 2;
        break;
    case DitheringType::BAYER3:
        matrix = bayer3;
        width_ = height_ = 3;
        break;
    case DitheringType::BAYER4:
        matrix = bayer4;
        width_ = height_ = 4;
        break;
    case DitheringType::BAYER8:
        matrix = bayer8;
        width_ = height_ = 8;
        break;
    default:
        break;
    }
    // Each matrix holds 0 to cells - 1 once, so their mean is (cells - 1) / 2.
    // The thresholds are centred on it: as many cells lower a channel as raise
    // it, by the same amounts, so a flat area keeps its mean tone instead of
    // coming out brighter.
    const std::int64_t cells = width_ * height_;
    const double mean = static_cast<double>(cells - 1) / 2.0;
    // The scale follows the square root of the palette size but never drops below 2; a 16-colour
    // palette gives s = 4, halving the spread of a 4-colour one.
    const float s = static_cast<float>(std::max(2.0, std::sqrt(static_cast<double>(paletteSize))));
    thresholds_.resize(static_cast<std::size_t>(cells));
    // Example: a 2x2 matrix with s = 4 has mean 1.5, so cell value 0 gives (0 - 1.5) / 4 * 255 / 4
    // = -23.90625 and value 3 gives +23.90625.
    for (std::int64_t i = 0; i < cells; ++i)
        thresholds_[i] = static_cast<float>((static_cast<double>(matrix[i]) - mean)
            / static_cast<double>(cells) * 255.0 / static_cast<double>(s));
}

HMImage* Dithering_Ordered::apply(
    const HMImage& image, const Palette<unsigned int>& palette, int format)
{
    // What each threshold makes of each channel byte.
    const std::size_t cells = static_cast<std::size_t>(width_ * height_);
    std::vector<std::uint8_t> raised(cells * 256);
    for (std::size_t i = 0; i < cells; ++i)
        for (int v = 0; v < 256; ++v) {
            // The sum is held to 0..255 and then truncated by the cast: byte 100 with threshold
            // -23.9 becomes 76.
            float f = static_cast<float>(v) + thresholds_[i];
            if (f < 0.0f)
                f = 0.0f;
            else if (!(f < 255.0f))
                f = 255.0f;
            raised[i * 256 + static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(f);
        }
    const std::size_t mw = static_cast<std::size_t>(width_), mh = static_cast<std::size_t>(height_);
    return run(image, palette, format,
        [&](std::size_t y, const std::uint32_t* pixels, std::uint32_t* indexes, std::size_t width) {
            // Row y uses matrix row y % height and column x % width, so the matrix repeats across
            // the image.
            const std::uint8_t* rowCells = raised.data() + (y % mh) * mw * 256;
            for (std::size_t x = 0; x < width; ++x) {
                const std::uint8_t* t = rowCells + (x % mw) * 256;
                const std::uint32_t c = pixels[x];
                // Only the three colour bytes are taken, so the looked-up colour carries no alpha.
                const std::uint32_t r = t[(c >> 16) & 0xFFu], g = t[(c >> 8) & 0xFFu],
                                    b = t[c & 0xFFu];
                indexes[x] = lookup_->nearestIndex((r << 16) | (g << 8) | b);
            }
        });
}
