/*
 * Writes a ProjectDocument as the token stream that the header lays out, and reads one back,
 * section by section in a fixed order. write checks every limit first, then emits tokens through
 * writeString, writeInt and writeByte, with writePixels turning the image rows into bytes. read
 * wraps readDocument. That function checks each section token with expect, validates every count
 * and size before using it, and pulls the pixels through readBytes into buildImage. The read image
 * is owned by Loaded, and a memory failure along the way becomes a DamagedError.
 */
#include "huemill/core/ProjectFile.h"

#include <QImage>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "utils/image/HMImage.h"

namespace ProjectFile {

namespace {

const char* const formatToken = "Huemill";
const char* const versionToken = "2.0.0";

void expect(std::istream& in, const char* token)
{
    // readString throws DamagedError on a truncated stream, so only a complete but different token
    // becomes a FormatError naming the expected one.
    if (readString(in) != token)
        throw FormatError(token);
}

// A hint's text without copying it; "" when absent.
const std::string& storedHint(const Palette16& palette, Palette16::PaletteHint hint)
{
    // A function-local static, so the returned reference stays valid after the call when the hint
    // is absent.
    static const std::string none;
    const auto it = palette.hints.find(hint);
    return it == palette.hints.end() ? none : it->second;
}

// Four bytes, least significant first: the order of the pixel values.
inline void putLittle(unsigned char* out, uint32_t v)
{
    // Example: the QRgb 0x80FF0000 becomes the bytes 00 00 FF 80, which is the B, G, R, A order
    // given for mode 1.
    out[0] = static_cast<unsigned char>(v);
    out[1] = static_cast<unsigned char>(v >> 8);
    out[2] = static_cast<unsigned char>(v >> 16);
    out[3] = static_cast<unsigned char>(v >> 24);
}

inline uint32_t getLittle(const unsigned char* in)
{
    // The inverse of putLittle: the bytes 00 00 FF 80 give back 0x80FF0000.
    return uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
}

void writeRow(std::ostream& out, const std::vector<unsigned char>& row)
{
    out.write(reinterpret_cast<const char*>(row.data()), static_cast<std::streamsize>(row.size()));
}

void writePixels(std::ostream& out, const HMImage& image)
{
    const int64_t width = image.getWidth();
    const int64_t height = image.getHeight();
    const size_t w = static_cast<size_t>(width);
    // One row buffer is reused for every row, so only a single row is held at a time, never a copy
    // of the whole image.
    std::vector<unsigned char> row;
    switch (image.getMode()) {
    case HMImage::MODE_RGB: {
        const QImage& shown = *image.getQImage();
        row.resize(4 * w);
        for (int64_t y = 0; y < height; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(shown.constScanLine(int(y)));
            for (size_t x = 0; x < w; ++x)
                putLittle(&row[4 * x], line[x]);
            writeRow(out, row);
        }
        break;
    }
    case HMImage::MODE_INDEXED_8BIT: {
        const QImage& shown = *image.getQImage();
        // Only w bytes of each scan line are copied, so any fill bytes the QImage keeps at the end
        // of a line are left out; buildImage adds them back on reading.
        row.resize(w);
        for (int64_t y = 0; y < height; ++y) {
            std::memcpy(row.data(), shown.constScanLine(int(y)), w);
            writeRow(out, row);
        }
        break;
    }
    case HMImage::MODE_INDEXED_32BIT:
    case HMImage::MODE_CONTINUOUS: {
        // Both are 32-bit values; a float goes out as the bits it holds.
        const auto* values = static_cast<const unsigned char*>(image.getData());
        row.resize(4 * w);
        for (int64_t y = 0; y < height; ++y) {
            for (size_t x = 0; x < w; ++x) {
                uint32_t v;
                std::memcpy(&v, values + 4 * (size_t(y) * w + x), 4);
                putLittle(&row[4 * x], v);
            }
            writeRow(out, row);
        }
        break;
    }
    // write never reaches this case, because for MODE_NONE it writes only the mode byte 0.
    case HMImage::MODE_NONE:
        break;
    }
}

// Reads exactly `count` bytes. The buffer grows with what has arrived (at
// most doubling), so a count the data does not back costs no memory.
std::vector<unsigned char> readBytes(std::istream& in, size_t count)
{
    std::vector<unsigned char> bytes;
    // Example for a count of 1,000,000: steps of 65,536, 65,536, 131,072 and 262,144 bytes, then
    // the remaining 475,712. A claimed size that the data does not back fails while the buffer is
    // still about twice what arrived.
    const size_t firstStep = size_t(1) << 16;
    while (bytes.size() < count) {
        const size_t have = bytes.size();
        const size_t step = std::min(count - have, std::max(firstStep, have));
        bytes.resize(have + step);
        in.read(reinterpret_cast<char*>(bytes.data() + have), static_cast<std::streamsize>(step));
        // A short read means the stream ended or failed inside the pixels; the partial buffer goes
        // away with the exception.
        if (static_cast<size_t>(in.gcount()) != step)
            throw DamagedError("the pixels end early");
    }
    return bytes;
}

std::unique_ptr<HMImage> buildImage(int64_t width, int64_t height, HMImage::ImageMode mode,
    const std::vector<unsigned char>& bytes, const Palette<unsigned int>& palette)
{
    const size_t w = static_cast<size_t>(width);
    const size_t h = static_cast<size_t>(height);
    // readDocument has already checked width times height against maxPixels, so this product stays
    // small.
    const size_t count = w * h;
    switch (mode) {
    case HMImage::MODE_INDEXED_8BIT: {
        // The image keeps its 8-bit rows filled up to a multiple of 4 bytes.
        const size_t stride = (w + 3) & ~size_t(3);
        auto* data = new unsigned char[stride * h];
        for (size_t y = 0; y < h; ++y) {
            std::memcpy(data + y * stride, bytes.data() + y * w, w);
            std::memset(data + y * stride + w, 0, stride - w);
        }
        return std::make_unique<HMImage>(width, height, mode, data, palette);
    }
    case HMImage::MODE_CONTINUOUS: {
        auto* data = new float[count];
        for (size_t i = 0; i < count; ++i) {
            // The stored bits go into the float unchanged, so any value comes back bit for bit as
            // it was written.
            const uint32_t bits = getLittle(&bytes[4 * i]);
            std::memcpy(&data[i], &bits, 4);
        }
        return std::make_unique<HMImage>(width, height, mode, data, palette);
    }
    default: { // RGB (0xAARRGGBB) and 32-bit indexes
        auto* data = new unsigned int[count];
        for (size_t i = 0; i < count; ++i)
            data[i] = getLittle(&bytes[4 * i]);
        return std::make_unique<HMImage>(width, height, mode, data, palette);
    }
    }
}

} // namespace

void writeString(std::ostream& out, const std::string& text)
{
    // Checked before anything is written, so an oversized text leaves nothing of itself in the
    // stream.
    if (text.size() > maxStringBytes)
        throw TooLargeError("a text is too long to be read back");
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Because of this terminator, a text holding a zero byte would be read back only up to that
    // byte.
    out.put('\0');
}

void writeInt(std::ostream& out, int32_t value)
{
    // Converted through uint32_t so a negative value keeps its two's-complement bits. For example,
    // -1 becomes FF FF FF FF and 258 becomes 00 00 01 02.
    const auto v = static_cast<uint32_t>(value);
    const char bytes[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16),
        static_cast<char>(v >> 8), static_cast<char>(v)};
    out.write(bytes, 4);
}

