#include "utils/palette/CssPalette.h"

#include <fstream>

#include "utils/common/StrUtil.h"
#include "utils/options/OptionsCont.h"
#include "utils/palette/ColorCode.h"
#include "utils/palette/PaletteFile.h"

namespace PaletteIO {

void exportCss(
    const std::string& path, const Palette<unsigned int>& palette, const OptionsCont& options)
{
    // Options first: a missing one must not cost the user an existing file.
    const std::string selector = options.stringValue("css.name");
    const std::string attribute = options.stringValue("css.attribute");

    std::map<char, std::string> keys = palette.templateKeys();
    std::ofstream out;
    PaletteFile::create(out, path, false);
    for (std::size_t i = 0; i < palette.colors.size(); ++i) {
        keys['i'] = std::to_string(i);
        out << StrUtil::substitute(selector, keys) << " { " << attribute << ": #"
            << ColorCode::of(palette.colors[i]) << "; }\n";
    }
    PaletteFile::finish(out, path);
}

} // namespace PaletteIO
