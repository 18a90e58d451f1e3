#pragma once
// The palette an image carries, as a value to compare.

#include "utils/image/HMImage.h"
#include "utils/palette/Palette.h"

namespace hmtest {

inline Palette<unsigned int> imagePalette(const HMImage& image)
{
    Palette<unsigned int> palette;
    image.getPalette(palette);
    return palette;
}

inline Palette<unsigned int> imagePalette(const HMImage* image) { return imagePalette(*image); }

} // namespace hmtest
