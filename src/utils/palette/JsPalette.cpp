#include "utils/palette/JsPalette.h"

#include <fstream>

#include "utils/common/Exceptions.h"
#include "utils/common/StrUtil.h"
#include "utils/options/OptionsCont.h"
#include "utils/palette/ColorCode.h"
#include "utils/palette/PaletteFile.h"

namespace PaletteIO {

namespace {

// The variable name comes from a template and from names in palette files and
// file names: anything but letters, digits, "_" and "$" could end the
// statement or the array ("]", "\"", ";"), so every other character of the
// expanded name becomes "_".
std::string jsIdentifier(std::string text)
{
    for (char& c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'
                || u == '$'))
            c = '_';
    }
    return text;
}

} // namespace

void exportJavaScript(
    const std::string& path, const Palette<unsigned int>& palette, const OptionsCont& options)
{
    // Options first, and checked: a bad one must not cost the user an
    // existing file.
    const std::string name
        = jsIdentifier(StrUtil::substitute(options.stringValue("js.name"), palette.templateKeys()));
    bool triplets = false;
    if (!palette.colors.empty()) {
        const std::string type = options.stringValue("js.type");
        if (type == "triplet")
            triplets = true;
        else if (type != "hex")
            throw DescribedException("Error on palette export",
                "'" + type
                    + "' is not an allowed attribute for the 'js.type' option (exception should "
                      "have been checked before).");
    }

    PaletteFile::OutFile out;
    PaletteFile::create(out, path);
    out << "var " << name << "=[";
    bool first = true;
    for (const auto& c : palette.colors) {
        if (!first)
            out << ",";
        first = false;
        if (triplets)
            out << "[" << PaletteFile::highByte(c.r) << "," << PaletteFile::highByte(c.g) << ","
                << PaletteFile::highByte(c.b) << "]";
        else
            out << "\"#" << ColorCode::of(c) << "\"";
    }
    out << "];\n";
    PaletteFile::finish(out, path);
}

} // namespace PaletteIO
