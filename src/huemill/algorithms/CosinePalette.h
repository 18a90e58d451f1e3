#pragma once
// Palettes from one cosine curve per channel: channel(t) = a + b cos(2 pi (c t + d)),
// scaled to 16 bits and held to 0..65535.

#include <array>

#include "utils/palette/Palette.h"

/// The four coefficients of one channel's curve (the dialog's range: -2..2).
struct CosineChannel {
    double a = 0, b = 0, c = 0, d = 0;
};

struct CosinePaletteParams {
    /// Red, green and blue.
    std::array<CosineChannel, 3> channels;
    /// Number of entries (the dialog's range: 1 to the maximum palette size);
    /// 0 or less gives an empty palette.
    int size = 256;
    /// true: t = i / size, the palette spans one period whatever its size;
    /// false: t = i / 256, so a larger palette runs further along the curve.
    bool keepAspect = false;
};

/// Entry i at t (see keepAspect), alpha 65535, no hints.
Palette<unsigned int> cosinePalette(const CosinePaletteParams& params);
