/*
 * Moves indexed images between Qt and GIF files through giflib, and lets giflib's colour reduction
 * pick a palette for a 32-bit image. Writers turn the palette into a giflib colour map with
 * makeColorMap, which accepts only 2, 4, ..., 256 entries. They check frames with validFrame and
 * send rows through putLines. Reading walks the records, skipping extensions, up to the first
 * image descriptor, and decodes that image onto a screen-sized canvas. An animation needs
 * gifOpenAnimation first, then gifAddFrame once per frame, then gifClose, which finishes the file
 * and releases the handle.
 */
#include "utils/image/GifIO.h"

#include <QByteArray>
#include <QVector>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "utils/common/ChannelUtil.h"

namespace {

// A GIF may declare a screen and images of up to 65535x65535 pixels; beyond
// this many pixels we refuse instead of allocating gigabytes for a file
// that is most likely broken or hostile.
const int64_t kMaxGifPixels = int64_t(1) << 27;

// Extension codes: the first introduces the per-frame delay block of gifAddFrame, the second the
// loop block of gifOpenAnimation.
const int kGraphicsControlCode = 0xF9;
const int kApplicationCode = 0xFF;

// log2 of a colour map size giflib accepts (2, 4, ..., 256), else 0.
int bitsForMapSize(size_t n)
{
    // Tries each power of two in turn: 16 entries match at bits 4, while 12 or 512 match none and
    // give 0, which makes makeColorMap refuse the palette.
    for (int bits = 1; bits <= 8; ++bits)
        if (n == (size_t(1) << bits))
            return bits;
    return 0;
}

// Frees the colour map on every return path; writeGIF and gifOpenAnimation drop it after
// EGifPutScreenDesc, which keeps its own copy.
struct ColorMapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
typedef std::unique_ptr<ColorMapObject, ColorMapDeleter> ColorMapPtr;

ColorMapPtr makeColorMap(const Palette<unsigned int>& palette)
{
    const int bits = bitsForMapSize(palette.colors.size());
    if (!bits)
        return nullptr;
    ColorMapPtr map(GifMakeMapObject(int(palette.colors.size()), nullptr));
    if (!map)
        return nullptr;
    map->BitsPerPixel = bits;
    for (size_t i = 0; i < palette.colors.size(); ++i) {
        map->Colors[i].Red = GifByteType(ChannelUtil::highByteClamped(palette.colors[i].r));
        map->Colors[i].Green = GifByteType(ChannelUtil::highByteClamped(palette.colors[i].g));
        map->Colors[i].Blue = GifByteType(ChannelUtil::highByteClamped(palette.colors[i].b));
    }
    return map;
}

// Only 8-bit indexed images qualify because each byte is written as a colour map index; 65535 is
// the largest size the 16-bit GIF dimension fields hold.
bool validFrame(const QImage& image)
{
    return !image.isNull() && image.format() == QImage::Format_Indexed8 && image.width() <= 65535
        && image.height() <= 65535;
}

// giflib masks every line it is given in place, so it gets a copy of each
// row, never the image's own memory.
bool putLines(GifFileType* gif, const QImage& image)
{
    // The buffer is exactly one row wide: Qt pads 8-bit scanlines to a multiple of 4 bytes, so
    // only the first width bytes of each line are pixels.
    std::vector<GifPixelType> row(size_t(image.width()));
    for (int y = 0; y < image.height(); ++y) {
        std::memcpy(row.data(), image.constScanLine(y), row.size());
        if (EGifPutLine(gif, row.data(), image.width()) != GIF_OK)
            return false;
    }
    return true;
}

// DGifGetExtension hands over the first data block and each DGifGetExtensionNext the following
// one, until a null block marks the end; every block is consumed so the next record can be read.
bool skipExtension(GifFileType* gif)
{
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) != GIF_OK)
        return false;
    while (block) {
        if (DGifGetExtensionNext(gif, &block) != GIF_OK)
            return false;
    }
    return true;
}

// Used when the file has no colour map at all, so index i shows as grey level i.
QVector<QRgb> grayTable()
{
    QVector<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table.append(qRgb(i, i, i));
    return table;
}

// A missing or empty map falls back to the grey ramp; a longer map is cut to 256 entries, the most
// an 8-bit index can address.
QVector<QRgb> tableOf(const ColorMapObject* map)
{
    if (!map || !map->Colors || map->ColorCount <= 0)
        return grayTable();
    QVector<QRgb> table;
    const int count = std::min(map->ColorCount, 256);
    for (int i = 0; i < count; ++i)
        table.append(0xFF000000u | (unsigned(map->Colors[i].Red) << 16)
            | (unsigned(map->Colors[i].Green) << 8) | unsigned(map->Colors[i].Blue));
    return table;
}

