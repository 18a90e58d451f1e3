#include "utils/palette/GimpPalette.h"

#include <cstdio>
#include <fstream>

#include "utils/common/Exceptions.h"
#include "utils/common/LineReader.h"
#include "utils/common/StrUtil.h"
#include "utils/common/StringTokenizer.h"
#include "utils/palette/PaletteFile.h"
#include "utils/palette/TextPaletteUtil.h"

namespace PaletteIO {

namespace {

const char* const CAPTION = "Error on parsing GIMP palette";

DescribedException failure(const std::string& text, const std::string& path)
{
    return DescribedException(CAPTION, text + "\n'" + path + "'.");
}

// The first line's first 12 characters, read from the file's first 12 bytes:
// a header is judged without reading a line of any length. Trailing control
// characters are cut as from a line.
std::string headerOf(const std::string& path)
{
    char bytes[12];
    std::ifstream in(path, std::ios::binary);
    in.read(bytes, sizeof bytes);
    std::string header(bytes, static_cast<std::size_t>(in.gcount()));
    const std::size_t feed = header.find('\n');
    if (feed != std::string::npos)
        header.erase(feed);
    while (!header.empty() && static_cast<unsigned char>(header.back()) < 32)
        header.pop_back();
    return header;
}

bool startsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

} // namespace

void importGimp(const std::string& path, Palette<unsigned int>& palette)
{
    if (!PaletteFile::isRegularFile(path))
        throw failure("Could not open file", path);
    LineReader reader(path);
    if (!reader.isGood())
        throw failure("Could not open file", path);

    const std::string header = headerOf(path);
    if (header != "GIMP Palette")
        throw DescribedException(
            CAPTION, "Found mismatching header '" + header + "' in\n'" + path + "'.");
    TextPaletteUtil::nextLine(reader, CAPTION, path); // the rest of the header line

    while (reader.hasMoreLines()) {
        const std::string line = TextPaletteUtil::nextLine(reader, CAPTION, path);
        if (!line.empty() && line[0] == '#')
            continue;
        const std::string lower = StrUtil::toLower(line);
        if (startsWith(lower, "name:")) {
            palette.setHint(
                Palette<unsigned int>::HINT_NAME, StrUtil::trim(line.substr(line.find(':') + 1)));
            continue;
        }
        if (startsWith(lower, "columns:"))
            continue;

        StringTokenizer tokens(line, StringTokenizer::WHITESPACE);
        if (tokens.tokenCount() < 3)
            throw failure("Broken entry (missing components) found in", path);
        int c[3];
        try {
            for (int& v : c)
                v = StrUtil::parseInt(tokens.nextToken().c_str());
        } catch (const NumberFormatException&) {
            throw failure("Invalid number found in", path);
        } catch (const EmptyData&) {
            throw failure("Invalid number found in", path);
        }
        TextPaletteUtil::clampComponents(c[0], c[1], c[2]);
        palette.addColor(static_cast<unsigned int>(c[0]) << 8, static_cast<unsigned int>(c[1]) << 8,
            static_cast<unsigned int>(c[2]) << 8, 0xFFFFu);
    }
}

void exportGimp(const std::string& path, const Palette<unsigned int>& palette)
{
    std::string name;
    if (palette.hasHint(Palette<unsigned int>::HINT_NAME))
        name = palette.getHint(Palette<unsigned int>::HINT_NAME);
    else if (palette.hasHint(Palette<unsigned int>::HINT_FILE_EXT))
        name = palette.getHint(Palette<unsigned int>::HINT_FILE_EXT);

    PaletteFile::OutFile out;
    PaletteFile::create(out, path);
    out << "GIMP Palette\n"
        << "Name: " << name << "\n"
        << "#\n";
    for (const auto& c : palette.colors) {
        char line[32];
        std::snprintf(line, sizeof line, "%3u%4u%4u\tUntitled\n", PaletteFile::highByte(c.r),
            PaletteFile::highByte(c.g), PaletteFile::highByte(c.b));
        out << line;
    }
    PaletteFile::finish(out, path);
}

} // namespace PaletteIO
