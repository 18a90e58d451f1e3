/*
 * Converts 16-bit RGBA to and from ColorSpace::Hsb; channels enter divided by 65535 (0..1) and
 * leave multiplied by 65535, while alpha is only scaled.
 */
#include "utils/color/HSBAColor.h"

#include "utils/color/ColorSpace.h"
#include "utils/common/ChannelUtil.h"

HSBAColor<double>::HSBAColor(const RGBAColor<unsigned int>& rgba)
{
    const ColorSpace::Rgb rgb(rgba.r / 65535.0, rgba.g / 65535.0, rgba.b / 65535.0);
    ColorSpace::Hsb hsb;
    // The target is an Hsb rather than an Rgb, so convertTo takes the Rgb path and ends in
    // Hsb::fromRgb.
    rgb.convertTo(hsb);
    h = hsb.h;
    s = hsb.s;
    b = hsb.b;
    a = rgba.a / 65535.0;
}

RGBAColor<unsigned int> HSBAColor<double>::toRGBA() const
{
    ColorSpace::Rgb rgb;
    ColorSpace::Hsb(h, s, b).convertTo(rgb);
    return RGBAColor<unsigned int>(ChannelUtil::fromDouble(rgb.r * 65535.0),
        ChannelUtil::fromDouble(rgb.g * 65535.0), ChannelUtil::fromDouble(rgb.b * 65535.0),
        ChannelUtil::fromDouble(a * 65535.0));
}
