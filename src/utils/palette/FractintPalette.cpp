#include "utils/palette/FractintPalette.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>

#include "utils/common/Exceptions.h"
#include "utils/common/LineReader.h"
#include "utils/common/StrUtil.h"
#include "utils/common/StringTokenizer.h"
#include "utils/palette/PaletteFile.h"
#include "utils/palette/TextPaletteUtil.h"

namespace PaletteIO {

namespace {

// The most that is reserved for the words of the named lines at once.
constexpr std::size_t MaxReserved = std::size_t(64) << 20;

DescribedException fractintFailure(const std::string& text, const std::string& path)
{
    return DescribedException("Error on parsing Fractint palette", text + "\n'" + path + "'.");
}

} // namespace

void importFractint(const std::string& path, Palette<unsigned int>& palette)
{
    // The reader only opens regular files.
    LineReader reader(path);
    if (!reader.isGood())
        throw fractintFailure("Could not open file", path);

    // The words after the triplets of all lines, gathered once and appended to
    // the comment at the end: appending to the hint line by line copied the
    // whole comment for every named line.
    std::string words;
    bool named = false;
    while (reader.hasMoreLines()) {
        std::string line
            = TextPaletteUtil::nextLine(reader, "Error on parsing Fractint palette", path);
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);

        StringTokenizer tokens(line, StringTokenizer::WHITESPACE);
        if (tokens.tokenCount() < 3)
            continue;
        int c[3];
        try {
            for (int& v : c)
                v = StrUtil::parseInt(tokens.nextToken().c_str());
        } catch (const NumberFormatException&) {
            throw fractintFailure("A component in a RGB-triplet is not numeric in", path);
        } catch (const EmptyData&) {
            throw fractintFailure("A component in a RGB-triplet is not numeric in", path);
        }
        TextPaletteUtil::clampComponents(c[0], c[1], c[2]);
        palette.addColor(static_cast<unsigned int>(c[0]) << 8, static_cast<unsigned int>(c[1]) << 8,
            static_cast<unsigned int>(c[2]) << 8, 0xFFFFu);

        if (!named && tokens.hasMoreTokens()) {
            // The words cannot outgrow the file: one allocation of that size
            // (capped) instead of a chain of doublings, whose fresh memory
            // costs more than the copying.
            words.reserve(std::min(reader.fileSize(), MaxReserved));
        }
        while (tokens.hasMoreTokens()) {
            named = true;
            words += ' ';
            words += tokens.nextToken();
        }
    }
    if (named) {
        if (words.capacity() > 2 * words.size())
            words.shrink_to_fit();
        words.insert(0, palette.getHint(Palette<unsigned int>::HINT_COMMENT));
        palette.setHint(Palette<unsigned int>::HINT_COMMENT, std::move(words));
    }
}

void exportFractint(const std::string& path, const Palette<unsigned int>& palette)
{
    PaletteFile::OutFile out;
    PaletteFile::create(out, path);
    // Every line "%3u%4u%4u\n" (12 characters) into one text, written at once.
    std::string text(palette.colors.size() * 12, ' ');
    char* at = &text[0];
    for (const auto& c : palette.colors) {
        at = PaletteFile::putTriplet(at, c);
        *at++ = '\n';
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    PaletteFile::finish(out, path);
}

} // namespace PaletteIO
