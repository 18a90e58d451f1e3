/*
 * Reads and writes Microsoft RIFF palettes by walking the fixed header in order: the "RIFF" tag, a
 * size that is read but ignored, the "PAL " form, and the "data" chunk with its size, version and
 * entry count, followed by four bytes per entry. Every read is followed by a check of the stream
 * state, so a truncated file ends in a DescribedException rather than in stray colours. The writer
 * computes both sizes from the colour count and refuses counts the reader could not read back.
 */
#include "utils/palette/RiffPalette.h"

#include <cstdint>
#include <fstream>

#include "utils/common/Exceptions.h"
#include "utils/palette/BinaryStream.h"
#include "utils/palette/PaletteFile.h"

namespace PaletteIO {

namespace {

DescribedException riffFailure(const std::string& text, const std::string& path)
{
    return DescribedException("Error on parsing Microsoft palette", text + " \n'" + path + "'.");
}

// Compares the next four bytes with the tag, byte by byte; a byte the file
// does not hold differs too. With stopAtFirst the read ends at the first
// difference, otherwise all four bytes are read first.
bool tagMatches(std::istream& in, const char* tag, bool stopAtFirst)
{
    bool same = true;
    for (int i = 0; i < 4; ++i) {
        const unsigned int b = BinaryStream::readByte(in);
        if (!in || b != static_cast<unsigned char>(tag[i])) {
            same = false;
            // A failed read stops the loop in either mode, since further reads of a failed stream
            // add nothing.
            if (stopAtFirst || !in)
                break;
        }
    }
    return same;
}

} // namespace

void importRiff(const std::string& path, Palette<unsigned int>& palette)
{
    std::ifstream in;
    // Only a regular file is opened. For a directory or a missing path the stream stays closed,
    // and the check below throws "Could not open file".
    if (PaletteFile::isRegularFile(path))
        in.open(path, std::ios::in | std::ios::binary);
    if (!in.is_open())
        throw DescribedException(
            "Error on parsing Microsoft palette", "Could not open file\n'" + path + "'.");

    if (!tagMatches(in, "RIFF", true))
        throw riffFailure("False header in", path);
    BinaryStream::readInt32(in, false); // the RIFF size says nothing we need
    if (!in)
        throw riffFailure("Mismatching length in", path);
    if (!tagMatches(in, "PAL ", false))
        throw riffFailure("First entry is not a palette in", path);
    if (!tagMatches(in, "data", true))
        throw riffFailure("False data chunk in", path);

    const std::uint32_t chunkSize = BinaryStream::readInt32(in, false);
    const unsigned int version = BinaryStream::readInt16(in, false);
    if (!in)
        throw riffFailure("Mismatching length in", path);
    if (version != 0x300)
        throw riffFailure("Unsupported palette version in", path);
    const unsigned int rawCount = BinaryStream::readInt16(in, false);
    if (!in)
        throw riffFailure("Mismatching length in", path);
    // The 16-bit count is taken as signed. 0x8000 gives -32768, for which 4 * count + 4 is
    // negative and can never equal the unsigned chunk size, so such a file is rejected.
    const int count = static_cast<std::int16_t>(static_cast<std::uint16_t>(rawCount));
    // 64-bit arithmetic keeps the product from overflowing. A file of 16 entries needs a chunk
    // size of 68: four bytes of version and count plus 64 bytes of entries.
    if (static_cast<std::int64_t>(chunkSize) != 4 * static_cast<std::int64_t>(count) + 4)
        throw riffFailure("Mismatching length in", path);

    for (int i = 0; i < count; ++i) {
        const unsigned int r = BinaryStream::readByte(in);
        const unsigned int g = BinaryStream::readByte(in);
        const unsigned int b = BinaryStream::readByte(in);
        BinaryStream::readByte(in); // flags (PC_RESERVED, PC_EXPLICIT, PC_NOCOLLAPSE)
        if (!in)
            throw riffFailure("Mismatching length in", path);
        // Each 8-bit component is widened to 16 bits by shifting, so 255 becomes 65280, not 65535.
        palette.addColor(r << 8, g << 8, b << 8, 0xFFFFu);
    }
}

void exportRiff(const std::string& path, const Palette<unsigned int>& palette)
{
    const std::size_t count = palette.colors.size();
    if (count > 32767)
        throw PaletteFile::notWrittenError("The palette holds " + std::to_string(count)
                + " colours; a Microsoft palette holds at most 32767.",
            path);
    const std::uint32_t entryBytes = 4 * static_cast<std::uint32_t>(count);
    PaletteFile::OutFile out;
    PaletteFile::create(out, path);
    out.write("RIFF", 4);
    // The RIFF size covers the "PAL " and "data" tags, the chunk size field, the version and the
    // count (16 bytes), plus the entries. With 16 colours there are 64 entry bytes, giving 80 here
    // and 68 for the data chunk.
    BinaryStream::writeInt32(out, entryBytes + 16, false);
    out.write("PAL data", 8);
    BinaryStream::writeInt32(out, entryBytes + 4, false);
    BinaryStream::writeInt16(out, 0x300, false);
    BinaryStream::writeInt16(out, static_cast<unsigned int>(count), false);
    for (const auto& c : palette.colors) {
        BinaryStream::writeByte(out, PaletteFile::highByte(c.r));
        BinaryStream::writeByte(out, PaletteFile::highByte(c.g));
        BinaryStream::writeByte(out, PaletteFile::highByte(c.b));
        BinaryStream::writeByte(out, 0);
    }
    PaletteFile::finish(out, path);
}

} // namespace PaletteIO
