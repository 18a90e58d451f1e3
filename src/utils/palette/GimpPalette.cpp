#include "utils/palette/GimpPalette.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string_view>

#include "utils/common/Exceptions.h"
#include "utils/common/LineReader.h"
#include "utils/common/StrUtil.h"
#include "utils/palette/PaletteFile.h"
#include "utils/palette/TextPaletteUtil.h"

namespace PaletteIO {

namespace {

const char* const GIMP_CAPTION = "Error on parsing GIMP palette";

DescribedException gimpFailure(const std::string& text, const std::string& path)
{
    return DescribedException(GIMP_CAPTION, text + "\n'" + path + "'.");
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

// The header from the first line as read: its first 12 characters, with
// trailing control characters cut, are what headerOf gives for the file.
std::string headerOfLine(const std::string& line)
{
    std::string header = line.substr(0, 12);
    while (!header.empty() && static_cast<unsigned char>(header.back()) < 32)
        header.pop_back();
    return header;
}

// Whether the line starts with a lower-case ASCII prefix, upper-case letters
// of the line taken as lower-case ones.
bool startsWithNoCase(std::string_view line, const char* prefix)
{
    std::size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        if (i == line.size())
            return false;
        const char c = line[i];
        if (c != prefix[i] && !(c >= 'A' && c <= 'Z' && c - 'A' + 'a' == prefix[i]))
            return false;
    }
    return true;
}

bool isBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// The first three runs of characters above code 32 (as the white-space
// tokenizer splits them), with the value of each run of one to three digits
// taken on the way (simple[k]); false when the line has fewer runs.
bool firstThreeTokens(std::string_view line, std::size_t starts[3], std::size_t lengths[3],
    unsigned int values[3], bool simple[3])
{
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    const char* at = begin;
    for (int k = 0; k < 3; ++k) {
        while (at != end && isBlank(*at))
            ++at;
        if (at == end)
            return false;
        const char* const start = at;
        unsigned int value = 0;
        bool digits = true;
        while (at != end && !isBlank(*at)) {
            const unsigned int digit = static_cast<unsigned int>(*at) - '0';
            digits = digits && digit <= 9;
            value = value * 10 + digit;
            ++at;
        }
        starts[k] = static_cast<std::size_t>(start - begin);
        lengths[k] = static_cast<std::size_t>(at - start);
        values[k] = value;
        simple[k] = digits && lengths[k] <= 3;
    }
    return true;
}

// The entry as GIMP itself writes it, "%3d %3d %3d" and then a blank or the
// line's end: three right-aligned fields of three characters, read in place.
// False (nothing decided) for any other shape.
bool alignedComponents(std::string_view line, int c[3])
{
    const std::size_t n = line.size();
    if (n < 11)
        return false;
    const auto* const text = reinterpret_cast<const unsigned char*>(line.data());
    // Bitwise operations on the tests, so that nothing branches on the
    // digits (which a processor could not guess).
    unsigned int fits = static_cast<unsigned int>(n == 11 || text[11] <= 32)
        & static_cast<unsigned int>(text[3] <= 32) & static_cast<unsigned int>(text[7] <= 32);
    for (int k = 0; k < 3; ++k) {
        const unsigned char* const field = text + 4 * k;
        const unsigned int d0 = static_cast<unsigned int>(field[0]) - '0';
        const unsigned int d1 = static_cast<unsigned int>(field[1]) - '0';
        const unsigned int d2 = static_cast<unsigned int>(field[2]) - '0';
        const unsigned int first = d0 <= 9u;
        const unsigned int second = d1 <= 9u;
        const unsigned int blank0 = field[0] <= 32;
        const unsigned int blank1 = field[1] <= 32;
        // Blanks, then digits up to the field's last character: one token.
        fits &= static_cast<unsigned int>(d2 <= 9u)
            & ((second & (first | blank0)) | (~second & 1u & blank1 & blank0));
        c[k] = static_cast<int>(d0 * first * 100u + d1 * second * 10u + (d2 & 15u));
    }
    return fits != 0;
}

// Every other common entry (tab-separated, single blanks, any widths): three
// components of one to three digits, each after blanks and before a blank
// or the line's end. A component's first four characters are looked at as
// one 32-bit word (the first character in its lowest byte): the length of
// the run of digits and the value come from bit operations, without a branch
// on the length, which follows no pattern a processor could guess. False
// (nothing decided) for anything else: such lines take the general way.
bool shortComponents(std::string_view line, int c[3])
{
    const auto* const text = reinterpret_cast<const unsigned char*>(line.data());
    const std::size_t n = line.size();
    std::size_t at = 0;
    // Unrolled: the loop's own end would be one more branch to guess.
#pragma GCC unroll 3
    for (int k = 0; k < 3; ++k) {
        // Further blanks (the one after the last component is passed).
        while (at < n && text[at] <= 32)
            ++at;
        if (at >= n)
            return false;
        // Past the line's end the word holds zeros: a blank, no digit.
        std::uint32_t word = 0;
        if (n - at >= 4) {
            std::memcpy(&word, text + at, 4);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
            word = __builtin_bswap32(word);
#endif
        } else {
            for (std::size_t i = at; i < n; ++i)
                word |= static_cast<std::uint32_t>(text[i]) << (8 * (i - at));
        }
        // A byte is a digit when its high half is 3 and its low half at most
        // 9; the low halves are masked before the addition, so no carry
        // crosses into the next byte.
        const std::uint32_t notDigit = ((word & 0xF0F0F0F0u) ^ 0x30303030u)
            | (((word & 0x0F0F0F0Fu) + 0x06060606u) & 0xF0F0F0F0u);
        // Four digits (a longer number) are the general way's to judge.
        if (notDigit == 0)
            return false;
        const unsigned int length = static_cast<unsigned int>(__builtin_ctz(notDigit)) / 8;
        // So are a token that does not start with a digit (a sign, a letter)
        // and one that goes on after its digits.
        if (length == 0 || ((word >> (8 * length)) & 0xFFu) > 32)
            return false;
        // The digits moved to the word's top bytes, so that the last one is
        // always in byte 3: value = 100 * byte 1 + 10 * byte 2 + byte 3.
        const std::uint32_t digits = word << (8 * (4 - length));
        c[k] = static_cast<int>(
            ((digits >> 8) & 15u) * 100u + ((digits >> 16) & 15u) * 10u + ((digits >> 24) & 15u));
        // The digits and the blank after them.
        at += length + 1;
    }
    return true;
}

// A component that is not one to three digits (signs, longer numbers, bad
// characters) goes through the general parser with its wrapping and its
// exceptions.
int componentOf(const char* text, std::size_t length) { return StrUtil::parseInt(text, length); }

// The components of an entry line, each token through the general parser
// unless it is one to three digits; throws the reader's errors.
void readComponents(std::string_view line, int c[3], const std::string& path)
{
    std::size_t starts[3], lengths[3];
    unsigned int values[3];
    bool simple[3];
    if (!firstThreeTokens(line, starts, lengths, values, simple))
        throw gimpFailure("Broken entry (missing components) found in", path);
    for (int k = 0; k < 3; ++k) {
        if (simple[k]) {
            c[k] = static_cast<int>(values[k]);
            continue;
        }
        try {
            c[k] = componentOf(line.data() + starts[k], lengths[k]);
        } catch (const NumberFormatException&) {
            throw gimpFailure("Invalid number found in", path);
        } catch (const EmptyData&) {
            throw gimpFailure("Invalid number found in", path);
        }
    }
}

} // namespace

void importGimp(const std::string& path, Palette<unsigned int>& palette)
{
    // The reader only opens regular files.
    LineReader reader(path);
    if (!reader.isGood())
        throw gimpFailure("Could not open file", path);

    // The header is judged from the first line; only when that line cannot
    // be read (a failed read, a line beyond the reader's limit) are the
    // file's first bytes read apart, so the mismatch is still reported first.
    std::string first;
    bool firstRead = true;
    try {
        first = reader.nextLineChecked();
    } catch (const NoMoreLinesException&) {
        firstRead = false;
    }
    const std::string header = firstRead ? headerOfLine(first) : headerOf(path);
    // The quoted bytes are the file's own: control characters among them are
    // shown escaped, not sent to the terminal or the message box.
    if (header != "GIMP Palette")
        throw DescribedException(GIMP_CAPTION,
            "Found mismatching header '" + StrUtil::visibleControls(header) + "' in\n'" + path
                + "'.");
    if (!firstRead)
        throw DescribedException(GIMP_CAPTION, "Could not read file\n'" + path + "'.");

    // Each line is looked at where the reader holds it, without a copy. Most
    // palettes have up to 256 entries: one allocation for them.
    palette.colors.reserve(256);
    bool gimpLayout = true;
    while (reader.hasMoreLines()) {
        std::string_view line;
        try {
            line = reader.nextLineViewChecked();
        } catch (const NoMoreLinesException&) {
            throw DescribedException(GIMP_CAPTION, "Could not read file\n'" + path + "'.");
        }
        if (!line.empty()) {
            // Only lines starting with '#', 'n' or 'c' can be other than entries.
            switch (line[0]) {
            case '#':
                continue;
            case 'n':
            case 'N':
                if (startsWithNoCase(line, "name:")) {
                    palette.setHint(Palette<unsigned int>::HINT_NAME,
                        StrUtil::trim(std::string(line.substr(line.find(':') + 1))));
                    continue;
                }
                break;
            case 'c':
            case 'C':
                if (startsWithNoCase(line, "columns:"))
                    continue;
                break;
            default:
                break;
            }
        }

        // A file keeps to one layout: once an entry is not in GIMP's own,
        // the rest of the file skips that test. The short reading takes every
        // aligned entry too, just not as fast.
        int c[3];
        if (!(gimpLayout && alignedComponents(line, c))) {
            gimpLayout = false;
            if (!shortComponents(line, c))
                readComponents(line, c, path);
        }
        // Only a component outside 0-255 needs the clamp and its warning.
        if ((static_cast<unsigned int>(c[0]) | static_cast<unsigned int>(c[1])
                | static_cast<unsigned int>(c[2]))
            > 255u)
            TextPaletteUtil::clampComponents(c[0], c[1], c[2]);
        palette.colors.emplace_back(static_cast<unsigned int>(c[0]) << 8,
            static_cast<unsigned int>(c[1]) << 8, static_cast<unsigned int>(c[2]) << 8, 0xFFFFu);
    }
}

void exportGimp(const std::string& path, const Palette<unsigned int>& palette)
{
    std::string name;
    if (palette.hasHint(Palette<unsigned int>::HINT_NAME))
        name = palette.getHint(Palette<unsigned int>::HINT_NAME);
    else if (palette.hasHint(Palette<unsigned int>::HINT_FILE_EXT))
        name = palette.getHint(Palette<unsigned int>::HINT_FILE_EXT);
    // The name is written as one "Name: " line, which the reader must take
    // back: a line break in it would start lines of its own (read as broken
    // entries), and a line past the reader's limit makes the file unreadable.
    const char* const namePrefix = "Name: ";
    const std::size_t maxName = LineReader::MaxLineLength - std::strlen(namePrefix);
    if (name.find('\n') != std::string::npos)
        throw PaletteFile::notWrittenError(
            "The palette's name holds a line break; a GIMP palette's name is one line.", path);
    if (name.size() > maxName)
        throw PaletteFile::notWrittenError("The palette's name is " + std::to_string(name.size())
                + " bytes long; a GIMP palette's name is at most " + std::to_string(maxName)
                + " (its line of at most 1 MiB).",
            path);

    PaletteFile::OutFile out;
    PaletteFile::create(out, path);
    out << "GIMP Palette\n"
        << namePrefix << name << "\n"
        << "#\n";
    for (const auto& c : palette.colors) {
        // "%3u%4u%4u\tUntitled\n"
        char line[32];
        char* end = PaletteFile::putTriplet(line, c);
        static const char untitled[] = "\tUntitled\n";
        std::memcpy(end, untitled, sizeof untitled - 1);
        out.write(line, end - line + static_cast<std::ptrdiff_t>(sizeof untitled - 1));
    }
    PaletteFile::finish(out, path);
}

} // namespace PaletteIO
