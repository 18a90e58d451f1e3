#pragma once
// Sorting a palette by a weighted key over the components of a colour model,
// with the map from old to new positions that renumbers an image's pixels.

#include <array>
#include <vector>

#include "utils/palette/Palette.h"

struct SortedPalette {
    /// The source entries in sorted order, all four channels, no hints.
    Palette<unsigned int> palette;
    /// indexMap[i]: the position source entry i takes in the sorted palette;
    /// a permutation of 0..n-1.
    std::vector<int> indexMap;
};

/// Sorts by the key (w1 c1 / 65535 + ... + w4 c4 / 65535) / (w1 + ... + w4),
/// ascending (descending with invert), with the components of
/// paletteToColorModel in the model (0..11; any other number works as RGB,
/// whose fourth component is alpha) and w_k = weights[k] / 100 (the dialog's
/// range 0..100 each; the fourth counts in every model). Entries with equal
/// keys keep their source order. With all weights 0 there is no key: the
/// result is the source order, reversed with invert.
SortedPalette sortColors(
    const Palette<unsigned int>& source, int model, const std::array<int, 4>& weights, bool invert);
