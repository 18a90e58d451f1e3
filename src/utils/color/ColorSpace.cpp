/*
 * Converts between ColorSpace::Rgb, whose formulas read 0..255 channels, and the other model value
 * types. Each type's fromRgb and toRgb handle one direction, and copyInto hands a value to another
 * IColorSpace, directly when the types match and otherwise through Rgb. XYZ is the hub for Lab,
 * LCH, Luv, HunterLab and Yxy through rgbToXyz and xyzToRgb; HSV and HSB share one pair of
 * helpers, and LCH reuses Lab's. Hues are in degrees, HSL's saturation and lightness run 0..100,
 * and no toRgb clamps its result.
 */
#include "utils/color/ColorSpace.h"

#include <algorithm>
#include <cmath>

namespace ColorSpace {

// White in the XYZ scale of rgbToXyz, where Rgb (255, 255, 255) gives a y of about 100.
const Xyz referenceWhite(95.047, 100.0, 108.883);

namespace {

constexpr double pi = 3.141592653589793;

// Lab's white point, written out as constants (only Luv reads referenceWhite).
constexpr double labWhiteX = 95.047;
constexpr double labWhiteY = 100.0;
constexpr double labWhiteZ = 108.883;

// Copies into a value of the same type; a value of another type gets the
// colour through Rgb, so a mismatched call still converts correctly.
template <typename T> void copyComponents(const T& self, IColorSpace& other)
{
    // A matching dynamic type receives a plain copy, skipping the Rgb round trip.
    if (T* same = dynamic_cast<T*>(&other)) {
        *same = self;
    } else {
        Rgb rgb;
        self.toRgb(rgb);
        other.fromRgb(rgb);
    }
}

// The hue of the HSV, HSB and HSL formulas, in degrees [0, 360); r, g, b are
// the components divided by 255, max and d their maximum and spread.
double hueDegrees(double r, double g, double b, double max, double d)
{
    // A grey (no spread) has no defined hue and gets 0, which also keeps the divisions below away
    // from zero.
    if (d == 0.0)
        return 0.0;
    double h;
    if (r == max)
        h = (g - b) / d;
    else if (g == max)
        h = (b - r) / d + 2.0;
    else
        h = (r - g) / d + 4.0;
    // Adding 360 before fmod folds the red branch's negative values: (g - b) / d = -0.5 gives -30,
    // then 330.
    return std::fmod(h * 60.0 + 360.0, 360.0);
}

// Hue, saturation, value from Rgb (HSV and HSB share it).
void rgbToHsv(const Rgb& rgb, double& h, double& s, double& v)
{
    const double r = rgb.r / 255.0, g = rgb.g / 255.0, b = rgb.b / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double d = max - min;
    v = max;
    s = max > 0.001 ? d / max : 0.0;
    h = hueDegrees(r, g, b, max, d);
}

void hsvToRgb(double h, double s, double v, Rgb& rgb)
{
    // Example: h = 90, s = 1, v = 1 gives hh = 1.5, c = 1, m = 0 and x = 0.5; sector 1 then yields
    // (127.5, 255, 0).
    const double hh = h / 60.0;
    const double c = v * s;
    const double m = v - c;
    const double x = c * (1.0 - std::fabs(std::fmod(hh, 2.0) - 1.0)) + m;
    // Compared as doubles: a hue that is huge or not a number takes the last
    // branch instead of an undefined integer conversion.
    const double sector = std::floor(hh);
    double r, g, b;
    if (sector == 0.0) {
        r = v;
        g = x;
        b = m;
    } else if (sector == 1.0) {
        r = x;
        g = v;
        b = m;
    } else if (sector == 2.0) {
        r = m;
        g = v;
        b = x;
    } else if (sector == 3.0) {
        r = m;
        g = x;
        b = v;
    } else if (sector == 4.0) {
        r = x;
        g = m;
        b = v;
    } else {
        // Sector 5 and anything past it land here: h = 360 gives sector 6, where x equals m, so
        // the result is pure red, like h = 0.
        r = v;
        g = m;
        b = x;
    }
    rgb = Rgb(r * 255.0, g * 255.0, b * 255.0);
}

// Lab from Rgb, with the white point as constants.
void rgbToLab(const Rgb& rgb, double& l, double& a, double& b)
{
    const Xyz xyz = rgbToXyz(rgb);
    // Below the threshold the cube root is replaced by a straight line, which meets it at the
    // threshold and stays finite near zero.
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    const double fx = f(xyz.x / labWhiteX);
    const double fy = f(xyz.y / labWhiteY);
    const double fz = f(xyz.z / labWhiteZ);
    // White, whose ratios are all about 1, gives l of about 100 and a = b of about 0.
    l = 116.0 * fy - 16.0;
    a = 500.0 * (fx - fy);
    b = 200.0 * (fy - fz);
}

void labToRgb(double l, double a, double b, Rgb& rgb)
{
    const double fy = (l + 16.0) / 116.0;
    const double fx = a / 500.0 + fy;
    const double fz = fy - b / 200.0;
    auto g = [](double t) {
        const double t3 = t * t * t;
        return t3 > 0.008856 ? t3 : (t - 16.0 / 116.0) / 7.787;
    };
    rgb = xyzToRgb(Xyz(g(fx) * labWhiteX, g(fy) * labWhiteY, g(fz) * labWhiteZ));
}

} // namespace

// XYZ --------------------------------------------------------------------

Xyz rgbToXyz(const Rgb& rgb)
{
    auto linear = [](double c) {
        // Undoes the transfer curve on each 0..1 channel, then scales by 100 so that white's y is
        // about 100.
        c = c > 0.04045 ? std::pow((c + 0.055) / 1.055, 2.4) : c / 12.92;
        return c * 100.0;
    };
    const double r = linear(rgb.r / 255.0);
    const double g = linear(rgb.g / 255.0);
    const double b = linear(rgb.b / 255.0);
    return Xyz(0.4124564 * r + 0.3575761 * g + 0.1804375 * b,
        0.2126729 * r + 0.7151522 * g + 0.072175 * b, 0.0193339 * r + 0.119192 * g + 0.9503041 * b);
}

Rgb xyzToRgb(const Xyz& xyz)
{
    const double x = xyz.x / 100.0, y = xyz.y / 100.0, z = xyz.z / 100.0;
    auto companded = [](double c) {
        // The exponent is 1 / 2.4, the inverse of rgbToXyz's; negatives take the linear branch, so
        // pow never sees one.
        c = c > 0.0031308 ? 1.055 * std::pow(c, 0.4166666666666667) - 0.055 : 12.92 * c;
        return c * 255.0;
    };
    // Out-of-gamut values stay below 0 or above 255 here; ColorModel's toChannel clamps them
    // later.
    return Rgb(companded(3.2404542 * x - 1.5371385 * y - 0.4985314 * z),
        companded(-0.969266 * x + 1.8760108 * y + 0.041556 * z),
        companded(0.0556434 * x - 0.2040259 * y + 1.0572252 * z));
}

void Xyz::fromRgb(const Rgb& rgb) { *this = rgbToXyz(rgb); }
void Xyz::toRgb(Rgb& rgb) const { rgb = xyzToRgb(*this); }
void Xyz::copyInto(IColorSpace& other) const { copyComponents(*this, other); }

// Rgb --------------------------------------------------------------------

void Rgb::fromRgb(const Rgb& rgb) { *this = rgb; }
void Rgb::toRgb(Rgb& rgb) const { rgb = *this; }
void Rgb::copyInto(IColorSpace& other) const { copyComponents(*this, other); }

// CMY and CMYK -----------------------------------------------------------

void Cmy::fromRgb(const Rgb& rgb)
{
    c = 1.0 - rgb.r / 255.0;
    m = 1.0 - rgb.g / 255.0;
    y = 1.0 - rgb.b / 255.0;
}

void Cmy::toRgb(Rgb& rgb) const
{
    rgb = Rgb((1.0 - c) * 255.0, (1.0 - m) * 255.0, (1.0 - y) * 255.0);
}

void Cmy::copyInto(IColorSpace& other) const { copyComponents(*this, other); }

void Cmyk::fromRgb(const Rgb& rgb)
{
    const double c0 = 1.0 - rgb.r / 255.0;
    const double m0 = 1.0 - rgb.g / 255.0;
    const double y0 = 1.0 - rgb.b / 255.0;
    k = std::min({1.0, c0, m0, y0});
    // For black, 1 - k is near zero, so the chromatic parts are set to 0 instead of being divided.
    if (std::fabs(k - 1.0) < 0.001) {
        c = m = y = 0.0;
    } else {
        // Example: Rgb (255, 0, 0) gives c0 = 0, m0 = y0 = 1 and k = 0, so c = 0 and m = y = 1.
        c = (c0 - k) / (1.0 - k);
        m = (m0 - k) / (1.0 - k);
        y = (y0 - k) / (1.0 - k);
    }
}

void Cmyk::toRgb(Rgb& rgb) const
{
    // Each channel is 1 minus the ink c * (1 - k) + k, which undoes the division in fromRgb.
    rgb = Rgb((1.0 - (c * (1.0 - k) + k)) * 255.0, (1.0 - (m * (1.0 - k) + k)) * 255.0,
        (1.0 - (y * (1.0 - k) + k)) * 255.0);
}

void Cmyk::copyInto(IColorSpace& other) const { copyComponents(*this, other); }

// HSV, HSB and HSL -------------------------------------------------------

void Hsv::fromRgb(const Rgb& rgb) { rgbToHsv(rgb, h, s, v); }
void Hsv::toRgb(Rgb& rgb) const { hsvToRgb(h, s, v, rgb); }
void Hsv::copyInto(IColorSpace& other) const { copyComponents(*this, other); }

void Hsb::fromRgb(const Rgb& rgb) { rgbToHsv(rgb, h, s, b); }
void Hsb::toRgb(Rgb& rgb) const { hsvToRgb(h, s, b, rgb); }
void Hsb::copyInto(IColorSpace& other) const { copyComponents(*this, other); }

void Hsl::fromRgb(const Rgb& rgb)
{
    const double r = rgb.r / 255.0, g = rgb.g / 255.0, b = rgb.b / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double d = max - min;
    // Example: Rgb (255, 0, 0) gives l = 0.5, d = 1 and s = 1 / (1 - 0) = 1, so (0, 100, 50) after
    // scaling.
    l = (max + min) / 2.0;
    if (d == 0.0) {
        s = 0.0;
        h = 0.0;
    } else {
        // Both branches divide the spread by 2 * min(l, 1 - l), the room l leaves to its nearer
        // end.
        s = l < 0.5 ? d / (max + min) : d / (1.0 - std::fabs(2.0 * l - 1.0));
        s *= 100.0;
        h = hueDegrees(r, g, b, max, d);
    }
    l *= 100.0;
}

double hueToChannel(double p, double q, double t)
{
    // t is wrapped only once into [0, 1], which is enough for offsets of plus or minus one third
    // on a hue in [0, 1).
    if (t < 0.0)
        t += 1.0;
    if (t > 1.0)
        t -= 1.0;
    if (6.0 * t < 1.0)
        return p + (q - p) * 6.0 * t;
    if (2.0 * t < 1.0)
        return q;
    if (3.0 * t < 2.0)
        return p + (q - p) * (2.0 / 3.0 - t) * 6.0;
    return p;
}

void Hsl::toRgb(Rgb& rgb) const
{
    const double hh = h / 360.0, ss = s / 100.0, ll = l / 100.0;
    // s is 0 for a grey, which needs no hue: every channel is l scaled to 0..255.
    if (s == 0.0) {
        rgb = Rgb(ll * 255.0, ll * 255.0, ll * 255.0);
        return;
    }
    // q is the top channel level and p the bottom; for l = 50 and s = 100, q = 1 and p = 0.
    const double q = ll < 0.5 ? ll * (1.0 + ss) : ll + ss - ll * ss;
    const double p = 2.0 * ll - q;
    rgb = Rgb(hueToChannel(p, q, hh + 1.0 / 3.0) * 255.0, hueToChannel(p, q, hh) * 255.0,
        hueToChannel(p, q, hh - 1.0 / 3.0) * 255.0);
}

void Hsl::copyInto(IColorSpace& other) const { copyComponents(*this, other); }

// Lab and LCH ------------------------------------------------------------

void Lab::fromRgb(const Rgb& rgb) { rgbToLab(rgb, l, a, b); }
void Lab::toRgb(Rgb& rgb) const { labToRgb(l, a, b, rgb); }
void Lab::copyInto(IColorSpace& other) const { copyComponents(*this, other); }

void Lch::fromRgb(const Rgb& rgb)
{
    double a, b;
    rgbToLab(rgb, l, a, b);
    // Chroma is the length of (a, b) and the hue its angle, turned into degrees in [0, 360).
    c = std::sqrt(a * a + b * b);
    h = std::atan2(b, a) * 180.0 / pi;
    if (h < 0.0)
        h += 360.0;
    if (h >= 360.0) // a tiny negative angle plus 360 rounds to 360
        h -= 360.0;
}

void Lch::toRgb(Rgb& rgb) const
{
    labToRgb(l, c * std::cos(h * pi / 180.0), c * std::sin(h * pi / 180.0), rgb);
}

void Lch::copyInto(IColorSpace& other) const { copyComponents(*this, other); }

// Luv --------------------------------------------------------------------

void Luv::fromRgb(const Rgb& rgb)
{
    const Xyz xyz = rgbToXyz(rgb);
    const Xyz& w = referenceWhite;
    const double d = w.x + 15.0 * w.y + 3.0 * w.z;
    const double yr = xyz.y / w.y;
    // The two branches of l meet at the threshold; l is 0 for black and about 100 for white.
    l = yr > 0.008856451679035631 ? 116.0 * std::cbrt(yr) - 16.0 : 903.2962962962963 * yr;
    const double n = xyz.x + 15.0 * xyz.y + 3.0 * xyz.z;
    double up = 0.0, vp = 0.0;
    // Black (n near zero) gets up = vp = 0 rather than a division by zero.
    if (n > 0.001) {
        up = xyz.x / n;
        vp = xyz.y / n;
    }
    u = 52.0 * l * (up - w.x / d);
    v = 117.0 * l * (vp - w.y / d);
}

void Luv::toRgb(Rgb& rgb) const
{
    const Xyz& w = referenceWhite;
    const double d = w.x + 15.0 * w.y + 3.0 * w.z;
    const double t = (l + 16.0) / 116.0;
    // l = 8 is where fromRgb's two branches meet, so the same split holds in this direction.
    const double yy = l > 8.0 ? t * t * t : l / 903.2962962962963;
    const double u0 = 4.0 * w.x / d;
    const double v0 = 9.0 * w.y / d;
    // Black (l = 0) divides zero by zero here; the non-number becomes
    // channel 0 at the end.
    const double a = (52.0 * l / (u + 13.0 * l * u0) - 1.0) / 3.0;
    const double b = -5.0 * yy;
    const double c = -1.0 / 3.0;
    const double e = yy * (39.0 * l / (v + 13.0 * l * v0) - 5.0);
    const double xx = (e - b) / (a - c);
    const double zz = xx * a + b;
    rgb = xyzToRgb(Xyz(100.0 * xx, 100.0 * yy, 100.0 * zz));
}

void Luv::copyInto(IColorSpace& other) const { copyComponents(*this, other); }

// HunterLab --------------------------------------------------------------

void HunterLab::fromRgb(const Rgb& rgb)
{
    const Xyz xyz = rgbToXyz(rgb);
    const double sy = std::sqrt(xyz.y);
    l = 10.0 * sy;
    // Black would divide by sy = 0, so its a and b are set to 0.
    if (xyz.y == 0.0) {
        a = 0.0;
        b = 0.0;
    } else {
        a = 17.5 * (1.02 * xyz.x - xyz.y) / sy;
        b = 7.0 * (xyz.y - 0.847 * xyz.z) / sy;
    }
}

void HunterLab::toRgb(Rgb& rgb) const
{
    // Inverts l = 10 * sqrt(y): l = 100 gives y = 100.
    const double y = l * l / 100.0;
    // Solves a = 17.5 * (1.02 x - y) / sqrt(y) for x, with sqrt(y) = l / 10; z below is solved
    // from b the same way.
    const double x = (a / 17.5 * (l / 10.0) + y) / 1.02;
    const double z = (b / 7.0 * (l / 10.0) - y) / -0.847;
    rgb = xyzToRgb(Xyz(x, y, z));
}

void HunterLab::copyInto(IColorSpace& other) const { copyComponents(*this, other); }

// Yxy --------------------------------------------------------------------

void Yxy::fromRgb(const Rgb& rgb)
{
    const Xyz xyz = rgbToXyz(rgb);
    // Black sums to 0 and gets chromaticities of 0 instead of a division by zero.
    const double s = xyz.x + xyz.y + xyz.z;
    y1 = xyz.y;
    if (s == 0.0) {
        x = 0.0;
        y2 = 0.0;
    } else {
        x = xyz.x / s;
        y2 = xyz.y / s;
    }
}

// Rebuilds X = x * Y / y and Z = (1 - x - y) * Y / y, with y1 as Y and y2 as y.
void Yxy::toRgb(Rgb& rgb) const
{
    // y2 = 0 (black) divides by zero; the non-number becomes channel 0.
    rgb = xyzToRgb(Xyz(x * (y1 / y2), y1, (1.0 - x - y2) * (y1 / y2)));
}

void Yxy::copyInto(IColorSpace& other) const { copyComponents(*this, other); }

} // namespace ColorSpace
