#include "utils/palette/GifPalette.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include <gd.h>

#include "utils/common/Exceptions.h"
#include "utils/options/OptionsCont.h"
#include "utils/palette/PaletteFile.h"

namespace PaletteIO {

namespace {

const char* const WRITE_CAPTION = "Error on writing GIF image";
const char* const READ_CAPTION = "Error on parsing GIF image";
const long MAX_SIDE = 65535; // a GIF stores its width and height in 16 bits

void ignoreGdMessage(int, const char*, va_list) { }

// libgd reports its own warnings on standard error, where they would mix with
// the converter's report; our callers get a DescribedException instead.
class QuietGd {
public:
    QuietGd() { gdSetErrorMethod(ignoreGdMessage); }
    ~QuietGd() { gdClearErrorMethod(); }
    QuietGd(const QuietGd&) = delete;
    QuietGd& operator=(const QuietGd&) = delete;
};

// Owns a libgd image, so that it is freed on every path.
class GdImage {
public:
    explicit GdImage(gdImagePtr image) : image_(image) { }
    ~GdImage()
    {
        if (image_)
            gdImageDestroy(image_);
    }
    GdImage(const GdImage&) = delete;
    GdImage& operator=(const GdImage&) = delete;
    gdImagePtr get() const { return image_; }

private:
    gdImagePtr image_;
};

// Owns a C file handle; close() reports whether everything reached the file.
class CFile {
public:
    CFile(const std::string& path, const char* mode) : file_(std::fopen(path.c_str(), mode)) { }
    ~CFile()
    {
        if (file_)
            std::fclose(file_);
    }
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    std::FILE* get() const { return file_; }
    bool close()
    {
        const bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        return ok && closed;
    }

private:
    std::FILE* file_;
};

// A GIF makes libgd allocate a byte per pixel before any pixel is decoded,
// while its LZW data turns each code of at least 3 bits into at most 4096
// pixels. A file whose screen or first image is larger than its bytes could
// ever fill is refused before libgd sizes anything from it: otherwise a few
// bytes could ask for gigabytes. Reads the header from the file's start and
// leaves the position there; a header it cannot follow is left to libgd.
bool sizeIsBackedByData(std::FILE* file)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return true;
    const long fileSize = std::ftell(file);
    std::rewind(file);
    if (fileSize <= 0)
        return true;
    const long double maxPixels = static_cast<long double>(fileSize) * 8 / 3 * 4096;

    auto area = [](const unsigned char* p) {
        return static_cast<long double>(p[0] | p[1] << 8)
            * static_cast<long double>(p[2] | p[3] << 8);
    };
    bool backed = true;
    unsigned char header[13];
    if (std::fread(header, 1, sizeof header, file) == sizeof header) {
        backed = area(header + 6) <= maxPixels;
        long skip = (header[10] & 0x80) ? 3L << ((header[10] & 7) + 1) : 0;
        int c = EOF;
        // Extensions and stray bytes until the first image descriptor.
        while (backed && std::fseek(file, skip, SEEK_CUR) == 0 && (c = std::fgetc(file)) != EOF
            && c != ',' && c != ';') {
            skip = 0;
            if (c != '!' || std::fgetc(file) == EOF)
                continue;
            int length;
            while ((length = std::fgetc(file)) > 0)
                if (std::fseek(file, length, SEEK_CUR) != 0)
                    break;
        }
        unsigned char image[9];
        if (backed && c == ',' && std::fread(image, 1, sizeof image, file) == sizeof image)
            backed = area(image + 4) <= maxPixels;
    }
    std::rewind(file);
    return backed;
}

DescribedException writeFailure(const std::string& message)
{
    return DescribedException(WRITE_CAPTION, message);
}

} // namespace

