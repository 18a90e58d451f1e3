/*
 * Gives row-by-row 32-bit colours of an image: a 32-bit display image is shared, another format
 * converted to ARGB32, and an 8-bit indexed one kept as bytes with a per-byte colour table that
 * row expands into one reused buffer.
 */
#include "utils/quantization/ImagePixels.h"

#include "utils/common/ChannelUtil.h"

ImagePixels::ImagePixels(const HMImage& image)
{
    const QImage* display = image.getQImage();
    // With no mode or no usable display image, width and height stay 0 and nothing is kept.
    if (image.getMode() == HMImage::MODE_NONE || !display || display->isNull())
        return;
    if (image.getMode() == HMImage::MODE_INDEXED_8BIT
        && display->format() == QImage::Format_Indexed8) {
        indexed_ = true;
        image_ = *display;
        Palette<unsigned int> palette;
        image.getPalette(palette);
        // Entries past the palette or past 256 keep their zero start, so such bytes read as black.
        for (std::size_t i = 0; i < palette.colors.size() && i < 256; ++i) {
            const RGBAColor<unsigned int>& c = palette.colors[i];
            byteColors_[i] = ChannelUtil::highByteMasked(c.r) << 16
                | ChannelUtil::highByteMasked(c.g) << 8 | ChannelUtil::highByteMasked(c.b);
        }
        scratch_.resize(static_cast<std::size_t>(image_.width()));
    } else if (display->format() == QImage::Format_ARGB32
        || display->format() == QImage::Format_RGB32) {
        image_ = *display;
    } else {
        image_ = display->convertToFormat(QImage::Format_ARGB32);
    }
    width_ = static_cast<std::size_t>(image_.width());
    height_ = static_cast<std::size_t>(image_.height());
}

const std::uint32_t* ImagePixels::row(std::size_t y)
{
    if (!indexed_)
        return reinterpret_cast<const std::uint32_t*>(image_.constScanLine(static_cast<int>(y)));
    const std::uint8_t* bytes = byteRow(y);
    for (std::size_t x = 0; x < width_; ++x)
        scratch_[x] = byteColors_[bytes[x]];
    return scratch_.data();
}
