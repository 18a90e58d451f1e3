#pragma once
// The worker behind the image convert dialog: converts an image by brightness
// into an indexed or continuous image on a palette from one of five sources.
//
// A worker is used once: construct it, call one palette setter and setMode,
// read getErrors, and only when it is empty call convert. The database
// look-up and the file import happen in the setters, so their errors stand
// before the conversion.

#include <QObject>
#include <QString>

#include <vector>

#include "huemill/img_manip/ConversionError.h"
#include "utils/image/HMImage.h"
#include "utils/palette/Palette.h"

class PaletteDB;

class ImageConverter : public QObject {
    Q_OBJECT

public:
    explicit ImageConverter(const PaletteDB* db);

    void setPaletteGrayscale();
    void setPaletteExtendedGrayscale();
    void setPaletteCurrent(const Palette<unsigned int>& palette);
    void setPaletteFromDB(const QString& name);
    void setPaletteFromFile(const QString& fileName);

    /// MODE_INDEXED_8BIT (8-bit up to 256 entries, 32-bit beyond) or any
    /// other value for a continuous image with the interpolate flag.
    void setMode(int mode, bool interpolate);

    /// Announces the palette, then converts: a new image the caller owns.
    /// The index is the brightness itself, not scaled to the palette size.
    HMImage* convert(const HMImage& image);

    const std::vector<ConversionError>& getErrors() const { return errors_; }
    const Palette<unsigned int>& palette() const { return palette_; }

signals:
    void paletteChanged(const Palette<unsigned int>& pal);

private:
    Palette<unsigned int> palette_;
    int mode_ = HMImage::MODE_INDEXED_8BIT;
    const PaletteDB* db_;
    std::vector<ConversionError> errors_;
    bool interpolate_ = false;
};
