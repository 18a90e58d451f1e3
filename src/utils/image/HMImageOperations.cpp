// Operations that make a new image out of an existing one: the geometric
// transforms, the renumbering after a palette sort and the mode conversions.
// None of them changes its source.

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "utils/image/GifIO.h"
#include "utils/image/HMImage.h"
#include "utils/image/PackedRGB.h"
#include "utils/image/PixelCount.h"

namespace {

// The four operations transform takes as an int; both workers treat ROTATE_CCW and ROTATE_CW as
// exchanging width and height, and send any value other than the first three down their default
// branch, which rotates clockwise.
enum TransformOp { MIRROR_H, MIRROR_V, ROTATE_CCW, ROTATE_CW };

// Reads the colour every pixel shows, as 0xRRGGBB, from a display image:
// 32-bit pixels directly, 8-bit pixels through the palette, where an index
// at or beyond the palette is opaque black.
class DisplayColors {
public:
    // For an 8-bit display the palette is packed once with packRGB, so each pixel lookup in rgb is
    // a single table read; a 32-bit display leaves the table empty and reads pixels directly.
    DisplayColors(const QImage& display, const Palette<unsigned int>& palette)
        : image_(display), indexed_(display.format() == QImage::Format_Indexed8)
    {
        if (indexed_) {
            for (const auto& c : palette.colors)
                packed_.push_back(packRGB(c));
            // Every byte value gets a colour, so no lookup runs past the table.
            if (packed_.size() < 256)
                packed_.resize(256, 0u);
        }
    }

    bool valid() const { return !image_.isNull(); }
    bool isIndexed() const { return indexed_; }

    // There is no bounds check: x must lie in [0, width) and y in [0, height) of the display
    // image. On the 32-bit path the mask drops the top byte of the QRgb, leaving 0xRRGGBB.
    unsigned int rgb(int64_t x, int64_t y) const
    {
        if (indexed_)
            return packed_[image_.constScanLine(int(y))[x]];
        return reinterpret_cast<const QRgb*>(image_.constScanLine(int(y)))[x] & 0xFFFFFFu;
    }

    // Sum of the three channels, 0 to 765; for example 0x808080 gives 128 + 128 + 128 = 384.
    static unsigned int brightness(unsigned int rgb)
    {
        return ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF);
    }

private:
    // Held by reference, so a DisplayColors must not outlive the QImage it was built on; each
    // caller here builds one on its own image_ for the length of a single call.
    const QImage& image_;
    bool indexed_;
    std::vector<unsigned int> packed_;
};

// The continuous value whose display position is `position` along a palette
// of n entries, as near as single precision allows; it never lands on a
// lower entry than the position's.
float valueForPosition(float position, size_t n)
{
    // A position that is zero, negative or NaN (the negated comparison also catches NaN) and an
    // empty palette both give 0.
    if (!(position > 0.0f) || n == 0)
        return 0.0f;
    const float target = std::floor(position);
    // First guess by scaling: position 2.5 along 4 entries gives 2.5 * 65535 / 4 = 40959.375; the
    // loops below then correct it one float step at a time.
    float v = float(double(position) * 65535.0 / double(n));
    // Steps up while continuousPosition puts the value on a lower entry than the target, then down
    // while it puts it on a higher one; each loop stops after 64 steps, so a value that never
    // reaches the entry still returns.
    for (int i = 0; i < 64 && std::floor(HMImage::continuousPosition(v, n)) < target; ++i)
        v = std::nextafter(v, 65536.0f);
    for (int i = 0; i < 64 && std::floor(HMImage::continuousPosition(v, n)) > target; ++i)
        v = std::nextafter(v, 0.0f);
    return v;
}

} // namespace

// ---------------------------------------------------------------------------
// Geometric operations

