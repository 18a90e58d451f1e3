#pragma once
// The only entry to the palette file formats: names and extensions of the
// formats, and the two dispatchers that route a read or a write to the
// format's reader or writer (declared beside their formats, e.g.
// GimpPalette.h). Every failure is a DescribedException with a caption and a
// message; option errors of the GIF, CSS and JavaScript writers are the
// std::runtime_error of OptionsCont and pass through unchanged.

#include <string>

#include "utils/palette/Palette.h"
#include "utils/palette/PaletteFormat.h"

class OptionsCont;

namespace PaletteIO {

/// The format of a format name or a file extension (without its dot),
/// compared without regard to case; PF_UNKNOWN when none matches.
PaletteFormat getFormatFromName(const std::string& name);

/// The extension written for a format, without a dot ("" for PF_UNKNOWN).
/// Throws DescribedException for a value outside 0 to 10.
std::string getExtension(PaletteFormat format);

/// Reads a palette file. The palette's file hints (and its name) are set from
/// the path first; a name the file carries replaces that name.
Palette<unsigned int> importPalette(const std::string& path, PaletteFormat format);

/// Writes the palette in the given format, replacing the file. Only the GIF,
/// CSS and JavaScript writers read the options.
void exportPalette(const Palette<unsigned int>& palette, const std::string& path,
    PaletteFormat format, const OptionsCont& options);

} // namespace PaletteIO
