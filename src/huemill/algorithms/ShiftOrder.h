#pragma once
// Rotating the order of a palette's entries.

#include "utils/palette/Palette.h"

/// A copy of the source, hints included, whose entry k is source entry
/// k + offset reduced into the palette: offset 1 moves the first entry to the
/// end, -1 the last to the front, and +-size gives the source order. The
/// dialog's range is -size..size; any offset works.
Palette<unsigned int> shiftOrder(const Palette<unsigned int>& source, int offset);
