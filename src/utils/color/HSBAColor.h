#pragma once
// Hue, saturation, brightness colour: hue in degrees, saturation and
// brightness on the scale of ColorSpace::Hsb (so white has brightness 1/255),
// alpha 0..1.

#include "utils/color/RGBAColor.h"

template <typename T> class HSBAColor;

template <> class HSBAColor<double> {
public:
    double h = 0, s = 0, b = 0, a = 0;

    HSBAColor() = default;
    HSBAColor(double hue, double saturation, double brightness, double alpha)
        : h(hue), s(saturation), b(brightness), a(alpha)
    { }
    explicit HSBAColor(const RGBAColor<unsigned int>& rgba);
    virtual ~HSBAColor() = default;
    HSBAColor(const HSBAColor&) = default;
    HSBAColor& operator=(const HSBAColor&) = default;

    /// Back to 16 bits: channels and alpha times 65535, truncated.
    RGBAColor<unsigned int> toRGBA() const;
};
