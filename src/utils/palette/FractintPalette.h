#pragma once
// Fractint maps (.map): one "r g b" line per colour with 8-bit channels;
// "#" starts a comment, words after the third number are collected into the
// palette's comment.

#include <string>

#include "utils/palette/Palette.h"

namespace PaletteIO {

/// Appends the file's colours (channels v << 8, alpha 65535); the trailing
/// words of the colour lines extend HINT_COMMENT, each word after one blank.
/// Lines with fewer than three numbers are skipped. Failures:
/// DescribedException "Error on parsing Fractint palette".
void importFractint(const std::string& path, Palette<unsigned int>& palette);

/// Writes one line per colour; hints are not written.
void exportFractint(const std::string& path, const Palette<unsigned int>& palette);

} // namespace PaletteIO