template <typename T> HMImage* HMImage::transformRaw(int op) const
{
    const int64_t w = width_, h = height_;
    // Quarter turns exchange the sides: a 640 x 480 image comes out 480 x 640, and each output row
    // is nw = h pixels long.
    const bool swap = op == ROTATE_CCW || op == ROTATE_CW;
    const int64_t nw = swap ? h : w;
    const int64_t nh = swap ? w : h;
    // RGB pixels live in the QImage; the other modes keep a packed buffer in data_ with w values
    // per row.
    const bool haveSource = mode_ == MODE_RGB ? (image_ && !image_->isNull()) : data_ != nullptr;
    const size_t count = pixelCount(w, h);
    // Without pixels or without a source the result has the transformed size but no data, and
    // keeps the palette.
    if (!haveSource || count == 0)
        return new HMImage(nw, nh, mode_, nullptr, palette_);

    T* out = new T[count];
    for (int64_t y = 0; y < h; ++y) {
        const T* row = mode_ == MODE_RGB ? reinterpret_cast<const T*>(image_->constScanLine(int(y)))
                                         : static_cast<const T*>(data_) + y * w;
        for (int64_t x = 0; x < w; ++x) {
            switch (op) {
            // Mirrors top to bottom: row y lands on row h - 1 - y, so in a 3-row image row 0
            // becomes row 2 and row 1 stays put.
            case MIRROR_H:
                out[(h - 1 - y) * w + x] = row[x];
                break;
            // Mirrors left to right: column x lands on column w - 1 - x.
            case MIRROR_V:
                out[y * w + (w - 1 - x)] = row[x];
                break;
            // For w = 3, h = 2 the top-left pixel (0, 0) goes to out[2 * 2 + 0] = out[4], the
            // bottom-left corner of the 2 x 3 result.
            case ROTATE_CCW: // (x, y) -> (y, W-1-x)
                out[(w - 1 - x) * nw + y] = row[x];
                break;
            // For w = 3, h = 2 the top-left pixel goes to out[0 * 2 + 1] = out[1], the top-right
            // corner of the 2 x 3 result.
            default: // ROTATE_CW: (x, y) -> (H-1-y, x)
                out[x * nw + (h - 1 - y)] = row[x];
                break;
            }
        }
    }
    return new HMImage(nw, nh, mode_, out, palette_);
}

// Uses QImage's own mirroring and rotation, so the byte rows keep the QImage layout, and builds
// the result from the QImage alone.
HMImage* HMImage::transformIndexed8(int op) const
{
    // The result's palette is what its colour table holds: opaque 8-bit
    // colours without hints.
    const QVector<QRgb> table = paletteToColorTable(palette_);
    // Without a display image the result is dataless, with width and height exchanged for the
    // rotations.
    if (!image_ || image_->isNull()) {
        const bool swap = op == ROTATE_CCW || op == ROTATE_CW;
        return new HMImage(swap ? height_ : width_, swap ? width_ : height_, mode_, nullptr,
            paletteFromColorTable(table));
    }
    QImage result;
    switch (op) {
    case MIRROR_H:
        // mirrored(false, true) flips top to bottom, matching MIRROR_H in transformRaw; the
        // MIRROR_V case below flips left to right.
        result = image_->mirrored(false, true);
        break;
    case MIRROR_V:
        result = image_->mirrored(true, false);
        break;
    case ROTATE_CCW:
        // In Qt's y-down coordinates rotate(90) turns clockwise on screen, so 270 is a quarter
        // turn counterclockwise; FastTransformation leaves pixels unblended, so each output byte
        // is an index taken from the source.
        result = image_->transformed(QTransform().rotate(270), Qt::FastTransformation);
        break;
    default:
        result = image_->transformed(QTransform().rotate(90), Qt::FastTransformation);
        break;
    }
    result.setColorTable(table);
    return new HMImage(new QImage(result));
}

