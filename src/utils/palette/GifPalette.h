#pragma once
// The palette as a GIF image of colour cells, written and read through libgd.

#include <string>

#include "utils/palette/Palette.h"

class OptionsCont;

namespace PaletteIO {

/// Paints one cell per colour, row by row, into a palette image of
/// columns x cell-width by rows x cell-height pixels and writes it as GIF.
/// Options: "columns" (optional; default the number of colours, at most
/// 256), "cell-width", "cell-height". All are read and the grid is checked
/// before the file is created. Failures: DescribedException "Error on writing
/// GIF image" (no colours, bad grid, more than 256 colours, file errors).
void exportGif(
    const std::string& path, const Palette<unsigned int>& palette, const OptionsCont& options);

/// Appends the GIF's colour table as libgd reports it (libgd leaves out
/// trailing entries that no pixel of the first image uses), with alpha 65535.
/// Failures: DescribedException "Error on parsing GIF image".
void importGif(const std::string& path, Palette<unsigned int>& palette);

} // namespace PaletteIO
