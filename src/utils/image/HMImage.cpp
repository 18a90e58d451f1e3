/*
 * Builds, copies and paints HMImage, reads its pixels and palette back, and converts between
 * palettes and Qt colour tables. Every typed constructor sends its buffer to init with a delete[]
 * of the matching type. Modes 1 and 2 give the buffer to a QImage that frees it, while modes 3 and
 * 4 keep it in data_ and paint a separate ARGB32 display image. setPalette and setInterpolate
 * store the new state and then call rebuildQImage, which repaints modes 3 and 4 or refreshes the
 * 8-bit colour table, so the display follows the current palette.
 */
#include "utils/image/HMImage.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "utils/image/ColorKey.h"
#include "utils/image/LargeMemory.h"
#include "utils/image/PackedRGB.h"
#include "utils/image/PixelCount.h"

namespace {

// One instantiation per pointer type, so the buffer is released with delete[] of the type it was
// allocated as.
template <typename T> void deleteArray(void* p) { delete[] static_cast<T*>(p); }

const QRgb kOpaqueBlack = 0xFF000000u;

// Whether Qt can hold an image of this size (it addresses at most INT_MAX bytes).
bool fitsQImage(int64_t w, int64_t h, int bytesPerPixel)
{
    // Rows are rounded up to 4 bytes as Qt lays them out: width 5 at 1 byte is 8 bytes a line.
    // 20000x30000 at 4 bytes needs 2.4e9 bytes, over INT_MAX (2147483647), and is refused; the w
    // limit keeps w*4 below INT_MAX.
    if (w <= 0 || h <= 0 || w > INT_MAX / 4 || h > INT_MAX)
        return false;
    const int64_t bytesPerLine = (w * bytesPerPixel + 3) & ~int64_t(3);
    return bytesPerLine * h <= INT_MAX;
}

} // namespace

QVector<QRgb> paletteToColorTable(const Palette<unsigned int>& palette)
{
    QVector<QRgb> table;
    table.reserve(int(palette.colors.size()));
    for (const auto& c : palette.colors)
        table.append(0xFF000000u | packRGB(c));
    return table;
}

// Alpha is not read from the table; every entry gets 65535.
Palette<unsigned int> paletteFromColorTable(const QVector<QRgb>& table)
{
    Palette<unsigned int> palette;
    palette.colors.reserve(size_t(table.size()));
    for (QRgb c : table)
        palette.addColor(
            unsigned(qRed(c)) << 8, unsigned(qGreen(c)) << 8, unsigned(qBlue(c)) << 8, 65535);
    return palette;
}

// Packed like the colour tables but without the 0xFF alpha byte.
std::vector<int> toPackedRGB(const Palette<unsigned int>& palette)
{
    std::vector<int> packed;
    packed.reserve(palette.colors.size());
    for (const auto& c : palette.colors)
        packed.push_back(int(packRGB(c)));
    return packed;
}

// ---------------------------------------------------------------------------
// Construction

HMImage::HMImage(
    int64_t w, int64_t h, ImageMode m, unsigned char* buffer, const Palette<unsigned int>& pal)
{
    // A null buffer gets no deleter, so init has nothing to free.
    init(w, h, m, buffer, buffer ? &deleteArray<unsigned char> : nullptr, pal);
}

HMImage::HMImage(
    int64_t w, int64_t h, ImageMode m, unsigned int* buffer, const Palette<unsigned int>& pal)
{
    init(w, h, m, buffer, buffer ? &deleteArray<unsigned int> : nullptr, pal);
}

HMImage::HMImage(int64_t w, int64_t h, ImageMode m, int* buffer, const Palette<unsigned int>& pal)
{
    init(w, h, m, buffer, buffer ? &deleteArray<int> : nullptr, pal);
}

HMImage::HMImage(int64_t w, int64_t h, ImageMode m, float* buffer, const Palette<unsigned int>& pal)
{
    init(w, h, m, buffer, buffer ? &deleteArray<float> : nullptr, pal);
}

HMImage::HMImage(
    int64_t w, int64_t h, ImageMode m, std::nullptr_t, const Palette<unsigned int>& pal)
{
    init(w, h, m, nullptr, nullptr, pal);
}