// Picks the worker by how pixels are stored: 32-bit words for RGB and 32-bit indexed, floats for
// continuous, a QImage for 8-bit indexed; any other mode, such as MODE_NONE, gives null.
HMImage* HMImage::transform(int op) const
{
    switch (mode_) {
    case MODE_RGB:
    case MODE_INDEXED_32BIT:
        return transformRaw<unsigned int>(op);
    case MODE_INDEXED_8BIT:
        return transformIndexed8(op);
    case MODE_CONTINUOUS:
        return transformRaw<float>(op);
    default:
        return nullptr;
    }
}

// Each wrapper returns a new image and leaves this one unchanged.
HMImage* HMImage::mirrorHorizontally() const { return transform(MIRROR_H); }
HMImage* HMImage::mirrorVertically() const { return transform(MIRROR_V); }
HMImage* HMImage::rotateCCW() const { return transform(ROTATE_CCW); }
HMImage* HMImage::rotateCW() const { return transform(ROTATE_CW); }

// ---------------------------------------------------------------------------
// Renumbering after a palette sort

HMImage* HMImage::remapIndexes(
    const std::vector<int>& table, const Palette<unsigned int>& newPalette) const
{
    // table[i] is the new index of old palette entry i; each mode applies it to its stored pixels
    // and returns a new image.
    const size_t count = pixelCount(width_, height_);
    switch (mode_) {
    // newPalette is not used in this branch: the copy keeps this image's palette and only its
    // bytes are renumbered.
    case MODE_INDEXED_8BIT: {
        // The caller has already given this image the sorted palette.
        HMImage* result = new HMImage(*this);
        QImage* out = result->image_;
        if (!out || out->isNull())
            return result;
        for (int64_t y = 0; y < height_; ++y) {
            uchar* line = out->scanLine(int(y)); // detaches from the source
            for (int64_t x = 0; x < width_; ++x) {
                // Bytes without a table entry keep their value; an entry is cut to its low byte,
                // so 300 becomes 44.
                if (line[x] < table.size())
                    line[x] = uchar(table[line[x]] & 0xFF);
            }
        }
        return result;
    }
    case MODE_INDEXED_32BIT: {
        if (!data_ || count == 0)
            return new HMImage(width_, height_, mode_, nullptr, newPalette);
        const unsigned int* src = static_cast<const unsigned int*>(data_);
        unsigned int* out = new unsigned int[count];
        for (size_t i = 0; i < count; ++i) {
            // An empty table leaves every index as it was.
            if (table.empty())
                out[i] = src[i];
            else if (src[i] < table.size())
                out[i] = unsigned(table[src[i]]);
            else // it showed the last entry and keeps showing it
                out[i] = unsigned(table.back());
        }
        return new HMImage(width_, height_, mode_, out, newPalette);
    }
    case MODE_CONTINUOUS: {
        if (!data_ || count == 0)
            return new HMImage(width_, height_, mode_, nullptr, newPalette);
        // A value is a position along the palette. It moves with the entry it
        // shows; a blend of two entries stays a blend where the two stay
        // neighbours in the new order, and otherwise takes the nearer one.
        const float* src = static_cast<const float*>(data_);
        float* out = new float[count];
        const size_t n = palette_.colors.size();
        const size_t nNew = newPalette.colors.size();
        // With either palette empty, or no table, the values are copied unchanged.
        if (n == 0 || nNew == 0 || table.empty()) {
            std::memcpy(out, src, count * sizeof(float));
        } else {
            // Maps an old entry to its new position, clamping the old index to the table and the
            // result to [0, nNew - 1]; asking for f + 1 past the last entry thus reads the last
            // table entry.
            auto newPosition = [&](size_t oldIndex) -> int64_t {
                const int64_t p = table[std::min(oldIndex, table.size() - 1)];
                return std::max<int64_t>(0, std::min<int64_t>(p, int64_t(nNew) - 1));
            };
            for (size_t i = 0; i < count; ++i) {
                // e is the value's position along the old palette as continuousPosition gives it;
                // f is the entry it lies in, limited to n - 1, and t how far it lies towards entry
                // f + 1.
                const float e = continuousPosition(src[i], n);
                const size_t f = std::min(size_t(std::floor(e)), n - 1);
                const float t = e - float(f);
                const int64_t p0 = newPosition(f);
                float position = float(p0);
                // Example with t = 0.25: old entries 2 and 3 moving to 5 and 6 give 5.25; moving
                // to 6 and 5 give 6 - 0.25 = 5.75; moving to 1 and 7 give 1, the nearer one since
                // t < 0.5.
                if (interpolate_ && t > 0.0f) {
                    const int64_t p1 = newPosition(f + 1);
                    if (p1 == p0 + 1)
                        position = float(p0) + t;
                    else if (p1 == p0 - 1)
                        position = float(p0) - t;
                    else
                        position = float(t < 0.5f ? p0 : p1);
                }
                // Turns the new position back into a stored value for a palette of nNew entries.
                out[i] = valueForPosition(position, nNew);
            }
        }
        HMImage* result = new HMImage(width_, height_, mode_, out, newPalette);
        // The blends above only show with interpolation, so it stays as it was.
        result->setInterpolate(interpolate_);
        return result;
    }
    default:
        return nullptr;
    }
}