void writeByte(std::ostream& out, unsigned char value) { out.put(static_cast<char>(value)); }

std::string readString(std::istream& in)
{
    // getline finds the zero byte in the stream's buffer and copies up to it
    // in one go, so a long text costs a call per block instead of one per byte.
    // Each block is appended to the text, whose storage doubles as it fills:
    // it holds at most about twice what was read, never more than the limit,
    // and none of it is written before a byte arrives for it.
    constexpr size_t blockSize = size_t(16) << 10;
    char block[blockSize + 1]; // getline stores a zero after the bytes
    std::string text;
    for (;;) {
        // The room never exceeds what is left under maxStringBytes, so the text cannot grow past
        // the limit however long the stream runs without a zero byte.
        const size_t room = std::min(maxStringBytes - text.size(), blockSize);
        // The extra slot is for the zero that getline stores, so at most room bytes are taken per
        // call.
        in.getline(block, static_cast<std::streamsize>(room + 1), '\0');
        const auto got = static_cast<size_t>(in.gcount());
        if (!(in.rdstate() & (std::ios_base::eofbit | std::ios_base::failbit))) {
            // The zero byte came; gcount() counts it too.
            text.append(block, got - 1);
            return text;
        }
        if (got == room && !in.eof() && !in.bad()) {
            // The block filled up, and a byte other than zero follows it.
            text.append(block, got);
            if (text.size() == maxStringBytes)
                throw DamagedError("a text is too long");
            // Clearing only failbit lets the next getline read on from where this block stopped.
            in.clear(in.rdstate() & ~std::ios_base::failbit);
            continue;
        }
        // Both flags are set so that a caller who catches the error finds the stream unusable.
        in.setstate(std::ios_base::eofbit | std::ios_base::failbit);
        throw DamagedError("a text ends without its zero byte");
    }
}

