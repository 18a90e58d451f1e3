#pragma once
#include "utils/image/HMImage.h"
#include "utils/palette/Palette.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Collects the palette index of every pixel, row by row, straight into the
// buffer of the output image: floats for a continuous image, bytes for an
// 8-bit image (each index as the first palette entry of the same 8-bit
// colour, which is what converting the 32-bit image's display gives), or
// 32-bit indexes.
class DitheringOutput {
public:
    DitheringOutput(
        std::size_t width, std::size_t height, const Palette<unsigned int>& palette, int format);
    DitheringOutput(const DitheringOutput&) = delete;
    DitheringOutput& operator=(const DitheringOutput&) = delete;

    void putRow(std::size_t y, const std::uint32_t* indexes);
    // The image; the buffer passes to it.
    HMImage* finish();

    // The continuous value of index i in a palette of n entries.
    static float continuousValue(std::uint32_t i, std::size_t n)
    {
        return static_cast<float>(static_cast<double>(static_cast<float>(i)) * 65535.0
            / static_cast<double>(static_cast<float>(n)));
    }

private:
    enum Kind { Continuous, Indexed8, Indexed32 };
    Kind kind_;
    std::size_t width_, height_, stride_ = 0;
    const Palette<unsigned int>& palette_;
    // One of these is the output buffer. HMImage takes over a buffer made
    // with new[], so the buffers are arrays rather than vectors (no copy at
    // the end).
    std::unique_ptr<float[]> floats_;
    std::unique_ptr<unsigned int[]> indexes_;
    std::unique_ptr<unsigned char[]> bytes_;
    std::vector<float> floatOf_;
    std::vector<std::uint8_t> byteOf_;
};