// Reads records up to the first image and decodes it onto a screen-sized
// canvas. Nothing after the first image is read.
std::unique_ptr<QImage> readFirstImage(GifFileType* gif)
{
    // The screen size is checked before anything is allocated: kMaxGifPixels is 2^27, so
    // 16384x16384 (2^28) is refused while 8192x8192 (2^26) passes.
    const int64_t screenW = gif->SWidth, screenH = gif->SHeight;
    if (screenW <= 0 || screenH <= 0 || screenW * screenH > kMaxGifPixels)
        return nullptr;
    // Each pass either skips one extension and loops, or reaches the first image descriptor and
    // returns; any other record ends the search with null.
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) != GIF_OK)
            return nullptr;
        if (type == EXTENSION_RECORD_TYPE) {
            if (!skipExtension(gif))
                return nullptr;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE)
            return nullptr; // the file ends (or breaks) before any image
        if (DGifGetImageDesc(gif) != GIF_OK)
            return nullptr;
        const GifImageDesc& desc = gif->Image;
        const int64_t w = desc.Width, h = desc.Height, left = desc.Left, top = desc.Top;
        // The image is bounded on its own because it may be larger than the screen; the parts
        // outside the screen are decoded but not copied.
        if (w < 0 || h < 0 || left < 0 || top < 0 || w * h > kMaxGifPixels)
            return nullptr;

        std::unique_ptr<QImage> canvas(
            new QImage(int(screenW), int(screenH), QImage::Format_Indexed8));
        if (canvas->isNull())
            return nullptr;
        // Index 0 fills every pixel the image does not cover.
        canvas->fill(0);
        canvas->setColorTable(tableOf(desc.ColorMap ? desc.ColorMap : gif->SColorMap));

        // Rows in file order: straight, or in the four interlace passes.
        std::vector<int64_t> rows;
        rows.reserve(size_t(h));
        // Interlaced files store rows in four passes. For h = 10 the order is 0, 8, then 4, then
        // 2, 6, then 1, 3, 5, 7, 9, so every row appears exactly once and each decoded line lands
        // on its own row.
        if (desc.Interlace) {
            static const int start[4] = {0, 4, 2, 1};
            static const int step[4] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int64_t r = start[pass]; r < h; r += step[pass])
                    rows.push_back(r);
        } else {
            for (int64_t r = 0; r < h; ++r)
                rows.push_back(r);
        }
        // At least one element, so data() points at storage even for a zero-width image.
        std::vector<GifPixelType> line(size_t(std::max<int64_t>(w, 1)));
        // Columns that fit on the screen: with a 100-pixel screen, left 90 and width 20 only 10
        // bytes are copied; a left edge at or past the screen edge gives 0.
        const int64_t copyWidth = std::max<int64_t>(0, std::min(w, screenW - left));
        for (int64_t r : rows) {
            // Every row is decoded, clipped or not, since giflib returns the lines strictly in
            // sequence.
            if (DGifGetLine(gif, line.data(), int(w)) != GIF_OK)
                return nullptr;
            const int64_t y = top + r;
            // Rows below the screen are dropped.
            if (y < screenH && copyWidth > 0)
                std::memcpy(canvas->scanLine(int(y)) + left, line.data(), size_t(copyWidth));
        }
        return canvas;
    }
}

} // namespace

// If closing fails the decoded image is discarded by the unique_ptr, so the caller sees null as
// for any other read failure.
QImage* readGIF(const QString& fileName)
{
    const QByteArray name = fileName.toLocal8Bit();
    int error = 0;
    GifFileType* gif = DGifOpenFileName(name.constData(), &error);
    if (!gif)
        return nullptr;
    std::unique_ptr<QImage> image = readFirstImage(gif);
    if (DGifCloseFile(gif, &error) != GIF_OK)
        return nullptr;
    return image.release();
}

// Screen and single image share the image's size, at (0, 0), not interlaced and without a local
// map. The chain stops at the first giflib failure, but an opened file is closed in every case so
// the handle is released, and a failing close also makes the result false.
bool writeGIF(const QImage& image, const Palette<unsigned int>& palette, const QString& fileName)
{
    // Everything is checked before the file is created, so a refused write
    // leaves an existing file as it was.
    if (!validFrame(image))
        return false;
    ColorMapPtr map = makeColorMap(palette);
    if (!map)
        return false;
    const QByteArray name = fileName.toLocal8Bit();
    int error = 0;
    GifFileType* gif = EGifOpenFileName(name.constData(), false, &error);
    if (!gif)
        return false;
    bool ok = EGifPutScreenDesc(gif, image.width(), image.height(), 8, 0, map.get()) == GIF_OK
        && EGifPutImageDesc(gif, 0, 0, image.width(), image.height(), false, nullptr) == GIF_OK
        && putLines(gif, image);
    if (EGifCloseFile(gif, &error) != GIF_OK)
        ok = false;
    return ok;
}

