#pragma once
// The palette sources the two image workers share: a palette of the built-in
// database by name, and a palette file. Each replaces the worker's palette;
// a failure is recorded, not thrown, and leaves the 256-entry grey palette.

#include <QString>

#include <vector>

#include "huemill/img_manip/ConversionError.h"
#include "utils/palette/Palette.h"

class PaletteDB;

namespace PaletteSource {

/// The grey palette, then the database palette whose name equals `name`
/// exactly. An empty name is no error; a name not found records NOT_IN_DB.
void fromDB(const PaletteDB* db, const QString& name, Palette<unsigned int>& palette,
    std::vector<ConversionError>& errors);

/// The grey palette, then the file read in the format its last extension
/// names (a name without a dot is its own format name), with the file hints
/// completed from the name. An empty name is no error; any failure of the
/// read records FILE_NOT_LOADED and leaves the grey palette.
void fromFile(
    const QString& fileName, Palette<unsigned int>& palette, std::vector<ConversionError>& errors);

} // namespace PaletteSource
