#pragma once
#include "utils/image/HMImage.h"

#include <QImage>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The colours an image shows, as rows of 32-bit 0xAARRGGBB values: the display
// image's pixels, or for an 8-bit indexed image the palette colours of its
// bytes (packed 0x00RRGGBB; a byte at or beyond the palette size is black).
class ImagePixels {
public:
    explicit ImagePixels(const HMImage& image);

    std::size_t width() const { return width_; }
    std::size_t height() const { return height_; }
    bool indexed() const { return indexed_; }

    // Row y, left to right. The pointer stays valid until the next call.
    const std::uint32_t* row(std::size_t y);

    // For 8-bit images: the colour of each byte value.
    const std::uint32_t* byteColors() const { return byteColors_.data(); }
    // For 8-bit images: row y's bytes.
    const std::uint8_t* byteRow(std::size_t y) const
    {
        return image_.constScanLine(static_cast<int>(y));
    }

private:
    QImage image_; // a shallow copy of the display image, or a 32-bit conversion
    std::size_t width_ = 0, height_ = 0;
    bool indexed_ = false;
    std::array<std::uint32_t, 256> byteColors_ {};
    std::vector<std::uint32_t> scratch_;
};
