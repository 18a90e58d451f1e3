#include "utils/palette/CssPalette.h"

#include <fstream>

#include "utils/common/StrUtil.h"
#include "utils/options/OptionsCont.h"
#include "utils/palette/ColorCode.h"
#include "utils/palette/PaletteFile.h"

namespace PaletteIO {

namespace {

// Names come from palette files and file names: in a selector anything but
// letters, digits, "-" and "_" could end the rule or the style sheet (a name
// "</style><script>..."), so every other character becomes "_".
std::string cssIdentifierPart(std::string text)
{
    for (char& c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-'
                || u == '_'))
            c = '_';
    }
    return text;
}

} // namespace

void exportCss(
    const std::string& path, const Palette<unsigned int>& palette, const OptionsCont& options)
{
    // Options first: a missing one must not cost the user an existing file.
    const std::string selector = options.stringValue("css.name");
    const std::string attribute = options.stringValue("css.attribute");

    // Only the texts put in for %n and %f are made safe: the template is the
    // user's own and is written as given.
    std::map<char, std::string> keys = palette.templateKeys();
    keys['n'] = cssIdentifierPart(keys['n']);
    keys['f'] = cssIdentifierPart(keys['f']);
    PaletteFile::OutFile out;
    PaletteFile::create(out, path);
    for (std::size_t i = 0; i < palette.colors.size(); ++i) {
        keys['i'] = std::to_string(i);
        out << StrUtil::substitute(selector, keys) << " { " << attribute << ": #"
            << ColorCode::of(palette.colors[i]) << "; }\n";
    }
    PaletteFile::finish(out, path);
}

} // namespace PaletteIO
