#include "utils/palette/GifPalette.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include <dlfcn.h>
#include <gd.h>
#include <unistd.h>

#include "utils/common/Exceptions.h"
#include "utils/options/OptionsCont.h"
#include "utils/palette/PaletteFile.h"

namespace PaletteIO {

namespace {

const char* const WRITE_CAPTION = "Error on writing GIF image";
const char* const READ_CAPTION = "Error on parsing GIF image";
const long MAX_SIDE = 65535; // a GIF stores its width and height in 16 bits

// The libgd functions used here. The library is loaded when a GIF is first
// read or written, not at start: it brings a few dozen image libraries with
// it, whose loading and set-up cost every run of the converter about 10 ms,
// most of which never meet a GIF.
struct GdApi {
    decltype(&gdSetErrorMethod) setErrorMethod = nullptr;
    decltype(&gdClearErrorMethod) clearErrorMethod = nullptr;
    decltype(&gdImageCreate) imageCreate = nullptr;
    decltype(&gdImageColorAllocate) colorAllocate = nullptr;
    decltype(&gdImageSetPixel) setPixel = nullptr;
    decltype(&gdImageGif) writeGif = nullptr;
    decltype(&gdImageCreateFromGif) readGif = nullptr;
    decltype(&gdImageDestroy) destroy = nullptr;
};

template <class Function> bool resolve(void* library, Function& function, const char* name)
{
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

// The loaded library's functions; throws, with the caller's caption, when it
// cannot be loaded (it is installed with the program, so only a broken
// installation gets there).
const GdApi& gd(const char* caption)
{
    static const GdApi* const api = []() -> const GdApi* {
        void* library = ::dlopen(HM_GD_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            return nullptr;
        static GdApi loaded;
        const bool all = resolve(library, loaded.setErrorMethod, "gdSetErrorMethod")
            && resolve(library, loaded.clearErrorMethod, "gdClearErrorMethod")
            && resolve(library, loaded.imageCreate, "gdImageCreate")
            && resolve(library, loaded.colorAllocate, "gdImageColorAllocate")
            && resolve(library, loaded.setPixel, "gdImageSetPixel")
            && resolve(library, loaded.writeGif, "gdImageGif")
            && resolve(library, loaded.readGif, "gdImageCreateFromGif")
            && resolve(library, loaded.destroy, "gdImageDestroy");
        return all ? &loaded : nullptr;
    }();
    if (api == nullptr)
        throw DescribedException(
            caption, "The GIF library '" HM_GD_LIBRARY "' could not be loaded.");
    return *api;
}

void ignoreGdMessage(int, const char*, va_list) { }

// libgd reports its own warnings on standard error, where they would mix with
// the converter's report; our callers get a DescribedException instead.
class QuietGd {
public:
    explicit QuietGd(const GdApi& api) : api_(api) { api_.setErrorMethod(ignoreGdMessage); }
    ~QuietGd() { api_.clearErrorMethod(); }
    QuietGd(const QuietGd&) = delete;
    QuietGd& operator=(const QuietGd&) = delete;

private:
    const GdApi& api_;
};

// Owns a libgd image, so that it is freed on every path.
class GdImage {
public:
    GdImage(const GdApi& api, gdImagePtr image) : api_(api), image_(image) { }
    ~GdImage()
    {
        if (image_)
            api_.destroy(image_);
    }
    GdImage(const GdImage&) = delete;
    GdImage& operator=(const GdImage&) = delete;
    gdImagePtr get() const { return image_; }

private:
    const GdApi& api_;
    gdImagePtr image_;
};

// Owns a C file handle; close() reports whether everything reached the file.
class CFile {
public:
    CFile(const std::string& path, const char* mode) : file_(std::fopen(path.c_str(), mode)) { }
    // Takes over an open descriptor.
    CFile(int fd, const char* mode) : file_(fd < 0 ? nullptr : ::fdopen(fd, mode))
    {
        if (fd >= 0 && !file_)
            ::close(fd);
    }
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

// Reads a file from its start through a buffer of its own: the header scan
// below looks at single bytes, which must not cost a library call each.
class ByteScanner {
public:
    explicit ByteScanner(std::FILE* file) : file_(file) { }
    // The next byte, or EOF.
    int get()
    {
        if (pos_ == end_ && !refill())
            return EOF;
        return buffer_[pos_++];
    }
    // Skips n bytes; false when the file ends first.
    bool skip(long n)
    {
        const long inBuffer = static_cast<long>(end_ - pos_);
        if (n <= inBuffer) {
            pos_ += static_cast<std::size_t>(n);
            return true;
        }
        pos_ = end_;
        return std::fseek(file_, n - inBuffer, SEEK_CUR) == 0;
    }
    bool read(unsigned char* into, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i) {
            const int c = get();
            if (c == EOF)
                return false;
            into[i] = static_cast<unsigned char>(c);
        }
        return true;
    }

private:
    bool refill()
    {
        pos_ = 0;
        end_ = std::fread(buffer_, 1, sizeof buffer_, file_);
        return end_ > 0;
    }

    std::FILE* file_;
    unsigned char buffer_[16384];
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
};

// What the header scan makes of a GIF before libgd sees it.
enum class GifCheck { Fine, Refused };

// libgd decodes every pixel of the first image into a byte per pixel before
// it hands back the colour table, and it takes the image's size from the
// file. So the first image is refused when it is larger than the image
// library's limit of 2^27 pixels, and the screen or the image when it is
// larger than the file's bytes could ever fill (LZW turns each code of at
// least 3 bits into at most 4096 pixels): otherwise a few bytes could ask for
// gigabytes and seconds. Stray bytes in front of the first image are skipped
// as libgd skips them, but only up to MAX_STRAY_BYTES: no GIF writer puts
// them there, and a file of nothing else would be read byte by byte. A header
// the scan cannot follow is left to libgd, which refuses it. Leaves the
// position at the file's start.
GifCheck checkDeclaredSize(std::FILE* file)
{
    const long double MAX_PIXELS = static_cast<long double>(1L << 27);
    const int MAX_STRAY_BYTES = 4096;

    if (std::fseek(file, 0, SEEK_END) != 0)
        return GifCheck::Fine;
    const long fileSize = std::ftell(file);
    std::rewind(file);
    if (fileSize <= 0)
        return GifCheck::Fine;
    const long double backedPixels = static_cast<long double>(fileSize) * 8 / 3 * 4096;

    auto area = [](const unsigned char* p) {
        return static_cast<long double>(p[0] | p[1] << 8)
            * static_cast<long double>(p[2] | p[3] << 8);
    };
    GifCheck result = GifCheck::Fine;
    ByteScanner in(file);
    unsigned char header[13];
    if (in.read(header, sizeof header)) {
        if (area(header + 6) > backedPixels)
            result = GifCheck::Refused;
        long skip = (header[10] & 0x80) ? 3L << ((header[10] & 7) + 1) : 0;
        int stray = 0;
        int c = EOF;
        // Extensions and stray bytes until the first image descriptor.
        while (result == GifCheck::Fine && in.skip(skip) && (c = in.get()) != EOF && c != ','
            && c != ';') {
            skip = 0;
            if (c != '!') {
                if (++stray > MAX_STRAY_BYTES)
                    result = GifCheck::Refused;
                continue;
            }
            if (in.get() == EOF)
                break;
            int length;
            while ((length = in.get()) > 0)
                if (!in.skip(length))
                    break;
        }
        unsigned char image[9];
        if (result == GifCheck::Fine && c == ',' && in.read(image, sizeof image)) {
            const long double pixels = area(image + 4);
            if (pixels > MAX_PIXELS || pixels > backedPixels)
                result = GifCheck::Refused;
        }
    }
    std::rewind(file);
    return result;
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

    const GdApi& api = gd(WRITE_CAPTION);
    QuietGd quiet(api);
    GdImage image(api, api.imageCreate(width, height));
    if (!image.get())
        throw writeFailure("An image of " + std::to_string(width) + " x " + std::to_string(height)
            + " pixels could not be created.");

    for (std::size_t k = 0; k < n; ++k) {
        const auto& c = palette.colors[k];
        const int slot
            = api.colorAllocate(image.get(), static_cast<int>(PaletteFile::highByte(c.r)),
                static_cast<int>(PaletteFile::highByte(c.g)),
                static_cast<int>(PaletteFile::highByte(c.b)));
        if (slot == -1)
            throw writeFailure("Too many colors.");
        const int x0 = static_cast<int>((static_cast<long>(k) % columns) * cellWidth);
        const int y0 = static_cast<int>((static_cast<long>(k) / columns) * cellHeight);
        for (int y = y0; y < y0 + cellHeight; ++y)
            for (int x = x0; x < x0 + cellWidth; ++x)
                api.setPixel(image.get(), x, y, slot);
    }

    bool notAFile = false;
    CFile file(PaletteFile::openDestination(path, notAFile), "wb");
    if (notAFile)
        throw writeFailure("The destination file\n'" + path + "'\ncould not be built.");
    if (!file.get())
        throw writeFailure("Could not open file\n'" + path + "'.");
    api.writeGif(image.get(), file.get());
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

    if (checkDeclaredSize(file.get()) == GifCheck::Refused)
        throw DescribedException(READ_CAPTION, "Could not read file\n'" + path + "'.");
    const GdApi& api = gd(READ_CAPTION);
    QuietGd quiet(api);
    GdImage image(api, api.readGif(file.get()));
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