// Each path settles who owns the buffer: it goes to the QImage, into data_, or is freed here, so
// the caller must not use it afterwards.
void HMImage::init(int64_t w, int64_t h, ImageMode m, void* buffer, Deleter deleter,
    const Palette<unsigned int>& pal)
{
    width_ = w;
    height_ = h;
    mode_ = m;
    palette_ = pal;
    interpolate_ = false;

    switch (mode_) {
    case MODE_RGB:
    case MODE_INDEXED_8BIT: {
        // The display image works on the buffer itself and frees it with the
        // last QImage that shares it.
        const bool rgb = mode_ == MODE_RGB;
        // An 8-bit line is padded to a multiple of 4 bytes, so width 5 reads 8 bytes per row,
        // matching the buffer size the header asks for.
        const int64_t bytesPerLine = rgb ? w * 4 : ((w + 3) & ~int64_t(3));
        if (buffer && fitsQImage(w, h, rgb ? 4 : 1)) {
            // Qt calls deleter(buffer) when the last QImage sharing this memory is gone.
            image_ = new QImage(static_cast<uchar*>(buffer), int(w), int(h), int(bytesPerLine),
                rgb ? QImage::Format_ARGB32 : QImage::Format_Indexed8, deleter, buffer);
            if (image_->isNull()) {
                delete image_;
                image_ = nullptr;
            } else {
                buffer = nullptr; // the QImage owns it now
            }
        }
        // A buffer still held here was not taken by a QImage (too large for Qt, or construction
        // failed), so it is freed and the image becomes an empty QImage.
        if (buffer && deleter)
            deleter(buffer);
        if (!image_)
            image_ = new QImage();
        // The colour table comes after image_ exists because displayColorTable scans its pixels to
        // see how far the table must reach.
        if (!rgb && !image_->isNull())
            image_->setColorTable(displayColorTable());
        break;
    }
    case MODE_INDEXED_32BIT:
    case MODE_CONTINUOUS:
        // The display image is painted from data_, so data_ is set before rebuildQImage runs.
        data_ = buffer;
        dataDeleter_ = deleter;
        rebuildQImage();
        break;
    default:
        // Mode 0 and unknown modes keep no pixels; the buffer is freed and image_ stays null.
        if (buffer && deleter)
            deleter(buffer);
        break;
    }
}

HMImage::HMImage(QImage* qimage) { adoptQImage(qimage); }

void HMImage::adoptQImage(QImage* qimage)
{
    // A null QImage leaves the image in mode 0 with no display image.
    if (!qimage) {
        mode_ = MODE_NONE;
        return;
    }
    image_ = qimage;
    width_ = qimage->width();
    height_ = qimage->height();
    if (qimage->format() == QImage::Format_Indexed8) {
        mode_ = MODE_INDEXED_8BIT;
        // The palette is read from the file's table before the table is replaced, since
        // displayColorTable builds the new one from palette_.
        palette_ = paletteFromColorTable(qimage->colorTable());
        if (!qimage->isNull())
            qimage->setColorTable(displayColorTable());
    } else {
        mode_ = MODE_RGB;
        // Converted in place so later scanline reads in getPalette and copyData see 32-bit pixels.
        if (qimage->format() != QImage::Format_ARGB32 && !qimage->isNull())
            *qimage = qimage->convertToFormat(QImage::Format_ARGB32);
    }
}

HMImage::HMImage(const HMImage& other)
    : width_(other.width_), height_(other.height_), mode_(other.mode_), palette_(other.palette_),
      interpolate_(other.interpolate_)
{
    // QImage copies share their pixels until one is written, so only data_ is duplicated here.
    if (other.image_)
        image_ = new QImage(*other.image_);
    if (other.data_) {
        const size_t count = pixelCount(width_, height_);
        // data_ is set only in modes 3 and 4, so anything not continuous is a buffer of 32-bit
        // indexes; the copy gets the deleter of its own allocation, whatever pointer type the
        // source was built from.
        if (mode_ == MODE_CONTINUOUS) {
            float* copy = new float[count];
            std::memcpy(copy, other.data_, count * sizeof(float));
            data_ = copy;
            dataDeleter_ = &deleteArray<float>;
        } else {
            unsigned int* copy = new unsigned int[count];
            std::memcpy(copy, other.data_, count * sizeof(unsigned int));
            data_ = copy;
            dataDeleter_ = &deleteArray<unsigned int>;
        }
    }
}

HMImage::~HMImage()
{
    // Deleting image_ in modes 1 and 2 also releases the caller's buffer through Qt's cleanup,
    // once no copy still shares it.
    if (data_ && dataDeleter_)
        dataDeleter_(data_);
    delete image_;
}

const unsigned int* HMImage::getIndexData() const
{
    return mode_ == MODE_INDEXED_32BIT ? static_cast<const unsigned int*>(data_) : nullptr;
}

const float* HMImage::getContinuousData() const
{
    return mode_ == MODE_CONTINUOUS ? static_cast<const float*>(data_) : nullptr;
}