int32_t readInt(std::istream& in)
{
    unsigned char b[4];
    in.read(reinterpret_cast<char*>(b), 4);
    if (in.gcount() != 4)
        throw DamagedError("a number ends early");
    // Most significant byte first, unlike the pixels: 00 00 01 02 gives 258.
    const uint32_t v = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    return static_cast<int32_t>(v);
}

unsigned char readByte(std::istream& in)
{
    char c;
    // get fails only at the end of the stream or on a stream error; either way the byte is
    // missing.
    if (!in.get(c))
        throw DamagedError("a byte is missing");
    return static_cast<unsigned char>(c);
}

void write(std::ostream& out, const ProjectDocument& doc)
{
    // What the reader would refuse is refused here, before the first byte.
    if (doc.palette.colors.size() > static_cast<size_t>(maxPaletteEntries))
        throw TooLargeError("too many palette entries");
    // The pixel limit applies only to an image with a mode, matching the reader, which reads no
    // size after mode 0.
    if (doc.image && doc.image->getMode() != HMImage::MODE_NONE
        && doc.image->getWidth() * doc.image->getHeight() > maxPixels)
        throw TooLargeError("an image of too many pixels");
    // The texts by reference: a comment may be 64 MiB.
    const std::string& name = storedHint(doc.palette, Palette16::HINT_NAME);
    const std::string& file = storedHint(doc.palette, Palette16::HINT_FILE);
    const std::string& comment = storedHint(doc.palette, Palette16::HINT_COMMENT);
    const std::string paletteFileName = doc.paletteFileName.toStdString();
    const std::string imageFileName = doc.imageFileName.toStdString();
    for (const std::string* text : {&name, &file, &comment, &paletteFileName, &imageFileName})
        if (text->size() > maxStringBytes)
            throw TooLargeError("a text is too long to be read back");
    const int32_t n = static_cast<int32_t>(doc.palette.colors.size());
    // A std::set iterates in ascending order, which is the order the layout requires. Indices
    // outside the palette are dropped, so the reader's range check always passes.
    std::vector<int> selection;
    for (int index : doc.selection)
        if (index >= 0 && index < n)
            selection.push_back(index);

    writeString(out, formatToken);
    writeString(out, versionToken);
    writeString(out, "settings");
    // A placeholder int that the reader reads and ignores.
    writeInt(out, 0);
    writeInt(out, doc.paletteDBIndex);

    writeString(out, "palette");
    writeInt(out, n);
    for (const auto& c : doc.palette.colors) {
        writeInt(out, static_cast<int32_t>(c.r));
        writeInt(out, static_cast<int32_t>(c.g));
        writeInt(out, static_cast<int32_t>(c.b));
        writeInt(out, static_cast<int32_t>(c.a));
    }
    writeString(out, name);
    writeString(out, file);
    writeString(out, comment);
    writeString(out, paletteFileName);
    writeByte(out, doc.paletteModified ? 1 : 0);
    writeByte(out, doc.fixedSize ? 1 : 0);
    const RGBAColor<unsigned int>& fill = doc.fillColor;
    // Only the high byte of each 16-bit channel is kept. For example, r 0xABCD, g 0x1234 and b
    // 0x00FF give 0x00AB1200.
    writeInt(out,
        static_cast<int32_t>(
            ((fill.r >> 8 & 0xFFu) << 16) | ((fill.g >> 8 & 0xFFu) << 8) | (fill.b >> 8 & 0xFFu)));

    writeString(out, "image");
    const HMImage* image = doc.image;
    if (image && image->getMode() != HMImage::MODE_NONE) {
        // The mode byte is the enum's value; readDocument refuses anything above MODE_CONTINUOUS.
        writeByte(out, static_cast<unsigned char>(image->getMode()));
        writeInt(out, static_cast<int32_t>(image->getWidth()));
        writeInt(out, static_cast<int32_t>(image->getHeight()));
        writeByte(out, image->getInterpolate() ? 1 : 0);
        writePixels(out, *image);
        writeString(out, imageFileName);
        writeByte(out, doc.imageModified ? 1 : 0);
    } else {
        // A mode byte of 0 alone stands for no image; no size, pixels, file name or modified flag
        // follow.
        writeByte(out, 0);
    }

    writeString(out, "selection");
    writeInt(out, static_cast<int32_t>(selection.size()));
    for (int index : selection)
        writeInt(out, index);

    // Checked once at the end: a stream that has failed ignores later writes, so this one check
    // catches a failure anywhere above.
    if (!out)
        throw DamagedError("the stream could not be written");
}

