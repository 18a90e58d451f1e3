#pragma once
// Packing palette colours into 24-bit 0xRRGGBB values. The palette type stays
// free of Qt and of these pixel layouts, so the packing lives beside the image.

#include <vector>

#include "utils/common/ChannelUtil.h"
#include "utils/palette/Palette.h"

// 0xRRGGBB of a colour's high bytes, each held to 255.
inline unsigned int packRGB(const RGBAColor<unsigned int>& c)
{
    using ChannelUtil::highByteClamped;
    return (highByteClamped(c.r) << 16) | (highByteClamped(c.g) << 8) | highByteClamped(c.b);
}

// For each palette entry in order: its packRGB value, alpha byte 0.
std::vector<int> toPackedRGB(const Palette<unsigned int>& palette);
