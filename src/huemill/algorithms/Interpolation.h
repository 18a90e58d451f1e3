#pragma once
// The two palette computations behind "Interpolate selected": the straight
// blend between selected entries, and the ticks the interpolation dialog
// starts from.

#include <set>
#include <utility>
#include <vector>

#include "utils/palette/Palette.h"

// Blends every run of entries between two consecutive selected entries
// linearly from the one to the other; selected entries and entries outside
// the selection's span stay. Indices outside the palette are ignored. Returns
// false, leaving the palette as it was, when fewer than two selected indices
// lie inside it.
bool interpolateSelected(Palette<unsigned int>& palette, std::vector<int> selected);

// The (index, 0xRRGGBB) ticks of the selected entries inside the palette,
// with the first and last entries added where the selection lacks them;
// empty when no selected index lies inside the palette.
std::vector<std::pair<int, int>> interpolationTicks(
    const Palette<unsigned int>& palette, const std::set<int>& selection);
