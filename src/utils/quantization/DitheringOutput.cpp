/*
 * The constructor chooses one of three output buffers from the format and the palette size, and
 * precomputes a per-index value table for the continuous and 8-bit cases. putRow then turns each
 * row of indexes into that buffer, and finish hands the buffer to a new HMImage. The palette is
 * held by reference, so it must outlive this object until finish.
 */
#include "utils/quantization/DitheringOutput.h"

#include "utils/image/LargeMemory.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

DitheringOutput::DitheringOutput(
    std::size_t width, std::size_t height, const Palette<unsigned int>& palette, int format)
    : width_(width), height_(height), palette_(palette)
{
    const std::size_t n = palette.colors.size();
    if (format == HMImage::MODE_CONTINUOUS) {
        kind_ = Continuous;
        // The values of in-range indexes are computed once. For example, n = 4 gives 0, 16383.75,
        // 32767.5 and 49151.25.
        floatOf_.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            floatOf_[i] = continuousValue(static_cast<std::uint32_t>(i), n);
        floats_.reset(new float[width * height]);
        LargeMemory::adviseHugePages(floats_.get(), width * height * sizeof(float));
    } else if (n <= 256) {
        kind_ = Indexed8;
        const std::vector<QRgb> table = HMImage::paletteToARGB(palette);
        std::unordered_map<QRgb, std::uint8_t> first;
        byteOf_.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            byteOf_[i] = first.emplace(table[i], static_cast<std::uint8_t>(i)).first->second;
        // Rows are padded to a multiple of four bytes (width 5 gives stride 8), and the memset
        // zeroes that padding.
        stride_ = (width + 3) & ~std::size_t(3);
        bytes_.reset(new unsigned char[stride_ * height]);
        LargeMemory::adviseHugePages(bytes_.get(), stride_ * height);
        std::memset(bytes_.get(), 0, stride_ * height);
    } else {
        kind_ = Indexed32;
        indexes_.reset(new unsigned int[width * height]);
        LargeMemory::adviseHugePages(indexes_.get(), width * height * sizeof(unsigned int));
    }
}

void DitheringOutput::putRow(std::size_t y, const std::uint32_t* indexes)
{
    const std::size_t n = palette_.colors.size();
    switch (kind_) {
    case Continuous: {
        float* out = floats_.get() + y * width_;
        for (std::size_t x = 0; x < width_; ++x)
            out[x] = indexes[x] < n ? floatOf_[indexes[x]] : continuousValue(indexes[x], n);
        break;
    }
    case Indexed8: {
        // An index beyond the palette shows the last entry.
        unsigned char* out = bytes_.get() + y * stride_;
        for (std::size_t x = 0; x < width_; ++x)
            out[x] = byteOf_[std::min<std::size_t>(indexes[x], n - 1)];
        break;
    }
    case Indexed32:
        // Indexes are stored unchanged, including any beyond the palette.
        std::memcpy(indexes_.get() + y * width_, indexes, width_ * sizeof(unsigned int));
        break;
    }
}

HMImage* DitheringOutput::finish()
{
    const std::int64_t w = static_cast<std::int64_t>(width_),
                       h = static_cast<std::int64_t>(height_);
    HMImage* image = nullptr;
    switch (kind_) {
    case Continuous:
        // release passes the buffer to the image, leaving this object's pointer null.
        image = new HMImage(w, h, HMImage::MODE_CONTINUOUS, floats_.release(), palette_);
        break;
    case Indexed8:
        // The palette goes through a colour table and back, so it matches what the 8-bit image
        // stores.
        image = new HMImage(w, h, HMImage::MODE_INDEXED_8BIT, bytes_.release(),
            paletteFromColorTable(paletteToColorTable(palette_)));
        break;
    case Indexed32:
        image = new HMImage(w, h, HMImage::MODE_INDEXED_32BIT, indexes_.release(), palette_);
        break;
    }
    return image;
}