// ---------------------------------------------------------------------------
// Display

std::vector<QRgb> HMImage::paletteToARGB(const Palette<unsigned int>& pal)
{
    std::vector<QRgb> table;
    table.reserve(pal.colors.size());
    for (const auto& c : pal.colors)
        table.push_back(0xFF000000u | packRGB(c));
    return table;
}

QVector<QRgb> HMImage::displayColorTable() const
{
    // Example: a 4-entry palette over pixels whose largest byte is 9 gives a 10-entry table,
    // entries 4 to 9 opaque black. A palette of 256 or more entries skips the scan, and the scan
    // stops after the row where it first sees 255.
    QVector<QRgb> table = paletteToColorTable(palette_);
    // Bytes beyond the palette show opaque black, however Qt paints or
    // converts the image. The table grows only as far as the pixels need, so
    // a sound image keeps exactly its palette as colour table (and files Qt
    // writes from it carry exactly that palette).
    int highest = -1;
    if (image_ && !image_->isNull() && table.size() < 256) {
        const int w = image_->width();
        for (int y = 0; y < image_->height() && highest < 255; ++y) {
            const uchar* line = image_->constScanLine(y);
            for (int x = 0; x < w; ++x)
                highest = std::max(highest, int(line[x]));
        }
    }
    while (table.size() <= highest)
        table.append(kOpaqueBlack);
    return table;
}

bool HMImage::displayIsIndexed8() const
{
    return image_ && image_->format() == QImage::Format_Indexed8;
}

float HMImage::continuousPosition(float value, size_t n)
{
    // NaN fails every comparison, so !(value >= 0) catches it together with the negatives.
    if (!(value >= 0.0f) || n == 0)
        return 0.0f; // NaN and negative values show the first entry
    const float s = float(n);
    // e = n*value/65535, capped at n-1: with n = 4, 32767.5 gives 2.0, and 65535 gives 4, which
    // becomes 3; infinity also ends at n-1.
    const float p = s * value;
    float e = float(double(p) / 65535.0);
    const float last = float(n - 1);
    if (last < e)
        e = last;
    return e;
}

void HMImage::rebuildQImage()
{
    switch (mode_) {
    case MODE_RGB:
        break; // the pixels live in the display image itself
    case MODE_INDEXED_8BIT:
        if (image_ && !image_->isNull())
            image_->setColorTable(displayColorTable());
        break;
    case MODE_INDEXED_32BIT:
    case MODE_CONTINUOUS:
        // Modes 3 and 4 get a newly allocated display image on each call, so a pointer earlier
        // returned by getQImage no longer refers to it.
        delete image_;
        image_ = nullptr;
        // Too large for Qt: an empty QImage, left unpainted.
        if (fitsQImage(width_, height_, 4))
            image_ = new QImage(int(width_), int(height_), QImage::Format_ARGB32);
        else
            image_ = new QImage();
        if (image_->isNull() || !data_)
            break;
        if (mode_ == MODE_INDEXED_32BIT)
            paintIndexed32();
        else
            paintContinuous();
        break;
    default:
        delete image_;
        image_ = nullptr;
        break;
    }
}

void HMImage::paintIndexed32()
{
    // The colour table is built once per repaint; an index at or past its end takes the last
    // entry, and an empty palette paints opaque black.
    const std::vector<QRgb> table = paletteToARGB(palette_);
    const size_t n = table.size();
    const unsigned int* src = static_cast<const unsigned int*>(data_);
    for (int64_t y = 0; y < height_; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image_->scanLine(int(y)));
        // Row y of the raw buffer starts at y*width_; the buffer has no row padding.
        const unsigned int* row = src + y * width_;
        for (int64_t x = 0; x < width_; ++x) {
            if (n == 0)
                line[x] = kOpaqueBlack;
            else
                line[x] = row[x] < n ? table[row[x]] : table[n - 1];
        }
    }
}

