#pragma once
// Microsoft RIFF palettes (.pal): a "RIFF" file of form "PAL " with one
// "data" chunk holding a LOGPALETTE: version 0x300, a count and four bytes
// (red, green, blue, flags) per entry, numbers little-endian.

#include <string>

#include "utils/palette/Palette.h"

namespace PaletteIO {

/// Appends the file's entries as (r << 8, g << 8, b << 8) with alpha 65535;
/// the fourth byte of an entry holds flags, not alpha. Failures:
/// DescribedException "Error on parsing Microsoft palette"; a file shorter
/// than its count announces fails with "Mismatching length in".
void importRiff(const std::string& path, Palette<unsigned int>& palette);

/// Writes a RIFF palette with flags 0. The reader takes the count as a signed
/// 16-bit number, so a palette of more than 32767 colours is refused before
/// the file is created.
void exportRiff(const std::string& path, const Palette<unsigned int>& palette);

} // namespace PaletteIO
