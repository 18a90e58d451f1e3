#pragma once
// The palette as an HTML table: a title row, one row of 1-pixel colour cells
// and optional rows for the file name and the comment. Written only.

#include <string>

#include "utils/palette/Palette.h"

namespace PaletteIO {

/// Writes the table. Name, file name and comment are HTML-escaped, so they
/// show as written and cannot break the markup.
void exportHtml(const std::string& path, const Palette<unsigned int>& palette);

} // namespace PaletteIO