void HMImage::paintContinuous()
{
    const std::vector<QRgb> table = paletteToARGB(palette_);
    const size_t n = table.size();
    const float* src = static_cast<const float*>(data_);
    for (int64_t y = 0; y < height_; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image_->scanLine(int(y)));
        const float* row = src + y * width_;
        for (int64_t x = 0; x < width_; ++x) {
            if (n == 0) {
                line[x] = kOpaqueBlack;
                continue;
            }
            // Example: n = 5 and value 40000 give e = 200000/65535 ≈ 3.05, so f = 3; with
            // interpolation the colour lies 5% of the way from entry 3 to entry 4, without it the
            // colour is entry 3.
            const float e = continuousPosition(row[x], n);
            const size_t f = size_t(std::floor(e));
            if (f >= n - 1) { // the last entry (also where float rounding of a huge n overshoots)
                line[x] = table[n - 1];
            } else if (interpolate_ && float(f) != e) {
                const float t = e - float(f);
                // The blend reads palette_ rather than the packed table, so it mixes the palette's
                // own channel values before packing the result.
                const RGBAColor<unsigned int> c = RGBAColor<unsigned int>::interpolate(
                    palette_.colors[f], palette_.colors[f + 1], double(t));
                line[x] = 0xFF000000u | packRGB(c);
            } else {
                line[x] = table[f];
            }
        }
    }
}

void HMImage::setPalette(const Palette<unsigned int>& pal)
{
    palette_ = pal;
    // Modes 0 and 1 only store the palette; an RGB image's pixels do not depend on it.
    if (mode_ == MODE_INDEXED_8BIT || mode_ == MODE_INDEXED_32BIT || mode_ == MODE_CONTINUOUS)
        rebuildQImage();
}

void HMImage::setInterpolate(bool value)
{
    // Only continuous images use interpolation, and an unchanged value skips the repaint.
    if (mode_ != MODE_CONTINUOUS || value == interpolate_)
        return;
    interpolate_ = value;
    rebuildQImage();
}

// ---------------------------------------------------------------------------
// Reading back

unsigned char* HMImage::copyData() const
{
    // Modes 3 and 4 copy their painted ARGB display, not the raw indexes or floats.
    if (mode_ == MODE_NONE || !image_ || image_->isNull())
        return nullptr;
    // 8-bit display lines carry padding up to 4 bytes, so copying rowBytes per line drops it:
    // width 5 gives 5 bytes per row in the output.
    const int64_t rowBytes = displayIsIndexed8() ? width_ : width_ * 4;
    unsigned char* out = new unsigned char[size_t(rowBytes * height_)];
    for (int64_t y = height_ - 1; y >= 0; --y)
        std::memcpy(out + y * rowBytes, image_->constScanLine(int(y)), size_t(rowBytes));
    return out;
}

void HMImage::getPalette(Palette<unsigned int>& out) const
{
    switch (mode_) {
    case MODE_RGB: {
        if (!image_ || image_->isNull())
            return;
        // One bit per colour, addressed by its octree key, so walking the
        // bits upwards lists the colours in octree order.
        std::vector<uint64_t> seen((1u << 24) / 64, 0);
        // The bit set holds (1<<24)/64 = 262144 words, 2 MiB, one bit per possible 24-bit colour;
        // fromColor ignores the alpha byte, so colours that differ only in alpha count once.
        for (int64_t y = 0; y < height_; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(image_->constScanLine(int(y)));
            for (int64_t x = 0; x < width_; ++x) {
                const uint32_t key = ColorKey::fromColor(line[x]);
                seen[key >> 6] |= uint64_t(1) << (key & 63);
            }
        }
        // The palette takes 24 bytes an entry (a photograph of millions of
        // colours makes hundreds of MiB), so it is sized once instead of
        // doubling, which would hold the old and the new array at once.
        size_t distinct = 0;
        // Counting set bits first gives the exact number of new entries before anything is added.
        for (const uint64_t bits : seen)
            distinct += size_t(__builtin_popcountll(bits));
        if (out.colors.capacity() < out.colors.size() + distinct) {
            out.colors.reserve(out.colors.size() + distinct);
            LargeMemory::adviseHugePages(
                out.colors.data(), out.colors.capacity() * sizeof(out.colors[0]));
        }
        for (size_t word = 0; word < seen.size(); ++word) {
            uint64_t bits = seen[word];
            while (bits) {
                // ctz finds the lowest set bit and bits & (bits - 1) clears it, so keys come out
                // ascending: black (key 0) first, white (0xFFFFFF) last.
                const int bit = __builtin_ctzll(bits);
                bits &= bits - 1;
                const uint32_t c = ColorKey::toColor(uint32_t(word * 64 + size_t(bit)));
                out.addColor(
                    ((c >> 16) & 0xFFu) << 8, ((c >> 8) & 0xFFu) << 8, (c & 0xFFu) << 8, 65535);
            }
        }
        break;
    }
    case MODE_INDEXED_8BIT:
    case MODE_INDEXED_32BIT:
    case MODE_CONTINUOUS:
        // Indexed and continuous images hand back their palette as stored, replacing whatever out
        // held.
        out = palette_;
        break;
    default:
        break;
    }
}
