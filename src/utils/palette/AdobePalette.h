#pragma once
// Adobe swatches (.aco): big-endian 16-bit words; a version, a colour count
// and one five-word record (colour space, four components) per colour.
// Version 2 records carry a name after each colour.

#include <string>

#include "utils/palette/Palette.h"

namespace PaletteIO {

/// Appends the colours of the file's first section at full 16-bit precision
/// with alpha 65535; names are skipped. Only RGB records are accepted.
/// Failures: DescribedException "Error on parsing Photoshop palette".
void importAco(const std::string& path, Palette<unsigned int>& palette);

/// Writes a version 1 swatch file (alpha is not stored). A palette of more
/// than 65535 colours does not fit the count and is refused before the file
/// is created.
void exportAco(const std::string& path, const Palette<unsigned int>& palette);

} // namespace PaletteIO
