// One palette reader over any file: it ends in a palette or in the format's
// own DescribedException. Built once per readable format, chosen by
// HM_FUZZ_FORMAT. Palettes read from GIMP files (the format that carries a
// name) are also written as CSS and JavaScript, whose names must stay inside
// their rule and statement.

#include "FuzzSupport.h"

#include <fstream>
#include <iterator>

#include "utils/common/Exceptions.h"
#include "utils/options/OptionsCont.h"
#include "utils/palette/Palette.h"
#include "utils/palette/PaletteIO.h"

namespace {

// Accepts ASCII letters and digits plus any character listed in extra. A byte above 127 passes
// only if extra holds it.
bool isNameChar(char c, const char* extra)
{
    const unsigned char u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
        return true;
    for (; *extra; ++extra)
        if (c == *extra)
            return true;
    return false;
}

// A file that cannot be opened yields an empty string.
std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The templates include %n and %f, so the palette's name reaches both the CSS selector and the
// JavaScript identifier.
void checkRenderedNames(const Palette<unsigned int>& palette)
{
    OptionsCont options;
    options.addOption("css.name", new Option_String(".pal_%n_%f_%i"));
    options.addOption("css.attribute", new Option_String("color"));
    options.addOption("js.name", new Option_String("%n%f"));
    options.addOption("js.type", new Option_String("hex"));
    // Writing no bytes only fetches the .css scratch path, and the export then overwrites that
    // file.
    const std::string& css = fuzz::writeScratch("", ".css");
    PaletteIO::exportPalette(palette, css, PF_CSS, options);
    const std::string cssText = slurp(css);
    std::size_t line = 0;
    // Every line must hold " { ", and everything from the line start up to it counts as the
    // selector. The search then moves past the next line feed after the brace. Empty output passes
    // without a check.
    while (line < cssText.size()) {
        const std::size_t brace = cssText.find(" { ", line);
        if (brace == std::string::npos)
            fuzz::fail("CSS rule without its body");
        for (std::size_t i = line; i < brace; ++i)
            if (!isNameChar(cssText[i], ".-_"))
                fuzz::fail("CSS selector holds a character outside a name");
        line = cssText.find('\n', brace);
        line = line == std::string::npos ? cssText.size() : line + 1;
    }
    const std::string& js = fuzz::writeScratch("", ".js");
    PaletteIO::exportPalette(palette, js, PF_JAVASCRIPT, options);
    const std::string jsText = slurp(js);
    // The identifier is the text between "var " and "=[", for example "mynamefoo" in "var
    // mynamefoo=[".
    const std::size_t equals = jsText.find("=[");
    if (jsText.compare(0, 4, "var ") != 0 || equals == std::string::npos)
        fuzz::fail("JavaScript without its declaration");
    for (std::size_t i = 4; i < equals; ++i)
        if (!isNameChar(jsText[i], "_$"))
            fuzz::fail("JavaScript name holds a character outside a name");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::silenceStandardError();
    // HM_FUZZ_FORMAT is supplied when the target is built, one build per format.
    const PaletteFormat format = HM_FUZZ_FORMAT;
    // The extension comes from the format, so the reader sees the suffix it expects. The temporary
    // from c_str lives until writeScratch returns.
    const std::string& path = fuzz::writeScratch(
        fuzz::fileBytes(data, size), ("." + PaletteIO::getExtension(format)).c_str());
    try {
        const Palette<unsigned int> palette = PaletteIO::importPalette(path, format);
        if (format == PF_GIF && palette.colors.size() > 256)
            fuzz::fail("a GIF colour table of more than 256 entries");
        if (format == PF_GIMP)
            checkRenderedNames(palette);
    } catch (const DescribedException&) { }
    return 0;
}
