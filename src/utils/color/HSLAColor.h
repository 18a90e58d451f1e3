#pragma once
// Hue, saturation, lightness colour on the scale of ColorSpace::Hsl: hue in
// degrees, saturation and lightness as percentages of the 0..255 formulas (so
// white has lightness 100/255); alpha 0..1.

#include "utils/color/RGBAColor.h"

template <typename T> class HSLAColor;

template <> class HSLAColor<double> {
public:
    double h = 0, s = 0, l = 0, a = 0;

    HSLAColor() = default;
    HSLAColor(double hue, double saturation, double lightness, double alpha)
        : h(hue), s(saturation), l(lightness), a(alpha)
    { }
    explicit HSLAColor(const RGBAColor<unsigned int>& rgba);
    virtual ~HSLAColor() = default;
    HSLAColor(const HSLAColor&) = default;
    HSLAColor& operator=(const HSLAColor&) = default;

    /// Back to 16 bits: channels and alpha times 65535, truncated.
    RGBAColor<unsigned int> toRGBA() const;
};
