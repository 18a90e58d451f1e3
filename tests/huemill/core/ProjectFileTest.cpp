// The project token stream without a window: the bytes of each token and
// section, round trips of every image mode, and streams that must be refused.
#include "huemill/core/ProjectFile.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/ProjectBytes.h"
#include "utils/image/HMImage.h"

namespace {

using hmtest::intBytes;
using hmtest::str;
using hmtest::streamOf;

ProjectFile::Loaded readBack(const std::string& bytes)
{
    std::istringstream in(bytes);
    return ProjectFile::read(in);
}

// A document with a small palette and no image.
ProjectDocument smallDocument()
{
    ProjectDocument doc;
    doc.palette.addColor(1, 2, 3, 65535);
    doc.palette.addColor(65535, 0, 256, 0);
    doc.palette.setHint(Palette16::HINT_NAME, "Warm");
    doc.palette.setHint(Palette16::HINT_FILE, "warm");
    doc.paletteFileName = QStringLiteral("/tmp/warm.gpl");
    doc.paletteDBIndex = 3;
    doc.selection = {0, 1};
    return doc;
}

TEST(ProjectFileTokens, IntsAreBigEndianAndStringsEndInAZeroByte)
{
    EXPECT_EQ(intBytes(1), std::string("\x00\x00\x00\x01", 4));
    EXPECT_EQ(intBytes(-1), std::string("\xFF\xFF\xFF\xFF", 4));
    EXPECT_EQ(intBytes(0x12345678), "\x12\x34\x56\x78");
    std::ostringstream out;
    ProjectFile::writeString(out, "ab");
    ProjectFile::writeByte(out, 0xFE);
    EXPECT_EQ(out.str(), std::string("ab\0\xFE", 4));

    std::istringstream in(intBytes(-1) + intBytes(0x7FFFFFFF) + str("xyz") + "\x80");
    EXPECT_EQ(ProjectFile::readInt(in), -1);
    EXPECT_EQ(ProjectFile::readInt(in), 0x7FFFFFFF);
    EXPECT_EQ(ProjectFile::readString(in), "xyz");
    EXPECT_EQ(ProjectFile::readByte(in), 0x80);
    EXPECT_THROW(ProjectFile::readByte(in), ProjectFile::DamagedError);
}

// A stream of a head, `count` zero bytes and a tail, made as it is read, so
// that a test reads a 64 MiB text or millions of entries without holding
// them; consumed() tells how far the reader got. It hands out at most
// `chunk` bytes per refill (at most 64 KiB).
class GeneratedStream : public std::streambuf {
public:
    GeneratedStream(std::string head, uint64_t count, std::string tail, char fill = '\0',
        size_t chunk = size_t(1) << 16)
        : head_(std::move(head)), tail_(std::move(tail)), count_(count), fill_(fill),
          chunkSize_(std::min(chunk, sizeof chunk_))
    { }
    uint64_t consumed() const { return position_ - static_cast<uint64_t>(egptr() - gptr()); }

protected:
    int_type underflow() override
    {
        const uint64_t total = head_.size() + count_ + tail_.size();
        if (position_ >= total)
            return traits_type::eof();
        const size_t n = static_cast<size_t>(std::min<uint64_t>(chunkSize_, total - position_));
        for (size_t i = 0; i < n; ++i) {
            const uint64_t at = position_ + i;
            chunk_[i] = at < head_.size()    ? head_[at]
                : at < head_.size() + count_ ? fill_
                                             : tail_[at - head_.size() - count_];
        }
        position_ += n;
        setg(chunk_, chunk_, chunk_ + n);
        return traits_type::to_int_type(chunk_[0]);
    }

private:
    std::string head_, tail_;
    uint64_t count_;
    char fill_;
    size_t chunkSize_;
    uint64_t position_ = 0;
    char chunk_[1 << 16];
};

TEST(ProjectFileTokens, StringsUpToTheSharedLimitReadWholeLongerOnesFail)
{
    EXPECT_EQ(ProjectFile::maxStringBytes, size_t(64) << 20);
    const std::string comment(300, 'c');
    std::istringstream ok(str(comment));
    EXPECT_EQ(ProjectFile::readString(ok), comment);
    {
        GeneratedStream longest("", ProjectFile::maxStringBytes, std::string(1, 0), 'x');
        std::istream in(&longest);
        EXPECT_EQ(ProjectFile::readString(in).size(), ProjectFile::maxStringBytes);
    }
    {
        GeneratedStream tooLong("", ProjectFile::maxStringBytes + 1, std::string(1, 0), 'x');
        std::istream in(&tooLong);
        EXPECT_THROW(ProjectFile::readString(in), ProjectFile::DamagedError);
    }
    std::istringstream noZero(std::string(300, 'x'));
    EXPECT_THROW(ProjectFile::readString(noZero), ProjectFile::DamagedError);

    // The writer keeps to the same limit and writes nothing of a longer text.
    std::ostringstream longest;
    ProjectFile::writeString(longest, std::string(ProjectFile::maxStringBytes, 'x'));
    EXPECT_EQ(longest.str().size(), ProjectFile::maxStringBytes + 1);
    std::ostringstream tooLong;
    EXPECT_THROW(
        ProjectFile::writeString(tooLong, std::string(ProjectFile::maxStringBytes + 1, 'x')),
        ProjectFile::TooLargeError);
    EXPECT_TRUE(tooLong.str().empty());
}

// Texts are read in blocks of 16 KiB, appended to a text whose room doubles:
// every length next to the end of a block or of the room (and of smaller
// powers of two) reads whole, stops at its own zero byte (the next token
// reads right after it), and keeps its bytes in order, whether the stream
// hands out 64 KiB or one byte at a time.
TEST(ProjectFileTokens, TextsReadInBlocksEndAtTheirZeroByte)
{
    const size_t max = ProjectFile::maxStringBytes;
    for (const size_t length : {size_t(0), size_t(1), size_t(4095), size_t(4096), size_t(4097),
             size_t(8191), size_t(8192), size_t(8193), size_t(16383), size_t(16384), size_t(16385),
             size_t(32767), size_t(32768), size_t(32769), size_t(65537), size_t(100000)}) {
        SCOPED_TRACE(length);
        std::string text(length, ' ');
        for (size_t i = 0; i < length; ++i)
            text[i] = static_cast<char>(1 + (i * 7 + i / 251) % 255);
        std::istringstream in(str(text) + str("next"));
        EXPECT_EQ(ProjectFile::readString(in), text);
        EXPECT_EQ(ProjectFile::readString(in), "next");
        GeneratedStream bytewise(text, 0, str("") + str("next"), 'x', 1);
        std::istream one(&bytewise);
        EXPECT_EQ(ProjectFile::readString(one), text);
        EXPECT_EQ(ProjectFile::readString(one), "next");
    }
    for (const size_t length : {max - 1, max}) {
        SCOPED_TRACE(length);
        GeneratedStream longest("ab", length - 2, str("") + str("next"), 'x');
        std::istream in(&longest);
        const std::string text = ProjectFile::readString(in);
        ASSERT_EQ(text.size(), length);
        EXPECT_EQ(text.compare(0, 3, "abx"), 0);
        EXPECT_EQ(text.back(), 'x');
        EXPECT_EQ(ProjectFile::readString(in), "next");
    }
}

// A text longer than the limit is refused on its first byte past the limit,
// whatever follows; a text without its zero byte is refused wherever the
// stream ends, at a block's end or inside one.
TEST(ProjectFileHostile, TextsTooLongOrCutOffAreRefusedWithTheirReason)
{
    const size_t max = ProjectFile::maxStringBytes;
    const std::string tooLong = "a text is too long";
    const std::string cutOff = "a text ends without its zero byte";
    const struct {
        const char* what;
        uint64_t length;
        std::string tail;
        std::string reason;
    } cases[] = {
        {"limit + 1, then its zero byte", max + 1, str("next"), tooLong},
        {"limit + 1, then the end", max + 1, "", tooLong},
        {"limit + 1000, then its zero byte", max + 1000, std::string(1, 0), tooLong},
        {"the limit, then the end", max, "", cutOff},
        {"nothing", 0, "", cutOff},
        {"4 KiB, then the end", 4096, "", cutOff},
        {"5000 bytes, then the end", 5000, "", cutOff},
        {"a whole first block, then the end", 16384, "", cutOff},
        {"inside the second block, then the end", 20000, "", cutOff},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GeneratedStream stream("", c.length, c.tail, 'x');
        std::istream in(&stream);
        try {
            ProjectFile::readString(in);
            ADD_FAILURE() << "read";
        } catch (const ProjectFile::DamagedError& e) {
            EXPECT_EQ(e.what(), c.reason);
        }
        // Refused no further than one byte past the limit.
        EXPECT_LE(stream.consumed(), std::min<uint64_t>(c.length, max + 1));
        if (c.reason == cutOff) {
            EXPECT_EQ(stream.consumed(), c.length);
            EXPECT_TRUE(in.eof());
            EXPECT_TRUE(in.fail());
        }
    }
    // A stream already in error reads no text, as it reads no number.
    std::istringstream broken(std::string(5000, 'x') + str(""));
    broken.setstate(std::ios_base::badbit);
    EXPECT_THROW(ProjectFile::readString(broken), ProjectFile::DamagedError);
    EXPECT_THROW(ProjectFile::readInt(broken), ProjectFile::DamagedError);
}

TEST(ProjectFileLayout, ADocumentWithoutImageIsTheTableInOrder)
{
    ProjectDocument doc = smallDocument();
    doc.paletteModified = true;
    doc.fillColor = RGBAColor<unsigned int>(0x1234, 0xAB00, 0xFFFF, 0x1111);
    const std::string expected = str("Huemill") + str("2.0.0") + str("settings") + intBytes(0)
        + intBytes(3) + str("palette") + intBytes(2) + intBytes(1) + intBytes(2) + intBytes(3)
        + intBytes(65535) + intBytes(65535) + intBytes(0) + intBytes(256) + intBytes(0)
        + str("Warm") + str("warm") + str("") + str("/tmp/warm.gpl") + "\x01" + std::string(1, 0)
        + std::string("\x00\x12\xAB\xFF", 4) + str("image") + std::string(1, 0) + str("selection")
        + intBytes(2) + intBytes(0) + intBytes(1);
    EXPECT_EQ(streamOf(doc), expected);

    const ProjectFile::Loaded loaded = readBack(expected);
    const ProjectDocument& back = loaded.document;
    EXPECT_EQ(back.paletteDBIndex, 3);
    EXPECT_EQ(back.palette.colors, doc.palette.colors);
    EXPECT_EQ(back.palette.getHint(Palette16::HINT_NAME), "Warm");
    EXPECT_EQ(back.palette.getHint(Palette16::HINT_FILE), "warm");
    // An absent comment comes back as an empty one.
    EXPECT_TRUE(back.palette.hasHint(Palette16::HINT_COMMENT));
    EXPECT_EQ(back.palette.getHint(Palette16::HINT_COMMENT), "");
    EXPECT_FALSE(back.palette.hasHint(Palette16::HINT_FILE_EXT));
    EXPECT_EQ(back.paletteFileName, QStringLiteral("/tmp/warm.gpl"));
    EXPECT_TRUE(back.paletteModified);
    EXPECT_FALSE(back.fixedSize);
    EXPECT_EQ(back.fillColor, RGBAColor<unsigned int>(0x1200, 0xAB00, 0xFF00, 65535));
    EXPECT_EQ(back.image, nullptr);
    EXPECT_EQ(loaded.ownedImage, nullptr);
    EXPECT_TRUE(back.imageFileName.isEmpty());
    EXPECT_FALSE(back.imageModified);
    EXPECT_EQ(back.selection, (std::set<int> {0, 1}));
}

TEST(ProjectFileLayout, AFreshDocumentIs4170Bytes)
{
    ProjectDocument doc;
    doc.palette = Palette16::createGray256();
    doc.fillColor = RGBAColor<unsigned int>(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF);
    const std::string bytes = streamOf(doc);
    EXPECT_EQ(bytes.size(), 4170u);
    const std::string head = str("Huemill") + str("2.0.0") + str("settings") + intBytes(0)
        + intBytes(-1) + str("palette") + intBytes(256);
    EXPECT_EQ(bytes.substr(0, head.size()), head);
}

// The pixel bytes of a document holding `image`: the bytes between the
// interpolate flag and the image file name.
std::string pixelBytes(const HMImage& image, size_t count)
{
    ProjectDocument doc;
    doc.image = &image;
    doc.imageFileName = QStringLiteral("f");
    const std::string bytes = streamOf(doc);
    const std::string head = str("image");
    const size_t at = bytes.find(head) + head.size() + 1 + 8 + 1;
    EXPECT_EQ(bytes.substr(at + count, 2), str("f"));
    return bytes.substr(at, count);
}

TEST(ProjectFilePixels, EachModeIsWrittenInItsByteOrderAndReadsBack)
{
    Palette16 palette;
    for (unsigned i = 0; i < 4; ++i)
        palette.addColor(i << 12, i << 13, 65535 - (i << 12), 65535);

    // RGB: 0xAARRGGBB as B, G, R, A.
    auto* rgb = new unsigned int[2] {0x80112233u, 0xFF445566u};
    const HMImage rgbImage(2, 1, HMImage::MODE_RGB, rgb, Palette16());
    EXPECT_EQ(pixelBytes(rgbImage, 8), "\x33\x22\x11\x80\x66\x55\x44\xFF");

    // 8-bit: width 5, height 3 writes 15 bytes, no fill bytes.
    auto* indexed = new unsigned char[8 * 3];
    for (int i = 0; i < 24; ++i)
        indexed[i] = static_cast<unsigned char>(i % 8 < 5 ? (i / 8 + i % 8) % 4 : 0xEE);
    const HMImage indexedImage(5, 3, HMImage::MODE_INDEXED_8BIT, indexed, palette);
    EXPECT_EQ(pixelBytes(indexedImage, 15),
        std::string("\x00\x01\x02\x03\x00\x01\x02\x03\x00\x01\x02\x03\x00\x01\x02", 15));

    // 32-bit indexes and floats: least significant byte first.
    auto* indexes = new unsigned int[2] {0x01020304u, 3};
    const HMImage indexImage(2, 1, HMImage::MODE_INDEXED_32BIT, indexes, palette);
    EXPECT_EQ(pixelBytes(indexImage, 8), std::string("\x04\x03\x02\x01\x03\x00\x00\x00", 8));
    auto* floats = new float[2] {1.0f, 65535.0f};
    HMImage floatImage(2, 1, HMImage::MODE_CONTINUOUS, floats, palette);
    floatImage.setInterpolate(true);
    EXPECT_EQ(pixelBytes(floatImage, 8), std::string("\x00\x00\x80\x3F\x00\xFF\x7F\x47", 8));

    for (const HMImage* image :
        {&rgbImage, &indexedImage, &indexImage, static_cast<const HMImage*>(&floatImage)}) {
        ProjectDocument doc;
        image->getPalette(doc.palette);
        doc.image = image;
        doc.imageModified = true;
        const ProjectFile::Loaded loaded = readBack(streamOf(doc));
        const HMImage* back = loaded.document.image;
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->getMode(), image->getMode());
        EXPECT_EQ(back->getWidth(), image->getWidth());
        EXPECT_EQ(back->getHeight(), image->getHeight());
        EXPECT_EQ(back->getInterpolate(), image->getInterpolate());
        EXPECT_EQ(*back->getQImage(), *image->getQImage());
        EXPECT_TRUE(loaded.document.imageModified);
        if (image->getData()) {
            EXPECT_EQ(std::memcmp(back->getData(), image->getData(), 8), 0);
        }
    }
}