void exportGif(
    const std::string& path, const Palette<unsigned int>& palette, const OptionsCont& options)
{
    const std::size_t n = palette.colors.size();
    const long columns = options.hasValue("columns") ? options.intValue("columns")
                                                     : static_cast<long>(n < 256 ? n : 256);
    const long cellWidth = options.intValue("cell-width");
    const long cellHeight = options.intValue("cell-height");

    if (n == 0)
        throw writeFailure("The palette has no colours: there is nothing to paint.");
    if (columns < 1)
        throw writeFailure(
            "The number of columns is " + std::to_string(columns) + "; it must be at least 1.");
    if (cellWidth < 1 || cellHeight < 1)
        throw writeFailure("The cells are " + std::to_string(cellWidth) + " x "
            + std::to_string(cellHeight) + " pixels; both sides must be at least 1.");
    const long rows
        = static_cast<long>(std::ceil(static_cast<double>(n) / static_cast<double>(columns)));
    // Each factor is checked first, so the products cannot overflow.
    if (columns > MAX_SIDE || cellWidth > MAX_SIDE || rows > MAX_SIDE || cellHeight > MAX_SIDE
        || columns * cellWidth > MAX_SIDE || rows * cellHeight > MAX_SIDE) {
        throw writeFailure("The image would be "
            + std::to_string(static_cast<long long>(columns) * cellWidth) + " x "
            + std::to_string(static_cast<long long>(rows) * cellHeight)
            + " pixels; a GIF image is at most 65535 pixels wide and high.");
    }
    const int width = static_cast<int>(columns * cellWidth);
    const int height = static_cast<int>(rows * cellHeight);

    QuietGd quiet;
    GdImage image(gdImageCreate(width, height));
    if (!image.get())
        throw writeFailure("An image of " + std::to_string(width) + " x " + std::to_string(height)
            + " pixels could not be created.");

    for (std::size_t k = 0; k < n; ++k) {
        const auto& c = palette.colors[k];
        const int slot
            = gdImageColorAllocate(image.get(), static_cast<int>(PaletteFile::highByte(c.r)),
                static_cast<int>(PaletteFile::highByte(c.g)),
                static_cast<int>(PaletteFile::highByte(c.b)));
        if (slot == -1)
            throw writeFailure("Too many colors.");
        const int x0 = static_cast<int>((static_cast<long>(k) % columns) * cellWidth);
        const int y0 = static_cast<int>((static_cast<long>(k) / columns) * cellHeight);
        for (int y = y0; y < y0 + cellHeight; ++y)
            for (int x = x0; x < x0 + cellWidth; ++x)
                gdImageSetPixel(image.get(), x, y, slot);
    }

    CFile file(path, "wb");
    if (!file.get())
        throw writeFailure("Could not open file\n'" + path + "'.");
    gdImageGif(image.get(), file.get());
    if (!file.close())
        throw writeFailure("The destination file\n'" + path + "'\ncould not be built.");
}

void importGif(const std::string& path, Palette<unsigned int>& palette)
{
    if (!PaletteFile::isRegularFile(path))
        throw DescribedException(READ_CAPTION, "Could not open file\n'" + path + "'.");
    CFile file(path, "rb");
    if (!file.get())
        throw DescribedException(READ_CAPTION, "Could not open file\n'" + path + "'.");

    if (!sizeIsBackedByData(file.get()))
        throw DescribedException(READ_CAPTION, "Could not read file\n'" + path + "'.");
    QuietGd quiet;
    GdImage image(gdImageCreateFromGif(file.get()));
    if (!image.get())
        throw DescribedException(READ_CAPTION, "Could not read file\n'" + path + "'.");
    const int total = gdImageColorsTotal(image.get());
    for (int i = 0; i < total && i < gdMaxColors; ++i) {
        const unsigned int r = static_cast<unsigned int>(gdImageRed(image.get(), i)) & 0xFFu;
        const unsigned int g = static_cast<unsigned int>(gdImageGreen(image.get(), i)) & 0xFFu;
        const unsigned int b = static_cast<unsigned int>(gdImageBlue(image.get(), i)) & 0xFFu;
        palette.addColor(r << 8, g << 8, b << 8, 0xFFFFu);
    }
}

} // namespace PaletteIO
