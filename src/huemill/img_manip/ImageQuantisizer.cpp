/*
 * Builds one quantised image. The setters record which palette source to use and, for fixed
 * palettes, fill palette_ at once. quantisize then resolves a palette computed from the image or
 * taken from its colours, and refuses an empty one. It announces the palette, then either maps
 * grey by brightness or dithers through an octree lookup. Errors accumulate in errors_ for the
 * caller to read.
 */
#include "huemill/img_manip/ImageQuantisizer.h"

#include "huemill/img_manip/PaletteSource.h"
#include "utils/quantization/Dithering.h"
#include "utils/quantization/OctreePaletteLookup.h"
#include "utils/quantization/Quantization.h"

#include <memory>
#include <string>

namespace {

// Keeps the high byte of each 16-bit channel and drops alpha, for example 65280 becomes 255, so
// opaque white packs to 0xFFFFFF.
std::uint32_t packed(const RGBAColor<unsigned int>& c)
{
    return ((c.r >> 8) & 0xFFu) << 16 | ((c.g >> 8) & 0xFFu) << 8 | ((c.b >> 8) & 0xFFu);
}

// True for every type from FLOYD_STEINBERG through BAYER8 in DitheringType's order, and false for
// any type outside that range.
bool diffuses(int type)
{
    return type >= DitheringType::FLOYD_STEINBERG && type <= DitheringType::BAYER8;
}

} // namespace

// The palette starts as the 256-entry grey ramp, which is what a worker maps onto when no other
// palette source is set.
ImageQuantisizer::ImageQuantisizer(const PaletteDB* db)
    : palette_(Palette<unsigned int>::createGray256()), db_(db)
{ }

void ImageQuantisizer::setPaletteGrayscale()
{
    kind_ = GRAY;
    palette_ = Palette<unsigned int>::createGray256();
}

void ImageQuantisizer::setPaletteExtendedGrayscale()
{
    kind_ = EXTENDED_GRAY;
    palette_ = Palette<unsigned int>::createExtendedGray();
}

void ImageQuantisizer::setPaletteCurrent(const Palette<unsigned int>& palette)
{
    kind_ = GIVEN;
    palette_ = palette;
}

void ImageQuantisizer::setPaletteQuantized(int method, int size)
{
    kind_ = QUANTIZED;
    method_ = method;
    size_ = size;
}

void ImageQuantisizer::setPaletteFromDB(const QString& name)
{
    kind_ = GIVEN;
    // PaletteSource fills palette_ and appends any failure to errors_, which the dialog checks
    // before quantising.
    PaletteSource::fromDB(db_, name, palette_, errors_);
}

void ImageQuantisizer::setPaletteFromFile(const QString& fileName)
{
    kind_ = GIVEN;
    PaletteSource::fromFile(fileName, palette_, errors_);
}

void ImageQuantisizer::setPaletteFromImage() { kind_ = IMAGE; }

void ImageQuantisizer::setPaletteBlackWhite()
{
    kind_ = BLACK_WHITE;
    palette_ = Palette<unsigned int>();
    palette_.addColor(0, 0, 0, 65535);
    palette_.addColor(65280, 65280, 65280, 65535);
}

void ImageQuantisizer::setDitherMethod(int type) { ditherType_ = type; }

void ImageQuantisizer::setFormat(int mode) { format_ = mode; }

HMImage* ImageQuantisizer::quantisize(
    const HMImage& image, const Palette<unsigned int>& imagePalette)
{
    // The palette is computed from the image here, with size_ entries by method_.
    if (kind_ == QUANTIZED) {
        Quantization_AlgorithmFixedSize quantizer(size_, method_);
        palette_ = quantizer.quantize(image);
    } else if (kind_ == IMAGE) {
        // The one source that grows with the image: a photograph has about a
        // million colours, more than the window can hold as a palette.
        if (maxPaletteSize_ > 0 && imagePalette.colors.size() > std::size_t(maxPaletteSize_)) {
            errors_.push_back(
                {ConversionError::PALETTE_TOO_BIG, std::to_string(imagePalette.colors.size())});
            return nullptr;
        }
        palette_ = imagePalette;
    }
    // Nothing to map onto: a palette file without colours, an empty last
    // palette, an image without pixels to quantise.
    if (palette_.colors.empty()) {
        errors_.push_back({ConversionError::EMPTY_PALETTE, std::string()});
        return nullptr;
    }

    // Emitted only once the palette is known to be non-empty, so a failed run announces nothing.
    emit paletteChanged(palette_);

    // Grey with nearest mapping goes by brightness instead of a colour search.
    if (ditherType_ == DitheringType::NEAREST && (kind_ == GRAY || kind_ == EXTENDED_GRAY))
        return brightness(image);
    return dither(image, imagePalette);
}

HMImage* ImageQuantisizer::brightness(const HMImage& image) const
{
    if (kind_ == GRAY) {
        const Palette<unsigned int> gray = Palette<unsigned int>::createGray256();
        if (format_ == HMImage::MODE_CONTINUOUS)
            return image.toContinuousBrightness(gray);
        return image.toIndexed8Brightness(gray);
    }
    const Palette<unsigned int> gray = Palette<unsigned int>::createExtendedGray();
    if (format_ == HMImage::MODE_CONTINUOUS)
        return image.toContinuousBrightness(gray);
    // In indexed mode, extended grey uses the 32-bit index form, while plain grey uses 8-bit.
    return image.toIndexed32Brightness(gray);
}

HMImage* ImageQuantisizer::dither(
    const HMImage& image, const Palette<unsigned int>& imagePalette) const
{
    OctreePaletteLookup lookup;
    // Each palette colour is keyed by its packed 24-bit value, with its position as the answer.
    for (std::size_t i = 0; i < palette_.colors.size(); ++i)
        lookup.addPaletteColor(packed(palette_.colors[i]), static_cast<std::uint32_t>(i));
    // Nearest mapping asks for exactly the image's own colours, so their
    // answers are worth having at hand; error diffusion and ordered
    // thresholds shift the colours first and would rarely meet them.
    if (!diffuses(ditherType_)) {
        for (const auto& color : imagePalette.colors)
            lookup.nearestIndex(packed(color));
    }
    std::unique_ptr<Dithering> dithering(
        Dithering::create(ditherType_, &lookup, palette_.colors.size()));
    if (image.getMode() == HMImage::MODE_RGB)
        return dithering->apply(image, palette_, format_);
    // Images that are not RGB are converted first. A failed conversion returns null without adding
    // an error.
    std::unique_ptr<HMImage> rgb(image.toRGB());
    if (!rgb)
        return nullptr;
    return dithering->apply(*rgb, palette_, format_);
}
