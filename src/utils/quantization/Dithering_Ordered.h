#pragma once
#include "utils/quantization/Dithering.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A Bayer threshold, from a 2x2, 3x3, 4x4 or 8x8 matrix centred on zero and
// scaled by the palette size (255 / max(2, sqrt(size)) across the matrix),
// is added to each channel before the lookup. A type outside 9 to 12 adds
// nothing.
class Dithering_Ordered : public Dithering {
public:
    Dithering_Ordered(OctreePaletteLookup* lookup, int type, std::size_t paletteSize);
    HMImage* apply(const HMImage& image, const Palette<unsigned int>& palette, int format) override;

    int type() const { return type_; }
    const float* thresholds() const { return thresholds_.data(); }
    std::int64_t matrixWidth() const { return width_; }
    std::int64_t matrixHeight() const { return height_; }

private:
    int type_;
    std::vector<float> thresholds_; // matrix cells, row by row
    std::int64_t width_ = 1, height_ = 1;
};