namespace {

Loaded readDocument(std::istream& in)
{
    Loaded loaded;
    ProjectDocument& doc = loaded.document;

    expect(in, formatToken);
    readString(in); // the version; any is accepted

    expect(in, "settings");
    readInt(in);
    doc.paletteDBIndex = readInt(in);

    expect(in, "palette");
    const int32_t n = readInt(in);
    // Both bounds are checked before the loop, so the count from the file cannot drive an endless
    // run of reads.
    if (n < 0)
        throw DamagedError("a negative palette size");
    if (n > maxPaletteEntries)
        throw DamagedError("more palette entries than a palette may hold");
    for (int32_t i = 0; i < n; ++i) {
        const auto r = static_cast<uint32_t>(readInt(in));
        const auto g = static_cast<uint32_t>(readInt(in));
        const auto b = static_cast<uint32_t>(readInt(in));
        const auto a = static_cast<uint32_t>(readInt(in));
        // The channels are taken as written, with no check that they fit in 16 bits.
        doc.palette.addColor(r, g, b, a);
    }
    doc.palette.setHint(Palette16::HINT_NAME, readString(in));
    doc.palette.setHint(Palette16::HINT_FILE, readString(in));
    doc.palette.setHint(Palette16::HINT_COMMENT, readString(in));
    doc.paletteFileName = QString::fromStdString(readString(in));
    doc.paletteModified = readByte(in) != 0;
    doc.fixedSize = readByte(in) != 0;
    // Example: 0x00AB1200 gives r 0xAB00, g 0x1200, b 0 and alpha 65535.
    const auto fill = static_cast<uint32_t>(readInt(in));
    doc.fillColor = RGBAColor<unsigned int>(
        (fill >> 16 & 0xFFu) << 8, (fill >> 8 & 0xFFu) << 8, (fill & 0xFFu) << 8, 65535);

    expect(in, "image");
    const unsigned char mode = readByte(in);
    if (mode != HMImage::MODE_NONE) {
        // This relies on the modes being numbered 0 to 4, with MODE_CONTINUOUS the highest, as the
        // layout lists them.
        if (mode > HMImage::MODE_CONTINUOUS)
            throw DamagedError("an unknown image mode");
        // Widened to int64_t so the product of two int32 values cannot overflow. For example,
        // 70,000 x 70,000 is 4.9 billion, above maxPixels (134,217,728), and is refused.
        const int64_t width = readInt(in);
        const int64_t height = readInt(in);
        if (width < 1 || height < 1 || width * height > maxPixels)
            throw DamagedError("an impossible image size");
        // Only a byte of exactly 1 turns interpolation on; any other value leaves it off. The
        // image modified flag below follows the same rule.
        const bool interpolate = readByte(in) == 1;
        const auto imageMode = static_cast<HMImage::ImageMode>(mode);
        const size_t bytesPerPixel = imageMode == HMImage::MODE_INDEXED_8BIT ? 1 : 4;
        std::unique_ptr<HMImage> image;
        {
            // Scoped so the raw bytes are freed as soon as the image is built, before the
            // remaining strings are read.
            const std::vector<unsigned char> bytes
                = readBytes(in, static_cast<size_t>(width * height) * bytesPerPixel);
            // The image is built with the palette that was just read from the same file.
            image = buildImage(width, height, imageMode, bytes, doc.palette);
        }
        if (interpolate)
            image->setInterpolate(true);
        doc.imageFileName = QString::fromStdString(readString(in));
        doc.imageModified = readByte(in) == 1;
        loaded.ownedImage = std::move(image);
        // doc.image points at the object owned by loaded.ownedImage, so the pointer stays valid as
        // long as the returned Loaded owns it.
        doc.image = loaded.ownedImage.get();
    }

    expect(in, "selection");
    const int32_t m = readInt(in);
    if (m < 0)
        throw DamagedError("a negative selection size");
    // A selection holds distinct palette indices, so more than n entries cannot be real; this
    // check also bounds the loop.
    if (m > n)
        throw DamagedError("more selected entries than the palette has");
    for (int32_t i = 0; i < m; ++i) {
        const int32_t index = readInt(in);
        if (index < 0 || index >= n)
            throw DamagedError("a selected index outside the palette");
        // Duplicates are absorbed by the set, and the order in the file is not checked.
        doc.selection.insert(index);
    }
    return loaded;
}

} // namespace

Loaded read(std::istream& in)
{
    // Only bad_alloc is translated here; FormatError and DamagedError pass through unchanged.
    try {
        return readDocument(in);
    } catch (const std::bad_alloc&) {
        // Counts and sizes are bounded, but a large image may still not fit.
        throw DamagedError("not enough memory for the document");
    }
}

} // namespace ProjectFile