// ---------------------------------------------------------------------------
// Mode conversions

HMImage* HMImage::toContinuous() const
{
    // Only the two indexed modes convert; every other mode gives null.
    if (mode_ != MODE_INDEXED_8BIT && mode_ != MODE_INDEXED_32BIT)
        return nullptr;
    const size_t count = pixelCount(width_, height_);
    Palette<unsigned int> outPalette = palette_;
    // Without pixels or index data the result is a dataless continuous image with the palette
    // unchanged.
    if (count == 0 || (mode_ == MODE_INDEXED_8BIT && (!image_ || image_->isNull()))
        || (mode_ == MODE_INDEXED_32BIT && !data_))
        return new HMImage(width_, height_, MODE_CONTINUOUS, nullptr, outPalette);

    float* out = new float[count];
    if (mode_ == MODE_INDEXED_8BIT) {
        // Bytes beyond the palette show black; they keep showing black
        // through an opaque black entry added at the end.
        const size_t n = palette_.colors.size();
        bool beyond = false;
        // Scanning stops after the row where the first out-of-range byte shows up; one is enough
        // to decide on the extra entry.
        for (int64_t y = 0; y < height_ && !beyond; ++y) {
            const uchar* line = image_->constScanLine(int(y));
            for (int64_t x = 0; x < width_; ++x)
                beyond = beyond || line[x] >= n;
        }
        if (beyond)
            outPalette.addColor(0, 0, 0, 65535);
        const size_t n2 = outPalette.colors.size();
        // Index i becomes i * 65536 / n2; with n2 = 4, k = 16384 and index 3 gives 49152.
        const float k = float(65536.0 / double(float(n2)));
        for (int64_t y = 0; y < height_; ++y) {
            const uchar* line = image_->constScanLine(int(y));
            for (int64_t x = 0; x < width_; ++x) {
                // An out-of-range byte maps to n, the index of the black entry appended above.
                const size_t i = line[x] < n ? line[x] : n;
                out[y * width_ + x] = float(i) * k;
            }
        }
    } else {
        const unsigned int* src = static_cast<const unsigned int*>(data_);
        const size_t n = palette_.colors.size();
        if (n == 0) {
            std::fill(out, out + count, 0.0f);
        } else {
            const float k = float(65536.0 / double(float(n)));
            for (size_t i = 0; i < count; ++i) {
                // An index beyond the palette showed the last entry.
                const size_t index = src[i] < n ? src[i] : n - 1;
                out[i] = float(index) * k;
            }
        }
    }
    return new HMImage(width_, height_, MODE_CONTINUOUS, out, outPalette);
}

