/*
 * Implements the HSV conversions, blending and HSV shifting of the 16-bit colour. The HSV
 * conversions work on channels scaled to 0..1. shiftHsv and colorizeHsv convert to HSVA, set the
 * hue through wrapHue, then share shifted to clamp and rebuild.
 */
#include "utils/color/RGBAColor.h"

#include <cmath>

#include "utils/common/ChannelUtil.h"

namespace {

double wrapHue(double hue)
{
    // Equivalent to adding or subtracting 360 until the hue lies in [0, 360),
    // without looping on huge shifts; a hue that is not a number becomes 0.
    if (!std::isfinite(hue))
        return 0.0;
    if (hue >= 0.0 && hue < 360.0)
        return hue;
    // fmod keeps the hue's sign: -30 stays -30 here and becomes 330 below, and 725 gives 5.
    double h = std::fmod(hue, 360.0);
    if (h < 0.0)
        h += 360.0;
    if (h >= 360.0) // a tiny negative value plus 360 can round up to 360
        h = 0.0;
    return h;
}

double clampUnit(double x)
{
    // Not greater than 0 gives 0 (a non-number too), not less than 1 gives 1.
    if (!(x > 0.0))
        return 0.0;
    if (!(x < 1.0))
        return 1.0;
    return x;
}

// The HSV arrives by value, so the caller's copy is untouched; forcing alpha to 1 drops the
// input's alpha.
RGBAColor<unsigned int> shifted(HSVAColor<double> hsv, double saturationShift, double valueShift)
{
    hsv.s = clampUnit(hsv.s + saturationShift);
    hsv.v = clampUnit(hsv.v + valueShift);
    hsv.a = 1.0;
    return RGBAColor<unsigned int>(hsv);
}

} // namespace

RGBAColor<unsigned int>::RGBAColor(const HSVAColor<double>& hsv)
{
    // Only a hue outside [0, 360), 360 itself included, pays for wrapHue, which turns 360 into 0.
    const double hue = (hsv.h >= 0.0 && hsv.h < 360.0) ? hsv.h : wrapHue(hsv.h);
    const double x = hue / 60.0;
    int sector = static_cast<int>(x) % 6; // x lies in [0, 6): no overflow
    // f is the position inside the 60-degree sector: hue 90 gives x 1.5, sector 1, f 0.5.
    const double f = x - sector;
    const double v = hsv.v, s = hsv.s;
    // With v 1, s 1 and f 0.5, p is 0 and q and t are both 0.5, so sector 1 yields R 0.5, G 1, B
    // 0.
    const double p = v * (1.0 - s);
    const double q = v * (1.0 - s * f);
    const double t = v * (1.0 - s * (1.0 - f));
    double R, G, B;
    switch (sector) {
    case 0:
        R = v;
        G = t;
        B = p;
        break;
    case 1:
        R = q;
        G = v;
        B = p;
        break;
    case 2:
        R = p;
        G = v;
        B = t;
        break;
    case 3:
        R = p;
        G = q;
        B = v;
        break;
    case 4:
        R = t;
        G = p;
        B = v;
        break;
    default:
        R = v;
        G = p;
        B = q;
        break;
    }
    r = ChannelUtil::fromDouble(R * 65535.0);
    g = ChannelUtil::fromDouble(G * 65535.0);
    b = ChannelUtil::fromDouble(B * 65535.0);
    a = ChannelUtil::fromDouble(hsv.a * 65535.0);
}

HSVAColor<double>::HSVAColor(const RGBAColor<unsigned int>& c)
{
    const double R = c.r / 65535.0, G = c.g / 65535.0, B = c.b / 65535.0;
    double mx = R, mn = R;
    if (G > mx)
        mx = G;
    if (B > mx)
        mx = B;
    if (G < mn)
        mn = G;
    if (B < mn)
        mn = B;
    v = mx;
    const double d = mx - mn;
    // Black (max 0) and greys (max equal to min) get hue and saturation 0, which also keeps the
    // divisions by mx and d away from zero.
    if (mx == 0.0 || d == 0.0) {
        h = 0.0;
        s = 0.0;
    } else {
        s = d / mx;
        // Ties go to R, then G; (1, 0, 0.5) gives 60 × -0.5 = -30, raised to 330 below.
        if (mx == R)
            h = 60.0 * (G - B) / d;
        else if (mx == G)
            h = 60.0 * (B - R) / d + 120.0;
        else
            h = 60.0 * (R - G) / d + 240.0;
        if (h < 0.0)
            h += 360.0;
    }
    a = c.a / 65535.0;
}

// The masking rule makes a channel of 65536 wrap to 0 instead of saturating at 255.
RGBAColor<unsigned char> RGBAColor<unsigned int>::toRGBA8() const
{
    using ChannelUtil::highByteMasked;
    return RGBAColor<unsigned char>(static_cast<unsigned char>(highByteMasked(r)),
        static_cast<unsigned char>(highByteMasked(g)),
        static_cast<unsigned char>(highByteMasked(b)),
        static_cast<unsigned char>(highByteMasked(a)));
}

RGBAColor<double> RGBAColor<unsigned int>::toRGBAd() const
{
    return RGBAColor<double>(r / 65535.0, g / 65535.0, b / 65535.0, a / 65535.0);
}

HSVAColor<double> RGBAColor<unsigned int>::toHSVA() const { return HSVAColor<double>(*this); }

// x 0.25 from 0 to 65535 gives 16383.75, truncated to 16383; x outside 0..1 extrapolates
// unclamped.
RGBAColor<unsigned int> RGBAColor<unsigned int>::interpolate(
    const RGBAColor& p, const RGBAColor& q, double x)
{
    auto mix = [x](unsigned int u, unsigned int w) {
        return ChannelUtil::fromDouble(u * (1.0 - x) + w * x);
    };
    return RGBAColor(mix(p.r, q.r), mix(p.g, q.g), mix(p.b, q.b), mix(p.a, q.a));
}

RGBAColor<unsigned int> RGBAColor<unsigned int>::interpolate3(
    const RGBAColor& first, const RGBAColor& middle, const RGBAColor& last, double x)
{
    // x -0.25 becomes 0.75, three quarters of the way from first to middle.
    if (x < 0.0)
        return interpolate(first, middle, x + 1.0);
    if (x > 0.0)
        return interpolate(middle, last, x);
    return middle;
}

RGBAColor<unsigned int> RGBAColor<unsigned int>::shiftHsv(
    const RGBAColor& color, double hueShift, double saturationShift, double valueShift)
{
    HSVAColor<double> hsv(color);
    // Adding before wrapping lets any shift work: 350 plus 20 gives 10.
    hsv.h = wrapHue(hsv.h + hueShift);
    return shifted(hsv, saturationShift, valueShift);
}

RGBAColor<unsigned int> RGBAColor<unsigned int>::colorizeHsv(
    const RGBAColor& color, double hue, double saturationShift, double valueShift)
{
    HSVAColor<double> hsv(color);
    hsv.h = wrapHue(hue);
    return shifted(hsv, saturationShift, valueShift);
}
