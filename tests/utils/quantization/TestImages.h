#pragma once
#include "utils/image/HMImage.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace testimages {

inline std::uint32_t rgb(unsigned r, unsigned g, unsigned b)
{
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// An RGB image of the given 0xAARRGGBB pixels, rows top down.
inline std::unique_ptr<HMImage> rgbImage(int w, int h, const std::vector<std::uint32_t>& pixels)
{
    unsigned int* data = new unsigned int[std::size_t(w) * std::size_t(h)];
    for (std::size_t i = 0; i < std::size_t(w) * std::size_t(h); ++i)
        data[i] = pixels[i];
    return std::make_unique<HMImage>(w, h, HMImage::MODE_RGB, data, Palette<unsigned int>());
}

inline std::unique_ptr<HMImage> uniformImage(int w, int h, std::uint32_t color)
{
    return rgbImage(w, h, std::vector<std::uint32_t>(std::size_t(w) * std::size_t(h), color));
}

// A photograph-like test image: smooth gradients with noise, so colours
// repeat a little and spread over the cube.
inline std::unique_ptr<HMImage> noisyImage(int w, int h, unsigned seed, int noise = 40)
{
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> n(-noise, noise);
    std::vector<std::uint32_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto clamp = [](int v) { return unsigned(v < 0 ? 0 : v > 255 ? 255 : v); };
            px.push_back(rgb(clamp(x * 255 / std::max(1, w - 1) + n(gen)),
                clamp(y * 255 / std::max(1, h - 1) + n(gen)), clamp(128 + n(gen) * 3)));
        }
    return rgbImage(w, h, px);
}

// The palette index of each pixel of an indexed result (rows top down).
inline std::vector<std::uint32_t> indexesOf(const HMImage& image)
{
    std::vector<std::uint32_t> out;
    const std::int64_t w = image.getWidth(), h = image.getHeight();
    if (image.getMode() == HMImage::MODE_INDEXED_8BIT) {
        for (std::int64_t y = 0; y < h; ++y) {
            const uchar* row = image.getQImage()->constScanLine(int(y));
            out.insert(out.end(), row, row + w);
        }
    } else if (image.getMode() == HMImage::MODE_INDEXED_32BIT) {
        const unsigned int* d = image.getIndexData();
        out.assign(d, d + w * h);
    }
    return out;
}

} // namespace testimages
