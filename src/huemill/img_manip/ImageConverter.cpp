/*
 * Holds one palette and mode choice and turns an image into a brightness-mapped copy. The palette
 * setters replace palette_, and the database and file setters append any problems to errors_.
 * convert then picks the output type from mode_ and the palette size.
 */
#include "huemill/img_manip/ImageConverter.h"

#include "huemill/img_manip/PaletteSource.h"

ImageConverter::ImageConverter(const PaletteDB* db)
    : palette_(Palette<unsigned int>::createGray256()), db_(db)
{ }

void ImageConverter::setPaletteGrayscale() { palette_ = Palette<unsigned int>::createGray256(); }

void ImageConverter::setPaletteExtendedGrayscale()
{
    palette_ = Palette<unsigned int>::createExtendedGray();
}

void ImageConverter::setPaletteCurrent(const Palette<unsigned int>& palette) { palette_ = palette; }

void ImageConverter::setPaletteFromDB(const QString& name)
{
    PaletteSource::fromDB(db_, name, palette_, errors_);
}

void ImageConverter::setPaletteFromFile(const QString& fileName)
{
    PaletteSource::fromFile(fileName, palette_, errors_);
}

void ImageConverter::setMode(int mode, bool interpolate)
{
    mode_ = mode;
    interpolate_ = interpolate;
}

HMImage* ImageConverter::convert(const HMImage& image)
{
    emit paletteChanged(palette_);
    // Indexed output uses 8-bit indices up to 256 entries; a 300-entry palette takes the 32-bit
    // path.
    if (mode_ == HMImage::MODE_INDEXED_8BIT) {
        if (palette_.colors.size() <= 256)
            return image.toIndexed8Brightness(palette_);
        return image.toIndexed32Brightness(palette_);
    }
    HMImage* result = image.toContinuousBrightness(palette_);
    // A null result is passed through, and the interpolate flag is set only on an image that
    // exists.
    if (result)
        result->setInterpolate(interpolate_);
    return result;
}
