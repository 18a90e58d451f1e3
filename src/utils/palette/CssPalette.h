#pragma once
// The palette as CSS rules, one per colour. Written only.

#include <string>

#include "utils/palette/Palette.h"

class OptionsCont;

namespace PaletteIO {

/// Writes "<selector> { <attribute>: #rrggbb; }" per colour. The selector is
/// the option "css.name" expanded with %n (name), %f (file stem) and %i (the
/// colour's index from 0); "css.attribute" is written as it stands. Both
/// options are read before the file is created, so an option error leaves an
/// existing file untouched.
void exportCss(
    const std::string& path, const Palette<unsigned int>& palette, const OptionsCont& options);

} // namespace PaletteIO