// The size is checked against the 16-bit GIF fields before any file is created; frameCount is
// ignored.
GifFileType* gifOpenAnimation(const Palette<unsigned int>& palette, int /*frameCount*/, int width,
    int height, const QString& fileName)
{
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535)
        return nullptr;
    ColorMapPtr map = makeColorMap(palette);
    if (!map)
        return nullptr;
    const QByteArray name = fileName.toLocal8Bit();
    int error = 0;
    GifFileType* gif = EGifOpenFileName(name.constData(), false, &error);
    if (!gif)
        return nullptr;
    // giflib writes "GIF87a" unless told that extensions follow.
    EGifSetGifVersion(gif, true);
    // The application extension that makes viewers repeat the animation: an 11-byte identifier
    // block followed by a 3-byte block.
    static const GifByteType kLoopName[11]
        = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType kLoopForever[3] = {1, 0, 0};
    // The screen descriptor keeps its own copy of the colour map.
    const bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map.get()) == GIF_OK
        && EGifPutExtensionLeader(gif, kApplicationCode) == GIF_OK
        && EGifPutExtensionBlock(gif, 11, kLoopName) == GIF_OK
        && EGifPutExtensionBlock(gif, 3, kLoopForever) == GIF_OK
        && EGifPutExtensionTrailer(gif) == GIF_OK;
    // On failure the handle is closed here, so the caller gets null and has nothing to close.
    if (!ok) {
        EGifCloseFile(gif, &error);
        return nullptr;
    }
    return gif;
}

bool gifAddFrame(GifFileType* gif, const QImage& frame, int delay)
{
    // Frames are checked against the screen size stored in the handle, so a frame may be smaller
    // than the screen but never larger.
    if (!gif || !validFrame(frame) || frame.width() > gif->SWidth || frame.height() > gif->SHeight)
        return false;
    // The delay is clamped and split into low and high bytes: 300 becomes 44 and 1 (1*256 + 44),
    // -5 becomes 0 and 70000 becomes 65535.
    const int d = std::max(0, std::min(delay, 65535));
    // Disposal 1 (leave in place), no user input, no transparent colour.
    const GifByteType control[4] = {0x04, GifByteType(d % 256), GifByteType(d / 256), 0xFF};
    return EGifPutExtension(gif, kGraphicsControlCode, 4, control) == GIF_OK
        && EGifPutImageDesc(gif, 0, 0, frame.width(), frame.height(), false, nullptr) == GIF_OK
        && putLines(gif, frame);
}

// A null handle gives false without calling giflib.
bool gifClose(GifFileType* gif)
{
    if (!gif)
        return false;
    int error = 0;
    return EGifCloseFile(gif, &error) == GIF_OK;
}

bool paletteFromImageQuantized(const QImage& image, Palette<unsigned int>& palette)
{
    if (image.isNull())
        return false;
    // 32-bit formats are read as they are; others are converted so every scanline holds QRgb
    // values.
    const QImage source
        = (image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32)
        ? image
        : image.convertToFormat(QImage::Format_ARGB32);
    const int w = source.width(), h = source.height();
    const size_t count = size_t(w) * size_t(h);
    // giflib takes the channels as three separate planes; output receives the per-pixel indexes,
    // which are not used further.
    std::vector<GifByteType> red(count), green(count), blue(count), output(count);
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            red[i] = GifByteType(qRed(line[x]));
            green[i] = GifByteType(qGreen(line[x]));
            blue[i] = GifByteType(qBlue(line[x]));
        }
    }
    // mapSize goes in as the largest wanted count and comes back as the number of colours
    // produced.
    GifColorType map[256];
    int mapSize = 256;
    if (GifQuantizeBuffer(unsigned(w), unsigned(h), &mapSize, red.data(), green.data(), blue.data(),
            output.data(), map)
        != GIF_OK)
        return false;
    // Clamped before the loop so the fixed 256-entry array is never read past its end.
    mapSize = std::max(0, std::min(mapSize, 256));
    // Colours are appended, so the caller's existing entries stay in front.
    for (int i = 0; i < mapSize; ++i)
        palette.addColor(unsigned(map[i].Red) << 8, unsigned(map[i].Green) << 8,
            unsigned(map[i].Blue) << 8, 65535);
    return true;
}
