#pragma once
// The worker behind the image quantise dialog: maps an image onto a palette
// from one of eight sources, with one of thirteen dithering methods, into an
// indexed or continuous image.
//
// A worker is used once: construct it, call one palette setter,
// setDitherMethod and setFormat, read getErrors, and only when it is empty
// call quantisize. quantisize itself may still refuse (null) with errors of
// its own: an empty palette, or an image palette beyond the maximum size.

#include <QObject>
#include <QString>

#include <vector>

#include "huemill/img_manip/ConversionError.h"
#include "utils/image/HMImage.h"
#include "utils/palette/Palette.h"

class PaletteDB;

class ImageQuantisizer : public QObject {
    Q_OBJECT

public:
    enum PaletteKind { GRAY, EXTENDED_GRAY, QUANTIZED, GIVEN, IMAGE, BLACK_WHITE };

    explicit ImageQuantisizer(const PaletteDB* db);

    void setPaletteGrayscale();
    void setPaletteExtendedGrayscale();
    void setPaletteCurrent(const Palette<unsigned int>& palette);
    /// A QuantizationMethod and a colour count; the palette is computed from
    /// the image in quantisize.
    void setPaletteQuantized(int method, int size);
    void setPaletteFromDB(const QString& name);
    void setPaletteFromFile(const QString& fileName);
    /// The `imagePalette` of quantisize: one entry per distinct colour of an
    /// RGB image.
    void setPaletteFromImage();
    void setPaletteBlackWhite();

    /// A DitheringType; a type outside 0 to 12 maps by nearest colour.
    void setDitherMethod(int type);
    /// MODE_CONTINUOUS gives a continuous image; any other value an indexed
    /// one (8-bit up to 256 entries, 32-bit beyond).
    void setFormat(int mode);
    /// The most entries the image-palette source may give; 0 (the start)
    /// sets no limit. An image palette beyond it is refused, since the
    /// window could not show it.
    void setMaxPaletteSize(int size) { maxPaletteSize_ = size; }

    /// Builds the palette where it comes from the image, announces it, and
    /// maps the image: a new image the caller owns, or null with an error
    /// recorded (no entries, or too many from the image).
    HMImage* quantisize(const HMImage& image, const Palette<unsigned int>& imagePalette);

    const std::vector<ConversionError>& getErrors() const { return errors_; }
    const Palette<unsigned int>& palette() const { return palette_; }
    PaletteKind kind() const { return kind_; }

signals:
    void paletteChanged(const Palette<unsigned int>& pal);

private:
    HMImage* brightness(const HMImage& image) const;
    HMImage* dither(const HMImage& image, const Palette<unsigned int>& imagePalette) const;

    Palette<unsigned int> palette_;
    PaletteKind kind_ = GRAY;
    int method_ = 0;
    int size_ = 256;
    int ditherType_ = 0;
    int format_ = HMImage::MODE_INDEXED_8BIT;
    const PaletteDB* db_;
    std::vector<ConversionError> errors_;
    int maxPaletteSize_ = 0;
};
