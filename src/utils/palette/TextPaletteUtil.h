#ifndef HM_UTILS_PALETTE_TEXTPALETTEUTIL_H
#define HM_UTILS_PALETTE_TEXTPALETTEUTIL_H

// Helpers shared by the decimal text readers (GIMP and Fractint).

#include <string>

namespace TextPaletteUtil {

/// Clamps the three components to 0..255. When any was outside, writes
/// "Warning: a component is outside the range of 0-255." to standard error
/// once: a file with such a value still loads.
void clampComponents(int& r, int& g, int& b);

} // namespace TextPaletteUtil

#endif