// A stream that follows the layout up to the image mode, to which a test
// appends its own image and selection.
std::string headUpToImage(int32_t paletteSize = 0)
{
    std::string s = str("Huemill") + str("2.0.0") + str("settings") + intBytes(0) + intBytes(-1)
        + str("palette") + intBytes(paletteSize);
    for (int32_t i = 0; i < paletteSize; ++i)
        s += intBytes(0) + intBytes(0) + intBytes(0) + intBytes(65535);
    return s + str("") + str("") + str("") + str("") + std::string(2, 0) + intBytes(0)
        + str("image");
}

TEST(ProjectFileHostile, ImpossibleValuesFailBeforeAnyLargeAllocation)
{
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"palette size 2^31-1 with little data",
            str("Huemill") + str("2.0.0") + str("settings") + intBytes(0) + intBytes(-1)
                + str("palette") + intBytes(0x7FFFFFFF) + intBytes(1) + intBytes(2)},
        {"negative palette size",
            str("Huemill") + str("2.0.0") + str("settings") + intBytes(0) + intBytes(-1)
                + str("palette") + intBytes(-1)},
        {"mode 5", headUpToImage() + "\x05" + intBytes(1) + intBytes(1) + std::string(1, 0)},
        {"width -1", headUpToImage() + "\x01" + intBytes(-1) + intBytes(1) + std::string(1, 0)},
        {"height 0", headUpToImage() + "\x01" + intBytes(5) + intBytes(0) + std::string(1, 0)},
        {"100000 x 100000",
            headUpToImage() + "\x02" + intBytes(100000) + intBytes(100000) + std::string(1, 0)},
        {"2^27 + 1 pixels",
            headUpToImage() + "\x02" + intBytes((1 << 27) + 1) + intBytes(1) + std::string(1, 0)},
        {"2^27 pixels with little data",
            headUpToImage() + "\x04" + intBytes(1 << 14) + intBytes(1 << 13) + std::string(1, 0)
                + std::string(1000, 'p')},
        {"selection size 2^31-1 with little data",
            headUpToImage() + std::string(1, 0) + str("selection") + intBytes(0x7FFFFFFF)
                + intBytes(1)},
        {"negative selection size",
            headUpToImage() + std::string(1, 0) + str("selection") + intBytes(-2)},
        {"negative selected index",
            headUpToImage() + std::string(1, 0) + str("selection") + intBytes(1) + intBytes(-1)},
        {"2 MiB string without zero byte", str("Huemill") + std::string(2 << 20, 'v')},
        {"300 bytes without zero byte", str("Huemill") + std::string(300, 'v')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(readBack(c.bytes), ProjectFile::DamagedError);
    }
}

