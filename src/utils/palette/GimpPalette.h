#pragma once
// GIMP palettes (.gpl): a "GIMP Palette" header line, an optional
// "Name:" line, comments and "Columns:" lines, then one "r g b name" line per
// colour with 8-bit channels.

#include <string>

#include "utils/palette/Palette.h"

namespace PaletteIO {

/// Appends the file's colours (channels v << 8, alpha 65535); a "Name:" line
/// sets HINT_NAME. Failures: DescribedException "Error on parsing GIMP palette".
void importGimp(const std::string& path, Palette<unsigned int>& palette);

/// Writes the header, the name (HINT_NAME, else HINT_FILE_EXT, else empty),
/// "#" and one line per colour. Failures: DescribedException "Error on
/// palette export", before the file is created, for a name that holds a line
/// feed or is too long for the reader's line limit.
void exportGimp(const std::string& path, const Palette<unsigned int>& palette);

} // namespace PaletteIO
