#pragma once
// Hue, saturation and value shifts of every entry in the HSV model.

#include <set>

#include "utils/palette/Palette.h"

/// A copy of the source without hints, one entry per source entry.
/// hue: degrees (the dialog's range -180..180), added to the entry's hue or,
/// with colorize, replacing it (wrapped into [0, 360) either way).
/// saturation and value: hundredths (the dialog's range -100..100), added and
/// clamped to 0..1. Every changed entry comes out opaque. selection: the
/// indices to change; an empty set changes every entry, and the others are
/// copied unchanged.
Palette<unsigned int> hueSaturationValue(const Palette<unsigned int>& source, int hue,
    int saturation, int value, bool colorize, const std::set<int>& selection);
