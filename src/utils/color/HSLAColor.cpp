/*
 * Converts 16-bit RGBA to and from ColorSpace::Hsl, scaling channels and alpha by 65535 on the way
 * in and out.
 */
#include "utils/color/HSLAColor.h"

#include "utils/color/ColorSpace.h"
#include "utils/common/ChannelUtil.h"

HSLAColor<double>::HSLAColor(const RGBAColor<unsigned int>& rgba)
{
    const ColorSpace::Rgb rgb(rgba.r / 65535.0, rgba.g / 65535.0, rgba.b / 65535.0);
    ColorSpace::Hsl hsl;
    rgb.convertTo(hsl);
    h = hsl.h;
    s = hsl.s;
    l = hsl.l;
    a = rgba.a / 65535.0;
}

RGBAColor<unsigned int> HSLAColor<double>::toRGBA() const
{
    ColorSpace::Rgb rgb;
    ColorSpace::Hsl(h, s, l).convertTo(rgb);
    // fromDouble truncates and does not clamp, so a channel outside 0..1 does not saturate at 0 or
    // 65535.
    return RGBAColor<unsigned int>(ChannelUtil::fromDouble(rgb.r * 65535.0),
        ChannelUtil::fromDouble(rgb.g * 65535.0), ChannelUtil::fromDouble(rgb.b * 65535.0),
        ChannelUtil::fromDouble(a * 65535.0));
}
