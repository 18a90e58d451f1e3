#pragma once
// The palette as one JavaScript array. Written only.

#include <string>

#include "utils/palette/Palette.h"

class OptionsCont;

namespace PaletteIO {

/// Writes "var <name>=[...];" with the option "js.name" expanded with %n and
/// %f; "js.type" chooses "hex" ("#rrggbb" strings) or "triplet" ([r,g,b]
/// arrays) and is needed only when the palette has colours. The options are
/// read and checked before the file is created, so an option error leaves an
/// existing file untouched.
void exportJavaScript(
    const std::string& path, const Palette<unsigned int>& palette, const OptionsCont& options);

} // namespace PaletteIO
