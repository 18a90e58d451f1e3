/*
 * Reads and writes two plain-text hexadecimal palette forms. importHexText takes one rrggbb per
 * line with '#' comments, and importHex takes runs of rrggbb groups per line; both pass each group
 * to appendGroup, which widens the channels to 16 bits. Both readers open files through openReader
 * and report every failure under the shared HexText caption with the path.
 */
#include "utils/palette/HexPalette.h"

#include <fstream>

#include "utils/common/Exceptions.h"
#include "utils/common/HexUtil.h"
#include "utils/common/LineReader.h"
#include "utils/common/StrUtil.h"
#include "utils/palette/ColorCode.h"
#include "utils/palette/PaletteFile.h"
#include "utils/palette/TextPaletteUtil.h"

namespace PaletteIO {

namespace {

const char* const HEX_CAPTION = "Error on parsing HexText palette";

// Builds the readers' exception: the given text, a line break and the path in single quotes, all
// under the caption shared by both importers.
DescribedException hexFailure(const std::string& text, const std::string& path)
{
    return DescribedException(HEX_CAPTION, text + "\n'" + path + "'.");
}

void openReader(LineReader& reader, const std::string& path)
{
    // The regular-file check comes first, so a folder path fails with the same message as a
    // missing file.
    if (!PaletteFile::isRegularFile(path) || !reader.open(path) || !reader.isGood())
        throw hexFailure("Could not open file", path);
}

// Appends the colour spelled by the six characters at pos.
void appendGroup(const std::string& text, std::size_t pos, const std::string& path,
    Palette<unsigned int>& palette)
{
    unsigned int c[3];
    // The pairs at pos, pos+2 and pos+4 give the three 8-bit channels. A non-hex pair surfaces as
    // OutOfRangeError and is rethrown with the caption and path.
    try {
        for (int i = 0; i < 3; ++i)
            c[i] = static_cast<unsigned int>(
                HexUtil::pairToByte(text[pos + 2 * i], text[pos + 2 * i + 1]));
    } catch (const OutOfRangeError&) {
        throw hexFailure("A component in a RGB-triplet is not hexadecimal in", path);
    }
    // The shift widens each channel: "ff8000" becomes 0xFF00, 0x8000, 0x0000, with alpha 0xFFFF.
    palette.addColor(c[0] << 8, c[1] << 8, c[2] << 8, 0xFFFFu);
}

} // namespace

const std::size_t MaxHexColors = LineReader::MaxLineLength / 6;

void importHexText(const std::string& path, Palette<unsigned int>& palette)
{
    LineReader reader;
    openReader(reader, path);
    while (reader.hasMoreLines()) {
        std::string line = TextPaletteUtil::nextLine(reader, HEX_CAPTION, path);
        // Everything from the first '#' on is dropped before trimming, so "ff0000 # red" reduces
        // to "ff0000".
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        line = StrUtil::trim(line);
        if (line.size() != 6)
            throw hexFailure("An entry that does not have a three-byte entry occured in", path);
        appendGroup(line, 0, path, palette);
    }
}

void exportHexText(const std::string& path, const Palette<unsigned int>& palette)
{
    PaletteFile::OutFile out;
    PaletteFile::create(out, path);
    for (const auto& c : palette.colors) {
        out << ColorCode::of(c) << "\n";
    }
    PaletteFile::finish(out, path);
}

void importHex(const std::string& path, Palette<unsigned int>& palette)
{
    LineReader reader;
    openReader(reader, path);
    while (reader.hasMoreLines()) {
        const std::string line
            = StrUtil::trim(TextPaletteUtil::nextLine(reader, HEX_CAPTION, path));
        // Groups are taken every six characters from the trimmed line's start. A 14-character line
        // yields groups at 0 and 6, then throws at 12, where only two characters remain. An empty
        // line adds nothing.
        for (std::size_t pos = 0; pos < line.size(); pos += 6) {
            if (line.size() - pos < 6)
                throw hexFailure("A component in a RGB-triplet is not hexadecimal in", path);
            appendGroup(line, pos, path, palette);
        }
    }
}

void exportHex(const std::string& path, const Palette<unsigned int>& palette)
{
    // All colours share one line, and the reader refuses a line longer than
    // its limit: a palette whose line would pass it is not written, so no
    // file is made that cannot be read back.
    const std::size_t count = palette.colors.size();
    if (count > MaxHexColors)
        throw PaletteFile::notWrittenError("The palette holds " + std::to_string(count)
                + " colours; a hexadecimal palette holds at most " + std::to_string(MaxHexColors)
                + " (its one line of at most 1 MiB).",
            path);
    std::string line;
    line.reserve(palette.colors.size() * 6 + 1);
    for (const auto& c : palette.colors)
        line += ColorCode::of(c);
    PaletteFile::OutFile out;
    PaletteFile::create(out, path);
    out << line << "\n";
    PaletteFile::finish(out, path);
}

} // namespace PaletteIO
