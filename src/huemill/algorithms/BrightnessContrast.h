#pragma once
// Brightness and contrast of the red, green and blue channels, worked in
// 8-bit steps: the result's channels (alpha too) have a zero low byte.

#include <set>

#include "utils/palette/Palette.h"

/// Contrast factor (C + 255) * 259 / ((259 - C) * 255): 1 at 0, 0 at -255,
/// 129.5 at 255.
double contrastFactor(int contrast);

/// A copy of the source without hints, one entry per source entry.
/// brightness and contrast: the dialog's range is -255..255 (contrast must
/// stay below 259). Each changed red, green and blue channel x becomes
/// clamp(trunc(((x >> 8) - 128) * f + 128 + brightness), 0, 255) << 8, and
/// its alpha (a >> 8) << 8. selection: the indices to change; an empty set
/// changes every entry, and the others are copied unchanged.
Palette<unsigned int> brightnessContrast(const Palette<unsigned int>& source, int brightness,
    int contrast, const std::set<int>& selection);
