#pragma once
// Hexadecimal text palettes: "hex text" holds one rrggbb colour a line (with
// "#" comments), "hex" holds any number of rrggbb groups on each line.

#include <cstddef>
#include <string>

#include "utils/palette/Palette.h"

namespace PaletteIO {

/// Appends one colour per line (channels v << 8, alpha 65535); every line
/// must hold exactly six hex digits once its comment is dropped and it is
/// trimmed. Failures: DescribedException "Error on parsing HexText palette".
void importHexText(const std::string& path, Palette<unsigned int>& palette);

/// Writes one line of six lower-case hex digits per colour.
void exportHexText(const std::string& path, const Palette<unsigned int>& palette);

/// Appends every six-digit group of every trimmed line; no comments.
/// Failures: DescribedException "Error on parsing HexText palette".
void importHex(const std::string& path, Palette<unsigned int>& palette);

/// The most colours a hex palette holds: their one line must stay within the
/// line reader's limit, or the file could not be read back.
extern const std::size_t MaxHexColors;

/// Writes all colours as rrggbb groups on one line, then a line end.
/// Failures: DescribedException "Error on palette export" for more than
/// MaxHexColors colours, before the file is created.
void exportHex(const std::string& path, const Palette<unsigned int>& palette);

} // namespace PaletteIO