HMImage* HMImage::toContinuousBrightness(const Palette<unsigned int>& newPalette) const
{
    // Needs a display image even in modes other than RGB, because brightness comes from the
    // colours shown.
    if (mode_ == MODE_NONE || !image_)
        return nullptr;
    const DisplayColors colors(*image_, palette_);
    const size_t count = pixelCount(width_, height_);
    if (!colors.valid() || count == 0)
        return new HMImage(width_, height_, MODE_CONTINUOUS, nullptr, newPalette);
    float* out = new float[count];
    for (int64_t y = 0; y < height_; ++y)
        for (int64_t x = 0; x < width_; ++x)
            out[y * width_ + x] = float(DisplayColors::brightness(colors.rgb(x, y))) * 85.666664f;
    return new HMImage(width_, height_, MODE_CONTINUOUS, out, newPalette);
}

HMImage* HMImage::toIndexed32Brightness(const Palette<unsigned int>& newPalette) const
{
    if (mode_ == MODE_NONE || !image_)
        return nullptr;
    const DisplayColors colors(*image_, palette_);
    const size_t count = pixelCount(width_, height_);
    if (!colors.valid() || count == 0)
        return new HMImage(width_, height_, MODE_INDEXED_32BIT, nullptr, newPalette);
    unsigned int* out = new unsigned int[count];
    for (int64_t y = 0; y < height_; ++y)
        for (int64_t x = 0; x < width_; ++x)
            out[y * width_ + x] = DisplayColors::brightness(colors.rgb(x, y));
    return new HMImage(width_, height_, MODE_INDEXED_32BIT, out, newPalette);
}

HMImage* HMImage::toIndexed8Brightness(const Palette<unsigned int>& newPalette) const
{
    if (mode_ == MODE_NONE || !image_)
        return nullptr;
    const DisplayColors colors(*image_, palette_);
    if (!colors.valid() || pixelCount(width_, height_) == 0)
        return new HMImage(width_, height_, MODE_INDEXED_8BIT, nullptr, newPalette);
    // Rows are padded to a multiple of 4 bytes, so width 5 takes 8; the memset zeroes the padding,
    // which the loop never writes.
    const int64_t stride = (width_ + 3) & ~int64_t(3);
    unsigned char* out = new unsigned char[size_t(stride * height_)];
    std::memset(out, 0, size_t(stride * height_));
    for (int64_t y = 0; y < height_; ++y)
        for (int64_t x = 0; x < width_; ++x)
            out[y * stride + x] = uchar(DisplayColors::brightness(colors.rgb(x, y)) / 3);
    return new HMImage(width_, height_, MODE_INDEXED_8BIT, out, newPalette);
}

HMImage* HMImage::toIndexed32BitInt(int n) const
{
    // Refuses an 8-bit display and n below 1; the new palette is the createHueRotN palette of n
    // entries.
    if (mode_ == MODE_NONE || !image_ || displayIsIndexed8() || n < 1)
        return nullptr;
    const Palette<unsigned int> newPalette = Palette<unsigned int>::createHueRotN(n);
    const size_t count = pixelCount(width_, height_);
    if (image_->isNull() || count == 0)
        return new HMImage(width_, height_, MODE_INDEXED_32BIT, nullptr, newPalette);
    // The index is the whole 32-bit pixel ANDed with n - 1; with n = 256 that keeps the low byte
    // of the QRgb, its blue channel.
    const unsigned int mask = unsigned(n - 1);
    unsigned int* out = new unsigned int[count];
    for (int64_t y = 0; y < height_; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image_->constScanLine(int(y)));
        for (int64_t x = 0; x < width_; ++x)
            out[y * width_ + x] = mask & line[x];
    }
    return new HMImage(width_, height_, MODE_INDEXED_32BIT, out, newPalette);
}

