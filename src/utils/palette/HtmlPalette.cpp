/*
 * Writes a palette as an HTML table and has no matching reader. exportHtml takes its title from
 * the name hint, else from the file-with-extension hint. It opens the file through
 * PaletteFile::create, streams the rows, and lets PaletteFile::finish report a failed write. Every
 * hint text passes through escapeHtml before it is written.
 */
#include "utils/palette/HtmlPalette.h"

#include <fstream>

#include "utils/palette/ColorCode.h"
#include "utils/palette/PaletteFile.h"

namespace PaletteIO {

namespace {

// Replaces &, <, > and the double quote with their entities and copies every other byte unchanged,
// so "a<b" becomes "a&lt;b".
std::string escapeHtml(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (char ch : text) {
        switch (ch) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += ch;
        }
    }
    return escaped;
}

} // namespace

void exportHtml(const std::string& path, const Palette<unsigned int>& palette)
{
    std::string title;
    if (palette.hasHint(Palette16::HINT_NAME))
        title = palette.getHint(Palette16::HINT_NAME);
    else if (palette.hasHint(Palette16::HINT_FILE_EXT))
        title = palette.getHint(Palette16::HINT_FILE_EXT);

    const std::size_t n = palette.colors.size();
    // Text rows span the n colour cells plus the empty cell that closes the colour row, so 16
    // colours give colspan "17".
    const std::string span = std::to_string(n + 1);

    PaletteFile::OutFile out;
    PaletteFile::create(out, path);
    out << "<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"100%\"><tr><td "
           "colspan=\""
        << span << "\">" << escapeHtml(title) << " (" << n
        << " entries)</td></tr>\n<tr height=\"8\">";
    for (const auto& c : palette.colors)
        out << "<td width=\"1\" bgcolor=\"#" << ColorCode::of(c) << "\"></td>";
    out << "<td></td></tr>\n";
    if (palette.hasHint(Palette16::HINT_FILE_EXT))
        out << "<tr><td colspan=\"" << span
            << "\">file: " << escapeHtml(palette.getHint(Palette16::HINT_FILE_EXT))
            << "</td></tr>\n";
    if (palette.hasHint(Palette16::HINT_COMMENT))
        out << "<tr><td colspan=\"" << span << "\">"
            << escapeHtml(palette.getHint(Palette16::HINT_COMMENT)) << "</td></tr>\n";
    out << "</table>\n";
    PaletteFile::finish(out, path);
}

} // namespace PaletteIO