TEST(ProjectFileHostile, ImagesUpToTwoToThe27PixelsAreAcceptedAndOneMoreIsNot)
{
    // Each image has too few pixel bytes: an accepted size fails later, when
    // the pixels end.
    const struct {
        int32_t width;
        int32_t height;
        const char* what;
    } cases[] = {
        {1 << 14, 1 << 13, "the pixels end early"},
        {1 << 27, 1, "the pixels end early"},
        {(1 << 27) + 1, 1, "an impossible image size"},
        {1 << 14, (1 << 13) + 1, "an impossible image size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        try {
            readBack(headUpToImage() + "\x02" + intBytes(c.width) + intBytes(c.height)
                + std::string(1, 0) + std::string(1000, 'p'));
            ADD_FAILURE() << "read";
        } catch (const ProjectFile::DamagedError& e) {
            EXPECT_STREQ(e.what(), c.what);
        }
    }
}

TEST(ProjectFileHostile, EveryWrongSectionTokenNamesTheExpectedOne)
{
    const std::string good = streamOf(smallDocument());
    for (const char* token : {"Huemill", "settings", "palette", "image", "selection"}) {
        std::string bad = good;
        const std::string whole = str(token);
        const size_t at = bad.find(whole);
        ASSERT_NE(at, std::string::npos);
        bad[at] = 'X';
        try {
            readBack(bad);
            ADD_FAILURE() << token;
        } catch (const ProjectFile::FormatError& e) {
            EXPECT_EQ(e.expected(), token);
        }
    }
    // The version is not looked at.
    std::string otherVersion = good;
    otherVersion.replace(otherVersion.find("2.0.0"), 5, "9.9.9");
    EXPECT_NO_THROW(readBack(otherVersion));
}

