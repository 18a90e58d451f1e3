/*
 * Decodes framebuffer bands into an image. The static helpers pick the mode and the pass, and the
 * constructor allocates one buffer for the resolved mode. addRows flips each band upright and
 * writes palette indices, colours or raw values into that buffer, and finish hands the buffer to a
 * new HMImage. The calls must come in that order. The palette is copied and is read by every index
 * lookup, which needs at least one entry.
 */
#include "huemill/img_gen/RenderDecoder.h"

#include <algorithm>
#include <limits>

HMImage::ImageMode RenderDecoder::resolveMode(HMImage::ImageMode mode, size_t paletteSize)
{
    // 8-bit storage holds indices 0 to 255, so 256 entries still fit and only 257 or more need
    // 32-bit indices.
    if (mode == HMImage::MODE_INDEXED_8BIT && paletteSize >= 257)
        return HMImage::MODE_INDEXED_32BIT;
    return mode;
}

RenderDecoder::Pass RenderDecoder::passFor(HMImage::ImageMode mode, bool exactPaletteTexture)
{
    if (mode == HMImage::MODE_CONTINUOUS || !exactPaletteTexture)
        return VALUE_PASS;
    return INDEX_PASS;
}

// minimum_ starts at the largest float and maximum_ at the lowest, so the first stretched row sets
// both; stretch is dropped for every mode but continuous.
RenderDecoder::RenderDecoder(int width, int height, HMImage::ImageMode mode, bool stretch,
    Pass pass, const Palette<unsigned int>& palette)
    : width_(width), height_(height), mode_(mode),
      stretch_(stretch && mode == HMImage::MODE_CONTINUOUS), pass_(pass), palette_(palette),
      minimum_(std::numeric_limits<float>::max()), maximum_(std::numeric_limits<float>::lowest())
{
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    switch (mode) {
    case HMImage::MODE_INDEXED_8BIT:
        // Rows are padded to a multiple of 4 bytes: a width of 5 gives 8.
        rowBytes_ = (static_cast<size_t>(width) + 3) & ~static_cast<size_t>(3);
        // Not cleared here: each row gets its bytes as it arrives, so that
        // a large image's memory is not all touched before the first band.
        bytes_.reset(new unsigned char[rowBytes_ * static_cast<size_t>(height)]);
        break;
    case HMImage::MODE_RGB:
        // RGB pixels are looked up in a colour table built once from the palette.
        argb_ = HMImage::paletteToARGB(palette);
        words_.reset(new unsigned int[pixels]);
        break;
    case HMImage::MODE_INDEXED_32BIT:
        words_.reset(new unsigned int[pixels]);
        break;
    default:
        // Any other mode is stored as continuous floats, and addRows and finish then take their
        // default branches.
        mode_ = HMImage::MODE_CONTINUOUS;
        floats_.reset(new float[pixels]);
        break;
    }
}

uint32_t RenderDecoder::valueIndex(float d, size_t paletteSize)
{
    const double s = static_cast<float>(paletteSize);
    // Example: d 32768 with 10 entries gives 5; d 65535 gives 9.99, floored to 9; zero or negative
    // d gives 0, and anything past the end is held to the last entry.
    const double scaled = static_cast<double>(d) * s * (1.0 / 65536.0);
    const uint64_t i = scaled > 0 ? static_cast<uint64_t>(scaled) : 0;
    return static_cast<uint32_t>(std::min<uint64_t>(i, paletteSize - 1));
}

uint32_t RenderDecoder::passIndex(const unsigned char* rgba, size_t paletteSize)
{
    const uint64_t i = (static_cast<uint64_t>(rgba[0]) << 16) | (rgba[1] << 8) | rgba[2];
    return static_cast<uint32_t>(std::min<uint64_t>(i, paletteSize - 1));
}

uint32_t RenderDecoder::indexOf(const unsigned char* rgba) const
{
    const size_t s = palette_.colors.size();
    return pass_ == INDEX_PASS ? passIndex(rgba, s) : valueIndex(decodeValue(rgba), s);
}

void RenderDecoder::addRows(int firstRow, int rowCount, const unsigned char* rgba)
{
    for (int r = 0; r < rowCount; ++r) {
        const int bufferRow = firstRow + r;
        if (bufferRow < 0 || bufferRow >= height_)
            continue;
        // Framebuffer row 0 is the bottom, so it becomes image row height - 1; rows outside the
        // image are skipped.
        const size_t y = static_cast<size_t>(height_ - 1 - bufferRow);
        // Input is addressed by r, not bufferRow, so a skipped row still uses up its width * 4
        // bytes.
        const unsigned char* in = rgba + static_cast<size_t>(r) * width_ * 4;
        const size_t w = static_cast<size_t>(width_);
        switch (mode_) {
        case HMImage::MODE_INDEXED_8BIT: {
            unsigned char* out = bytes_.get() + y * rowBytes_;
            for (size_t x = 0; x < w; ++x, in += 4)
                out[x] = static_cast<unsigned char>(indexOf(in));
            // The padding bytes past the width are zeroed here because the buffer was allocated
            // without clearing.
            std::fill(out + w, out + rowBytes_, static_cast<unsigned char>(0));
            break;
        }
        case HMImage::MODE_INDEXED_32BIT: {
            unsigned int* out = words_.get() + y * w;
            for (size_t x = 0; x < w; ++x, in += 4)
                out[x] = indexOf(in);
            break;
        }
        case HMImage::MODE_RGB: {
            unsigned int* out = words_.get() + y * w;
            for (size_t x = 0; x < w; ++x, in += 4)
                out[x] = argb_[indexOf(in)];
            break;
        }
        default: {
            float* out = floats_.get() + y * w;
            for (size_t x = 0; x < w; ++x, in += 4)
                out[x] = decodeValue(in);
            // Only the running minimum and maximum are kept per row; rescaling waits for finish,
            // when the whole picture's range is known.
            if (stretch_) {
                const auto range = std::minmax_element(out, out + w);
                minimum_ = std::min(minimum_, *range.first);
                maximum_ = std::max(maximum_, *range.second);
            }
            break;
        }
        }
    }
}

HMImage* RenderDecoder::finish()
{
    switch (mode_) {
    case HMImage::MODE_INDEXED_8BIT:
        // release hands the buffer to the HMImage, so afterwards the decoder owns no pixel data.
        return new HMImage(width_, height_, mode_, bytes_.release(), palette_);
    case HMImage::MODE_RGB:
    case HMImage::MODE_INDEXED_32BIT:
        return new HMImage(width_, height_, mode_, words_.release(), palette_);
    default:
        break;
    }
    if (stretch_) {
        const size_t pixels = static_cast<size_t>(width_) * static_cast<size_t>(height_);
        float* data = floats_.get();
        const float range = maximum_ - minimum_;
        if (range > 0) {
            // Maps the minimum to 0 and the maximum to 65536: with values from 100 to 300 the
            // factor is 327.68, and 200 becomes 32768.
            const float factor = static_cast<float>(65536.0 / static_cast<double>(range));
            for (size_t i = 0; i < pixels; ++i)
                data[i] = (data[i] - minimum_) * factor;
        } else {
            // A flat picture has no range to stretch: every value becomes 0.
            std::fill(data, data + pixels, 0.0f);
        }
    }
    return new HMImage(width_, height_, mode_, floats_.release(), palette_);
}
