/*
 * Reads and writes Adobe swatch files as big-endian 16-bit words through BinaryStream. Import
 * reads the header and one record per counted colour, with word turning any short read into a
 * DescribedException. Export checks the count, then writes a version 1 file between PaletteFile's
 * create and finish.
 */
#include "utils/palette/AdobePalette.h"

#include <fstream>

#include "utils/common/Exceptions.h"
#include "utils/palette/BinaryStream.h"
#include "utils/palette/PaletteFile.h"

namespace PaletteIO {

namespace {

const char* const ADOBE_CAPTION = "Error on parsing Photoshop palette";

DescribedException truncated(const std::string& path)
{
    return DescribedException(
        ADOBE_CAPTION, "Palette file\n'" + path + "'\nends before all of its colours were read.");
}

// Reads one big-endian word; a word the file does not hold ends the read.
unsigned int word(std::istream& in, const std::string& path)
{
    // Checked right after each read, so a file that ends inside a word throws truncated.
    const unsigned int value = BinaryStream::readInt16(in, true);
    if (!in)
        throw truncated(path);
    return value;
}

} // namespace

void importAco(const std::string& path, Palette<unsigned int>& palette)
{
    std::ifstream in;
    // Only a regular file is opened; anything else leaves in closed and ends in the open error
    // below.
    if (PaletteFile::isRegularFile(path))
        in.open(path, std::ios::in | std::ios::binary);
    if (!in.is_open())
        throw DescribedException(ADOBE_CAPTION, "Could not open file\n'" + path + "'.");

    const unsigned int version = word(in, path);
    const unsigned int count = word(in, path);
    // Example: a version 1 file with count 2 is 4 header bytes followed by 2 records of 10 bytes
    // each.
    for (unsigned int i = 0; i < count; ++i) {
        const unsigned int space = word(in, path);
        if (space != 0)
            throw DescribedException(ADOBE_CAPTION,
                "Palette file\n'" + path
                    + "'\nuses an unsupported encoding.\nOnly RGB-palettes are supported.");
        const unsigned int red = word(in, path);
        const unsigned int green = word(in, path);
        const unsigned int blue = word(in, path);
        word(in, path); // the fourth component has no meaning for RGB
        // Version 2 records add a word, a name length and that many words of name, all read and
        // discarded.
        if (version == 2) {
            word(in, path);
            const unsigned int nameLength = word(in, path);
            for (unsigned int k = 0; k < nameLength; ++k)
                word(in, path);
        }
        // The components are stored as read, at 16 bits, with full alpha.
        palette.addColor(red, green, blue, 0xFFFFu);
    }
}

void exportAco(const std::string& path, const Palette<unsigned int>& palette)
{
    const std::size_t count = palette.colors.size();
    if (count > 0xFFFFu)
        throw PaletteFile::notWrittenError("The palette holds " + std::to_string(count)
                + " colours; an Adobe swatch file holds at most 65535.",
            path);
    PaletteFile::OutFile out;
    PaletteFile::create(out, path);
    BinaryStream::writeInt16(out, 1, true);
    BinaryStream::writeInt16(out, static_cast<unsigned int>(count), true);
    for (const auto& c : palette.colors) {
        // Colour space 0, the only one importAco accepts, then red, green, blue and a zero fourth
        // word.
        BinaryStream::writeInt16(out, 0, true);
        BinaryStream::writeInt16(out, c.r, true);
        BinaryStream::writeInt16(out, c.g, true);
        BinaryStream::writeInt16(out, c.b, true);
        BinaryStream::writeInt16(out, 0, true);
    }
    PaletteFile::finish(out, path);
}

} // namespace PaletteIO
