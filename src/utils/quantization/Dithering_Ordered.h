#pragma once
#include "Dithering.h"

#include <cstddef>
#include <cstdint>

// A Bayer threshold, from a 2x2, 3x3, 4x4 or 8x8 matrix scaled by the palette
// size, is added to each channel before the lookup. A type outside 9 to 12
// adds nothing.
class Dithering_Ordered : public Dithering {
public:
    Dithering_Ordered(OctreePaletteLookup* lookup, int type, std::size_t paletteSize);
    ~Dithering_Ordered() override;
    HMImage* apply(const HMImage& image, const Palette<unsigned int>& palette, int format) override;

    int type() const { return type_; }
    const float* thresholds() const { return thresholds_; }
    std::int64_t matrixWidth() const { return width_; }
    std::int64_t matrixHeight() const { return height_; }

private:
    int type_;
    float* thresholds_ = nullptr;
    std::int64_t width_ = 1, height_ = 1;
};
