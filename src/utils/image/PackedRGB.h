#pragma once
// Packing palette colours into 24-bit 0xRRGGBB values. The palette type stays
// free of Qt and of these pixel layouts, so the packing lives beside the image.

#include <vector>

#include "utils/palette/Palette.h"

// The high byte of a 16-bit channel. Channels normally stay within 0..65535;
// a larger one is held to 255 rather than spilling into its neighbour's byte.
inline unsigned int channel8(unsigned int channel)
{
    unsigned int v = channel >> 8;
    return v > 255u ? 255u : v;
}

inline unsigned int packRGB(const RGBAColor<unsigned int>& c)
{
    return (channel8(c.r) << 16) | (channel8(c.g) << 8) | channel8(c.b);
}

// For each palette entry in order: (r>>8)<<16 | (g>>8)<<8 | (b>>8), alpha byte 0.
std::vector<int> toPackedRGB(const Palette<unsigned int>& palette);