TEST(ProjectFileHostile, EveryTruncationFails)
{
    Palette16 palette = Palette16::createGray256();
    palette.colors.resize(4);
    auto* pixels = new unsigned char[8 * 3]();
    const HMImage image(5, 3, HMImage::MODE_INDEXED_8BIT, pixels, palette);
    ProjectDocument doc = smallDocument();
    doc.palette = palette;
    doc.image = &image;
    doc.imageFileName = QStringLiteral("/tmp/p.png");
    const std::string bytes = streamOf(doc);
    EXPECT_NO_THROW(readBack(bytes));
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_THROW(readBack(bytes.substr(0, cut)), ProjectFile::DamagedError);
    }
}

// The layout up to the palette size, and what follows the entries in a
// document without image and with the selection given.
std::string headUpToPaletteSize(int32_t n)
{
    return str("Huemill") + str("2.0.0") + str("settings") + intBytes(0) + intBytes(-1)
        + str("palette") + intBytes(n);
}

std::string tailAfterEntries(const std::vector<int32_t>& selection)
{
    std::string s = str("") + str("") + str("") + str("") + std::string(2, 0) + intBytes(0)
        + str("image") + std::string(1, 0) + str("selection")
        + intBytes(static_cast<int32_t>(selection.size()));
    for (int32_t index : selection)
        s += intBytes(index);
    return s;
}