HMImage* HMImage::toIndexed8Bit() const
{
    if (mode_ == MODE_NONE || !image_ || image_->isNull() || displayIsIndexed8())
        return nullptr;
    Palette<unsigned int> reduced;
    // A reduced palette of the display's colours; when paletteFromImageQuantized fails the result
    // is null.
    if (!paletteFromImageQuantized(*image_, reduced))
        return nullptr;
    const QImage indexed = image_->convertToFormat(
        QImage::Format_Indexed8, paletteToColorTable(reduced), Qt::ImageConversionFlags());
    return new HMImage(new QImage(indexed));
}

HMImage* HMImage::toRGB() const
{
    if (mode_ == MODE_NONE || !image_)
        return nullptr;
    const DisplayColors colors(*image_, palette_);
    const size_t count = pixelCount(width_, height_);
    if (!colors.valid() || count == 0)
        return new HMImage(width_, height_, MODE_RGB, nullptr, palette_);
    unsigned int* out = new unsigned int[count];
    for (int64_t y = 0; y < height_; ++y)
        for (int64_t x = 0; x < width_; ++x)
            out[y * width_ + x] = colors.rgb(x, y); // alpha byte 0
    return new HMImage(width_, height_, MODE_RGB, out, palette_);
}

HMImage* HMImage::toIndexed32Distinct(int limit) const
{
    if (mode_ == MODE_NONE || !image_)
        return nullptr;
    // At least 2, so that limit - 2 below is a valid index.
    limit = std::max(limit, 2);
    const size_t count = pixelCount(width_, height_);
    if (image_->isNull() || count == 0)
        return new HMImage(width_, height_, MODE_INDEXED_32BIT, nullptr, palette_);

    unsigned int* out = new unsigned int[count];
    // An 8-bit display already holds indexes, so no colours are collected and limit plays no part.
    if (displayIsIndexed8()) {
        // The bytes are the indexes. Bytes beyond the palette show black and
        // keep showing black through an opaque black entry added at the end.
        Palette<unsigned int> outPalette = palette_;
        const size_t n = palette_.colors.size();
        bool beyond = false;
        for (int64_t y = 0; y < height_; ++y) {
            const uchar* line = image_->constScanLine(int(y));
            for (int64_t x = 0; x < width_; ++x) {
                beyond = beyond || line[x] >= n;
                // Unlike the scan in toContinuous this loop cannot stop early, since it also fills
                // out.
                out[y * width_ + x] = line[x] < n ? line[x] : unsigned(n);
            }
        }
        if (beyond)
            outPalette.addColor(0, 0, 0, 65535);
        return new HMImage(width_, height_, MODE_INDEXED_32BIT, out, outPalette);
    }

    std::map<unsigned int, unsigned int> indexOf;
    std::vector<unsigned int> keys;
    // Scans from the bottom-right pixel back to the top-left, so colours are numbered in that
    // order: the bottom-right pixel's colour is always index 0.
    for (int64_t y = height_ - 1; y >= 0; --y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image_->constScanLine(int(y)));
        for (int64_t x = width_ - 1; x >= 0; --x) {
            // Alpha is dropped, so pixels that differ only in alpha share an index.
            const unsigned int key = line[x] & 0xFFFFFFu;
            auto it = indexOf.find(key);
            if (it != indexOf.end()) {
                out[y * width_ + x] = it->second;
            } else if (keys.size() < size_t(limit - 1)) {
                const unsigned int index = unsigned(keys.size());
                indexOf.emplace(key, index);
                keys.push_back(key);
                out[y * width_ + x] = index;
            } else {
                // Once the table is full, every further new colour takes limit - 2, the index of
                // the last colour admitted: 2 for limit 4.
                out[y * width_ + x] = unsigned(limit - 2);
            }
        }
    }
    Palette<unsigned int> outPalette;
    for (unsigned int key : keys)
        outPalette.addColor(
            ((key >> 16) & 0xFF) << 8, ((key >> 8) & 0xFF) << 8, (key & 0xFF) << 8, 65535);
    return new HMImage(width_, height_, MODE_INDEXED_32BIT, out, outPalette);
}
