#pragma once
#include "utils/quantization/Dithering.h"

#include <vector>

// The error of each pixel (its colour plus what it received, held to 0..255,
// minus the chosen entry's colour) is spread over its neighbours to the right
// and below by one of eight kernels; what a pixel receives is held to
// -255..255. The shares are rounded alike for an error and its negative, and
// add up to exactly the part of the error the kernel spreads (all of it,
// Atkinson's 6/8 rounded to nearest). A type outside 1 to 8 spreads nothing.
class Dithering_ErrorDiffusion : public Dithering {
public:
    Dithering_ErrorDiffusion(OctreePaletteLookup* lookup, int type);
    HMImage* apply(const HMImage& image, const Palette<unsigned int>& palette, int format) override;

    int type() const { return type_; }
    const int* weights() const { return weights_.data(); }
    int kernelWidth() const { return width_; }
    int kernelHeight() const { return height_; }
    int divisor() const { return divisor_; }
    bool shifts() const { return shift_; }
    int originColumn() const { return origin_; }

private:
    int type_;
    std::vector<int> weights_; // kernel rows, top first
    int width_ = 1, height_ = 1;
    int divisor_ = 1; // the shift count when shift_ is set
    bool shift_ = false;
    int origin_ = 0;
};
