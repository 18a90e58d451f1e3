#pragma once
// The document's image: a raster in one of four modes, the palette that
// colours it and the display QImage that is shown, printed and saved.
//
// Where the pixels live:
//   MODE_RGB            32-bit 0xAARRGGBB per pixel, inside the display image
//                       (QImage::Format_ARGB32 built over the buffer itself)
//   MODE_INDEXED_8BIT   one palette index byte per pixel, rows filled up to a
//                       multiple of 4 bytes, inside the display image
//                       (QImage::Format_Indexed8 over the buffer itself)
//   MODE_INDEXED_32BIT  unsigned 32-bit palette indexes in the image's own
//                       buffer; the display image is painted through the palette
//   MODE_CONTINUOUS     floats 0..65535, a position along the palette, in the
//                       image's own buffer; painted through the palette
//
// How out-of-range pixels show (and read in every operation):
//   - an 8-bit index at or beyond the palette size is opaque black;
//   - a 32-bit index at or beyond the palette size is the last entry;
//   - a continuous value that is NaN or negative is entry 0, one beyond 65535
//     (infinity included) the last entry;
//   - modes 3 and 4 with an empty palette show opaque black.
//
// Operations and conversions never change their source; each returns a new
// image owned by the caller, or null when it does not apply to the mode.
// Only setPalette and setInterpolate change an image in place.

#include <QImage>
#include <QRgb>
#include <QVector>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "utils/palette/Palette.h"

class HMImage {
public:
    enum ImageMode {
        MODE_NONE = 0,
        MODE_RGB = 1,
        MODE_INDEXED_8BIT = 2,
        MODE_INDEXED_32BIT = 3,
        MODE_CONTINUOUS = 4,
    };

    // Builds an image over a pixel buffer made with new[]; the image takes it
    // over and frees it with delete[] of the same pointer type, so pass the
    // pointer as it was allocated. Expected sizes: width*height 32-bit values
    // (modes 1, 3, 4) or ((width+3)&~3)*height bytes (mode 2).
    HMImage(int64_t width, int64_t height, ImageMode mode, unsigned char* data,
        const Palette<unsigned int>& palette);
    HMImage(int64_t width, int64_t height, ImageMode mode, unsigned int* data,
        const Palette<unsigned int>& palette);
    HMImage(int64_t width, int64_t height, ImageMode mode, int* data,
        const Palette<unsigned int>& palette);
    HMImage(int64_t width, int64_t height, ImageMode mode, float* data,
        const Palette<unsigned int>& palette);
    HMImage(int64_t width, int64_t height, ImageMode mode, std::nullptr_t data,
        const Palette<unsigned int>& palette);
    // Takes over a heap QImage. Format_Indexed8 gives an 8-bit indexed image
    // whose palette comes from the colour table; anything else gives an RGB
    // image (converted to Format_ARGB32 first when it is not already).
    explicit HMImage(QImage* image);
    // Deep copy; the display image is shared until either side writes to it.
    HMImage(const HMImage& other);
    HMImage& operator=(const HMImage&) = delete;
    ~HMImage();

    int64_t getWidth() const { return width_; }
    int64_t getHeight() const { return height_; }
    ImageMode getMode() const { return mode_; }
    bool getInterpolate() const { return interpolate_; }
    // The raw pixels of modes 3 and 4 (null in the other modes).
    const void* getData() const { return data_; }
    const unsigned int* getIndexData() const;
    const float* getContinuousData() const;

    // The display image; the HMImage keeps it. Null only in mode 0.
    QImage* getQImage() const { return image_; }
    // The pixels read back from the display image, rows packed without fill
    // bytes: width 32-bit values per row when the display is 32-bit, width
    // bytes per row when it is 8-bit indexed. Allocated with new unsigned
    // char[]; the caller frees it. Null in mode 0.
    unsigned char* copyData() const;

    // Mode 1: appends every distinct colour (8-bit channels shifted left by 8,
    // alpha 65535) in the order of the interleaved colour bits. Modes 2, 3, 4:
    // replaces `out` with the image's palette. Mode 0: leaves `out` alone.
    void getPalette(Palette<unsigned int>& out) const;
    void setPalette(const Palette<unsigned int>& palette);
    // Continuous images only: colour between neighbouring palette entries.
    void setInterpolate(bool interpolate);
    void rebuildQImage();

    // Entry i = 0xFF000000 | (r>>8)<<16 | (g>>8)<<8 | (b>>8); alpha unused.
    static std::vector<QRgb> paletteToARGB(const Palette<unsigned int>& palette);

    // Geometric operations; null in mode 0.
    HMImage* mirrorHorizontally() const; // top row becomes the bottom row
    HMImage* mirrorVertically() const; // left column becomes the right column
    HMImage* rotateCCW() const;
    HMImage* rotateCW() const;

    // Renumbers the pixels after a palette sort: table[i] is the new position
    // of old entry i. Null in modes 0 and 1.
    HMImage* remapIndexes(
        const std::vector<int>& table, const Palette<unsigned int>& palette) const;

    // Mode conversions; null where they do not apply.
    HMImage* toContinuous() const;
    HMImage* toContinuousBrightness(const Palette<unsigned int>& palette) const;
    HMImage* toIndexed32Brightness(const Palette<unsigned int>& palette) const;
    HMImage* toIndexed8Brightness(const Palette<unsigned int>& palette) const;
    HMImage* toIndexed32BitInt(int n) const;
    HMImage* toIndexed8Bit() const;
    HMImage* toRGB() const;
    HMImage* toIndexed32Distinct(int limit) const;

    // Where a continuous value lands along a palette of n entries (n >= 1):
    // the display position e, 0 <= e <= n-1, exactly as the display computes
    // it. NaN and negative values give 0, values beyond the end n-1.
    static float continuousPosition(float value, size_t n);

private:
    typedef void (*Deleter)(void*);

    void init(int64_t w, int64_t h, ImageMode m, void* buffer, Deleter deleter,
        const Palette<unsigned int>& pal);
    void adoptQImage(QImage* qimage);
    void paintIndexed32();
    void paintContinuous();
    // The display colour table of an 8-bit image: the palette's colours, then
    // opaque black for every byte value the pixels use beyond them.
    QVector<QRgb> displayColorTable() const;
    template <typename T> HMImage* transformRaw(int op) const;
    HMImage* transformIndexed8(int op) const;
    HMImage* transform(int op) const;
    bool displayIsIndexed8() const;

    int64_t width_ = 0;
    int64_t height_ = 0;
    void* data_ = nullptr; // modes 3 and 4 only
    Deleter dataDeleter_ = nullptr;
    ImageMode mode_ = MODE_NONE;
    QImage* image_ = nullptr;
    Palette<unsigned int> palette_;
    bool interpolate_ = false;
};

// Palette -> Qt colour table: 0xFF000000 | (r>>8)<<16 | (g>>8)<<8 | (b>>8).
QVector<QRgb> paletteToColorTable(const Palette<unsigned int>& palette);
// Qt colour table -> palette: 8-bit channels shifted left by 8, alpha 65535.
Palette<unsigned int> paletteFromColorTable(const QVector<QRgb>& table);
