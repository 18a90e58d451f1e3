#pragma once
// Pieces of the palette format tests that only they need: option containers
// as the converter registers them and the library's file error message. The
// shared helpers (temporary folder, files, palettes, exception checks) come
// from tests/support.

#include <string>

#include "support/ExceptionChecks.h"
#include "support/Files.h"
#include "support/PaletteBuilders.h"
#include "support/TempDir.h"
#include "utils/options/OptionsCont.h"
#include "utils/palette/Palette.h"
#include "utils/palette/PaletteIO.h"

namespace palette_test {

// Options as the converter registers them, without values.
inline void registerRenderOptions(OptionsCont& options)
{
    options.addOption("columns", new Option_Integer());
    options.addOption("cell-width", new Option_Integer());
    options.addOption("cell-height", new Option_Integer());
    options.addOption("css.name", new Option_String());
    options.addOption("css.attribute", new Option_String());
    options.addOption("js.name", new Option_String());
    options.addOption("js.type", new Option_String());
}

// The text of a file error: the message, then the path on a line of its own.
inline std::string fileMessage(const std::string& text, const std::string& path)
{
    return text + "\n'" + path + "'.";
}

// The captions of the readers' errors.
const std::string ADOBE_CAPTION = "Error on parsing Photoshop palette";
const std::string FRACTINT_CAPTION = "Error on parsing Fractint palette";
const std::string GIMP_CAPTION = "Error on parsing GIMP palette";
const std::string HEX_CAPTION = "Error on parsing HexText palette";
const std::string RIFF_CAPTION = "Error on parsing Microsoft palette";

} // namespace palette_test