// Palette sizes that the data backs in full, entry by entry: above the
// largest palette the window allows they are refused right after the count,
// before a single entry is read.
TEST(ProjectFileHostile, PaletteSizesAboveTheLargestPaletteAreRefusedAtTheCount)
{
    for (const int32_t n : {65537, 4000000, 100000000}) {
        SCOPED_TRACE(n);
        const std::string head = headUpToPaletteSize(n);
        GeneratedStream entries(head, uint64_t(16) * uint64_t(n), tailAfterEntries({}));
        std::istream in(&entries);
        // Stops at the first count let through: the larger ones would read on.
        ASSERT_THROW(ProjectFile::read(in), ProjectFile::DamagedError);
        EXPECT_EQ(entries.consumed(), head.size());
    }
    GeneratedStream largest(
        headUpToPaletteSize(65536), uint64_t(16) * 65536, tailAfterEntries({0, 65535}));
    std::istream in(&largest);
    const ProjectFile::Loaded loaded = ProjectFile::read(in);
    EXPECT_EQ(loaded.document.palette.colors.size(), 65536u);
    EXPECT_EQ(loaded.document.selection, (std::set<int> {0, 65535}));
}

TEST(ProjectFileHostile, SelectionsOutsideThePaletteAreRefused)
{
    const std::string entries(16 * 2, '\0');
    const struct {
        const char* name;
        int32_t n;
        std::vector<int32_t> selection;
        bool refused;
    } cases[] = {
        {"both entries", 2, {0, 1}, false},
        {"three of two entries", 2, {0, 1, 1}, true},
        {"index 2 of two entries", 2, {2}, true},
        {"index 2^31-1", 2, {0x7FFFFFFF}, true},
        {"one of none", 0, {0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = headUpToPaletteSize(c.n)
            + std::string(size_t(16) * size_t(c.n), 0) + tailAfterEntries(c.selection);
        if (c.refused)
            EXPECT_THROW(readBack(bytes), ProjectFile::DamagedError);
        else
            EXPECT_NO_THROW(readBack(bytes));
    }
}

// What the reader refuses is never written: the writer refuses it before the
// first byte, or leaves out what selects nothing.
TEST(ProjectFileLayout, TheWriterKeepsToTheReadersLimits)
{
    ProjectDocument doc;
    doc.palette.colors.resize(65537);
    std::ostringstream tooMany;
    EXPECT_THROW(ProjectFile::write(tooMany, doc), ProjectFile::TooLargeError);
    EXPECT_TRUE(tooMany.str().empty());

    doc.palette.colors.resize(65536);
    EXPECT_EQ(readBack(streamOf(doc)).document.palette.colors.size(), 65536u);

    doc.palette.colors.resize(2);
    doc.palette.setHint(Palette16::HINT_COMMENT, std::string(ProjectFile::maxStringBytes + 1, 'c'));
    std::ostringstream tooLong;
    EXPECT_THROW(ProjectFile::write(tooLong, doc), ProjectFile::TooLargeError);
    EXPECT_TRUE(tooLong.str().empty());

    doc.palette.setHint(Palette16::HINT_COMMENT, "");
    {
        // An image one row beyond the reader's pixel limit (a large NPY file
        // opens with more): its pages are never touched.
        const HMImage large(16384, 8193, HMImage::MODE_INDEXED_8BIT,
            new unsigned char[size_t(16384) * 8193], doc.palette);
        doc.image = &large;
        std::ostringstream tooLarge;
        EXPECT_THROW(ProjectFile::write(tooLarge, doc), ProjectFile::TooLargeError);
        EXPECT_TRUE(tooLarge.str().empty());
        doc.image = nullptr;
    }

    doc.selection = {-1, 0, 1, 2, 70000};
    const std::string bytes = streamOf(doc);
    EXPECT_EQ(bytes.substr(bytes.find(str("selection"))),
        str("selection") + intBytes(2) + intBytes(0) + intBytes(1));
    EXPECT_EQ(readBack(bytes).document.selection, (std::set<int> {0, 1}));
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Sizes within the limits may still not fit in memory: the reader then
// refuses the file as damaged instead of letting the failure end the program.
TEST(ProjectFileHostile, MemoryRunningOutWhileReadingIsADamagedFile)
{
    const int32_t side = 8192; // 64 MiB of 8-bit pixels, read and built twice over
    const std::string head
        = headUpToImage() + "\x02" + intBytes(side) + intBytes(side) + std::string(1, 0);
    const std::string tail = str("") + std::string(1, 0) + str("selection") + intBytes(0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Room for 96 MiB more than the process holds now.
        long pages = 0;
        std::ifstream statm("/proc/self/statm");
        statm >> pages;
        const rlim_t room = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(96) << 20);
        rlimit limit {room, room};
        ::setrlimit(RLIMIT_AS, &limit);
        GeneratedStream pixels(head, uint64_t(side) * uint64_t(side), tail);
        std::istream in(&pixels);
        try {
            ProjectFile::read(in);
            _exit(2);
        } catch (const ProjectFile::DamagedError&) {
            _exit(0);
        } catch (const std::bad_alloc&) {
            _exit(3);
        } catch (...) {
            _exit(4);
        }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // With the memory it needs, the same stream reads.
    GeneratedStream pixels(head, uint64_t(side) * uint64_t(side), tail);
    std::istream in(&pixels);
    const ProjectFile::Loaded loaded = ProjectFile::read(in);
    ASSERT_NE(loaded.document.image, nullptr);
    EXPECT_EQ(loaded.document.image->getWidth(), side);
}
#endif

} // namespace
