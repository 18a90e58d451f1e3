#pragma once
// Colour value types. RGBAColor<unsigned int> is the colour every part of the
// system passes around: four channels on a 16-bit scale (0..65535), alpha 65535
// opaque. An 8-bit value v enters as v << 8 and leaves as c >> 8, so 8-bit 255
// becomes 65280, not 65535.

#include <cstdint>

template <typename T> class RGBAColor;
template <typename T> class HSVAColor;
struct ComponentVector; // colour models, utils/color/ColorModel.h (hm_color)

template <> class RGBAColor<unsigned char> {
public:
    unsigned char r = 0, g = 0, b = 0, a = 0;

    RGBAColor() = default;
    RGBAColor(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha)
        : r(red), g(green), b(blue), a(alpha)
    { }
    virtual ~RGBAColor() = default;
    RGBAColor(const RGBAColor&) = default;
    RGBAColor& operator=(const RGBAColor&) = default;

    bool operator==(const RGBAColor& o) const
    {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
    bool operator!=(const RGBAColor& o) const { return !(*this == o); }
};

template <> class RGBAColor<double> {
public:
    double r = 0, g = 0, b = 0, a = 0;

    RGBAColor() = default;
    RGBAColor(double red, double green, double blue, double alpha)
        : r(red), g(green), b(blue), a(alpha)
    { }
    virtual ~RGBAColor() = default;
    RGBAColor(const RGBAColor&) = default;
    RGBAColor& operator=(const RGBAColor&) = default;
};

template <> class RGBAColor<unsigned int> {
public:
    unsigned int r = 0, g = 0, b = 0, a = 0;

    RGBAColor() = default;
    RGBAColor(unsigned int red, unsigned int green, unsigned int blue, unsigned int alpha)
        : r(red), g(green), b(blue), a(alpha)
    { }
    /// From HSV; the channels are truncated, not rounded.
    explicit RGBAColor(const HSVAColor<double>& hsv);
    virtual ~RGBAColor() = default;
    RGBAColor(const RGBAColor&) = default;
    RGBAColor& operator=(const RGBAColor&) = default;

    bool operator==(const RGBAColor& o) const
    {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
    bool operator!=(const RGBAColor& o) const { return !(*this == o); }

    /// Each channel's high byte, cut to 8 bits (ChannelUtil::highByteMasked).
    RGBAColor<unsigned char> toRGBA8() const;
    /// Each channel c / 65535.
    RGBAColor<double> toRGBAd() const;
    HSVAColor<double> toHSVA() const;

    /// Per channel: truncation of a*(1-x) + b*x, computed in double.
    static RGBAColor interpolate(const RGBAColor& a, const RGBAColor& b, double x);
    /// x < 0: first..middle at x+1; x > 0: middle..last at x; x == 0: middle.
    static RGBAColor interpolate3(
        const RGBAColor& first, const RGBAColor& middle, const RGBAColor& last, double x);
    /// Shifts hue (degrees, wrapped into [0, 360)), saturation and value
    /// (clamped to 0..1); the result is opaque.
    static RGBAColor shiftHsv(
        const RGBAColor& color, double hueShift, double saturationShift, double valueShift);
    /// As shiftHsv, but the hue is replaced by the given one.
    static RGBAColor colorizeHsv(
        const RGBAColor& color, double hue, double saturationShift, double valueShift);

    /// The colour in a colour model (ColorModel.h; defined in hm_color).
    static ComponentVector toColorModel(const RGBAColor& color, int model);
    /// Back from a colour model; always opaque (defined in hm_color).
    static RGBAColor fromColorModel(const ComponentVector& components, int model);
};

/// The colour of palettes and images: four 16-bit channels.
using Color16 = RGBAColor<unsigned int>;

/// Hue in degrees [0, 360); saturation, value and alpha 0..1.
template <> class HSVAColor<double> {
public:
    double h = 0, s = 0, v = 0, a = 0;

    HSVAColor() = default;
    HSVAColor(double hue, double saturation, double value, double alpha)
        : h(hue), s(saturation), v(value), a(alpha)
    { }
    explicit HSVAColor(const RGBAColor<unsigned int>& rgba);
    virtual ~HSVAColor() = default;
    HSVAColor(const HSVAColor&) = default;
    HSVAColor& operator=(const HSVAColor&) = default;
};
