#pragma once
// Component offsets in a colour model: every changed entry is converted to the
// model, each component is moved by its offset and clamped or wrapped into
// [0, 1] on the scale the model delivers, and the entry is converted back.

#include <array>
#include <set>

#include "utils/palette/Palette.h"

/// A new palette without hints, one entry per source entry.
/// model: a ColorModel 0..11 (any other number works as RGB).
/// offsets: hundredths of the unit interval (the dialog's range -100..100),
/// one per component in the model's order; the fourth counts in every model
/// (in RGB it moves the alpha component, which the back conversion ignores).
/// wrap: subtract 1 while above 1, then add 1 while below 0 (exactly 1
/// stays 1); otherwise clamp to 0..1. Changed entries come back opaque.
/// selection: the indices to change; an empty set changes every entry, and
/// the others are copied unchanged, alpha included.
Palette<unsigned int> componentManipulation(const Palette<unsigned int>& source, int model,
    const std::array<int, 4>& offsets, bool wrap, const std::set<int>& selection);
