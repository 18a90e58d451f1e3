/*
 * Resolves palette formats from names the user gives, gives each format its file extension, and
 * sends an import or export to the reader or writer of the chosen format. Name lookups go through
 * the alias table, and extensions through an array indexed by the format value, so both tables
 * must follow the enum's numbering. importPalette makes a palette, sets its file info from the
 * path and then lets the reader fill it; exportPalette hands an existing palette and the options
 * to the writer. Values outside the enum, PF_UNKNOWN and reads of write-only formats end in a
 * DescribedException.
 */
#include "utils/palette/PaletteIO.h"

#include "utils/common/Exceptions.h"
#include "utils/common/StrUtil.h"
#include "utils/palette/AdobePalette.h"
#include "utils/palette/CssPalette.h"
#include "utils/palette/FractintPalette.h"
#include "utils/palette/GifPalette.h"
#include "utils/palette/GimpPalette.h"
#include "utils/palette/HexPalette.h"
#include "utils/palette/HtmlPalette.h"
#include "utils/palette/JsPalette.h"
#include "utils/palette/RiffPalette.h"

namespace PaletteIO {

namespace {

struct FormatName {
    const char* name;
    PaletteFormat format;
};

// Several aliases lead to one format. The lookup compares whole strings, so "hex" and "hextxt"
// never match each other.
const FormatName NAMES[] = {
    {"gimp", PF_GIMP},
    {"gpl", PF_GIMP},
    {"adobe", PF_ADOBE},
    {"photoshop", PF_ADOBE},
    {"aco", PF_ADOBE},
    {"fractint", PF_FRACTINT},
    {"map", PF_FRACTINT},
    {"microsoft", PF_MICROSOFT},
    {"pal", PF_MICROSOFT},
    {"gif", PF_GIF},
    {"html", PF_HTML},
    {"css", PF_CSS},
    {"js", PF_JAVASCRIPT},
    {"hextxt", PF_HEXTEXT},
    {"hex", PF_HEX},
};

// Indexed by format value.
const char* const EXTENSIONS[]
    = {"", "gpl", "aco", "map", "pal", "gif", "html", "css", "js", "hextxt", "hex"};

} // namespace

PaletteFormat getFormatFromName(const std::string& name)
{
    const std::string lower = StrUtil::toLower(name);
    for (const FormatName& entry : NAMES)
        if (lower == entry.name)
            return entry.format;
    return PF_UNKNOWN;
}

std::string getExtension(PaletteFormat format)
{
    // The enum's int underlying type admits any number, so this check keeps the index within the
    // array's 11 entries.
    if (format < PF_UNKNOWN || format > PF_HEX)
        throw DescribedException("Error on format retrieval", "The given format is not known.");
    return EXTENSIONS[format];
}

Palette<unsigned int> importPalette(const std::string& path, PaletteFormat format)
{
    Palette<unsigned int> palette;
    palette.setFileInfo(path);
    // Casting to unsigned turns a negative value into a huge one, so -1 becomes 4294967295 and
    // fails the same single comparison as 11. The switch below has no default and relies on this
    // check.
    if (static_cast<unsigned int>(format) > PF_HEX)
        throw DescribedException("Error on palette import",
            "The format to import from is either not known or not supported.");
    switch (format) {
    case PF_UNKNOWN:
        throw DescribedException(
            "Error on palette import", "The format to import from is not known or supported.");
    case PF_HTML:
    case PF_CSS:
    case PF_JAVASCRIPT:
        throw DescribedException(
            "Error on palette import", "Reading this format is not supported.");
    case PF_GIMP:
        importGimp(path, palette);
        break;
    case PF_ADOBE:
        importAco(path, palette);
        break;
    case PF_FRACTINT:
        importFractint(path, palette);
        break;
    case PF_MICROSOFT:
        importRiff(path, palette);
        break;
    case PF_GIF:
        importGif(path, palette);
        break;
    case PF_HEXTEXT:
        importHexText(path, palette);
        break;
    case PF_HEX:
        importHex(path, palette);
        break;
    }
    return palette;
}

void exportPalette(const Palette<unsigned int>& palette, const std::string& path,
    PaletteFormat format, const OptionsCont& options)
{
    switch (format) {
    case PF_GIMP:
        exportGimp(path, palette);
        return;
    case PF_ADOBE:
        exportAco(path, palette);
        return;
    case PF_FRACTINT:
        exportFractint(path, palette);
        return;
    case PF_MICROSOFT:
        exportRiff(path, palette);
        return;
    case PF_GIF:
        exportGif(path, palette, options);
        return;
    case PF_HTML:
        exportHtml(path, palette);
        return;
    case PF_CSS:
        exportCss(path, palette, options);
        return;
    case PF_JAVASCRIPT:
        exportJavaScript(path, palette, options);
        return;
    case PF_HEXTEXT:
        exportHexText(path, palette);
        return;
    case PF_HEX:
        exportHex(path, palette);
        return;
    // An out-of-range value matches no case and also reaches the throw below, because every
    // handled case returns.
    case PF_UNKNOWN:
        break;
    }
    throw DescribedException(
        "Error on palette export", "The format to export into is not known or supported.");
}

} // namespace PaletteIO
