#pragma once
// The Persian raster: a palette of a chosen size walked through the source in
// fins, runs of entries taken at a fixed step, each run starting a fixed step
// after the previous one.

#include "utils/palette/Palette.h"

/// The index reduced into 0 .. count - 1 (as if by adding or subtracting
/// count until it fits); 0 when count is not positive.
int wrapIndex(int index, int count);

struct PersianRasterParams {
    /// Fins hold finHeight + 1 entries (the dialog's range 1..255).
    int finHeight = 1;
    /// Step from one fin's start to the next (-255..255).
    int betweenIncrement = 0;
    /// Step inside a fin (-255..255).
    int innerIncrement = 0;
    /// Source index of the first fin's start (-255..255).
    int offset = 0;
    /// Entries of the result (1 to the maximum palette size).
    int size = 256;
};

/// `size` entries in fins: fin m starts at source index offset + m *
/// betweenIncrement and steps by innerIncrement, every index reduced into the
/// source; the last fin may be cut short. No hints. An empty source (or a
/// size below 1) gives an empty palette.
Palette<unsigned int> persianRaster(
    const Palette<unsigned int>& source, const PersianRasterParams& params);
