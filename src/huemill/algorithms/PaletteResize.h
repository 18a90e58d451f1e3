#pragma once
// Changing the number of entries of a palette: growing by one of nine
// extension methods, shrinking by one of six reduction methods.

#include <vector>

#include "utils/palette/Palette.h"

enum PaletteExtension {
    EXTEND_INTERPOLATE = 0, // "Stretch by interpolation"
    EXTEND_DUPLICATE = 1, // "Stretch by duplication"
    EXTEND_STRETCH_BACKGROUND = 2, // "Stretch with background"
    EXTEND_APPEND_LAST = 3, // "Append last"
    EXTEND_PREPEND_FIRST = 4, // "Prepend first"
    EXTEND_CENTER_FIRST_LAST = 5, // "Center with first/last"
    EXTEND_APPEND_BACKGROUND = 6, // "Append background"
    EXTEND_PREPEND_BACKGROUND = 7, // "Prepend background"
    EXTEND_CENTER_BACKGROUND = 8, // "Center with background"
};

enum PaletteReduction {
    REDUCE_NEAREST = 0, // "Nearest"
    REDUCE_AVERAGE = 1, // "Average"
    REDUCE_PRUNE_BACK = 2, // "Prune back"
    REDUCE_PRUNE_FRONT = 3, // "Prune front"
    REDUCE_PRUNE_SIDES = 4, // "Prune sides"
    REDUCE_PRUNE_CENTER = 5, // "Prune center"
};

/// The n positions in a source of `count` entries that the stretching and
/// sampling methods read: p(i) = (i * (count - 1)) / (n - 1) in double, so
/// p(0) = 0 and p(n - 1) = count - 1. For n = 1 the one position is 0.
std::vector<double> samplePositions(int count, int n);

/// The source brought to `size` entries (the dialog's range: 1 to the maximum
/// palette size; below 0 counts as 0). A larger size applies the extension
/// method, a smaller one the reduction method, an equal one copies the source.
/// Only "Append last", "Append background" and an unchanged size keep the
/// source's hints. A method outside its list gives an empty palette. An empty
/// source grows to `size` entries of the background colour by every method.
/// "Average" works in 8-bit steps and gives opaque entries.
Palette<unsigned int> resizePalette(const Palette<unsigned int>& source, int size,
    int extensionMethod, int reductionMethod, const RGBAColor<unsigned int>& background);
