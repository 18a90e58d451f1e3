#pragma once
// The twelve colour models of the palette dialogs and the colour-tick bar:
// their table of names, the component record ComponentVector, and the
// conversions between 16-bit colours (and whole palettes) and components.
//
// Model 0 is RGB itself: red, green, blue and alpha divided by 65535. The
// others go through the ColorSpace value types, whose formulas work on a
// 0..255 scale while they are handed 0..1 (see ColorSpace.h): white is
// (0, 0, 1/255) in HSV. A model number outside 1..11 is treated as RGB.

#include <array>
#include <vector>

#include "utils/color/RGBAColor.h"
#include "utils/palette/Palette.h"

enum ColorModel {
    CM_RGB = 0,
    CM_XYZ = 1,
    CM_HSL = 2,
    CM_LAB = 3,
    CM_LCH = 4,
    CM_LUV = 5,
    CM_YXY = 6,
    CM_CMY = 7,
    CM_CMYK = 8,
    CM_HSV = 9,
    CM_HSB = 10,
    CM_HUNTERLAB = 11,
};

/// Display name of a model and of its components. Every model lists four
/// component names; the fourth is empty except for CMYK ("black").
struct ColorModelInfo {
    const char* name;
    std::array<const char*, 4> components;
};

/// One row per ColorModel, indexed by the model number. Compile-time data,
/// so it can be read from any other static initialiser.
inline constexpr std::array<ColorModelInfo, 12> colorModels {{
    {"RGB", {"red", "green", "blue", ""}},
    {"XYZ", {"x", "y", "z", ""}},
    {"HSL", {"hue", "saturation", "l", ""}},
    {"Lab", {"l", "a", "b", ""}},
    {"LCH", {"l", "c", "h", ""}},
    {"Luv", {"l", "u", "v", ""}},
    {"Yxy", {"y1", "x", "y2", ""}},
    {"CMY", {"cyan", "magenta", "yellow", ""}},
    {"CMYK", {"cyan", "magenta", "yellow", "black"}},
    {"HSV", {"hue", "saturation", "value", ""}},
    {"HSB", {"hue", "saturation", "brightness", ""}},
    {"HunterLab", {"l", "a", "b", ""}},
}};

/// The period of component k (0-based) of a model when that component is an
/// angle: 360 for the hue of HSL, HSV and HSB and the h of LCH, which are
/// degrees in [0, 360). 0 for every other component, and for a model outside
/// the table (RGB).
constexpr double componentPeriod(int model, int k)
{
    switch (model) {
    case CM_HSL:
    case CM_HSV:
    case CM_HSB:
        return k == 0 ? 360.0 : 0.0;
    case CM_LCH:
        return k == 2 ? 360.0 : 0.0;
    default:
        return 0.0;
    }
}

/// One colour in one model; components a model does not use are 0.
struct ComponentVector {
    double c1 = 0, c2 = 0, c3 = 0, c4 = 0;

    ComponentVector() = default;
    ComponentVector(double a, double b, double c, double d) : c1(a), c2(b), c3(c), c4(d) { }

    /// Component k, 0-based.
    double& operator[](int k) { return k == 0 ? c1 : k == 1 ? c2 : k == 2 ? c3 : c4; }
    double operator[](int k) const { return k == 0 ? c1 : k == 1 ? c2 : k == 2 ? c3 : c4; }

    bool operator==(const ComponentVector& o) const
    {
        return c1 == o.c1 && c2 == o.c2 && c3 == o.c3 && c4 == o.c4;
    }
    bool operator!=(const ComponentVector& o) const { return !(*this == o); }

    /// Each component a * (1 - x) + b * x.
    static ComponentVector interpolate(
        const ComponentVector& a, const ComponentVector& b, double x);
};

/// One converter per model row of RGBAColor<unsigned int>::toColorModel and
/// fromColorModel, with the same results. rgbaToDoubles and rgbaFromRgb01
/// are the RGB row.
ComponentVector rgbaToDoubles(const RGBAColor<unsigned int>& color);
ComponentVector rgbaToCmy(const RGBAColor<unsigned int>& color);
ComponentVector rgbaToCmyk(const RGBAColor<unsigned int>& color);
ComponentVector rgbaToHsb(const RGBAColor<unsigned int>& color);
ComponentVector rgbaToHsl(const RGBAColor<unsigned int>& color);
ComponentVector rgbaToHsv(const RGBAColor<unsigned int>& color);
ComponentVector rgbaToHunterLab(const RGBAColor<unsigned int>& color);
ComponentVector rgbaToLab(const RGBAColor<unsigned int>& color);
ComponentVector rgbaToLch(const RGBAColor<unsigned int>& color);
ComponentVector rgbaToLuv(const RGBAColor<unsigned int>& color);
ComponentVector rgbaToXyz(const RGBAColor<unsigned int>& color);
ComponentVector rgbaToYxy(const RGBAColor<unsigned int>& color);

RGBAColor<unsigned int> rgbaFromRgb01(const ComponentVector& components);
RGBAColor<unsigned int> rgbaFromCmy(const ComponentVector& components);
RGBAColor<unsigned int> rgbaFromCmyk(const ComponentVector& components);
RGBAColor<unsigned int> rgbaFromHsb(const ComponentVector& components);
RGBAColor<unsigned int> rgbaFromHsl(const ComponentVector& components);
RGBAColor<unsigned int> rgbaFromHsv(const ComponentVector& components);
RGBAColor<unsigned int> rgbaFromHunterLab(const ComponentVector& components);
RGBAColor<unsigned int> rgbaFromLab(const ComponentVector& components);
RGBAColor<unsigned int> rgbaFromLch(const ComponentVector& components);
RGBAColor<unsigned int> rgbaFromLuv(const ComponentVector& components);
RGBAColor<unsigned int> rgbaFromXyz(const ComponentVector& components);
RGBAColor<unsigned int> rgbaFromYxy(const ComponentVector& components);

/// Palette-wide forms (free functions, as the palette library does not know
/// the colour models): every colour in palette order.
std::vector<ComponentVector> paletteToColorModel(const Palette<unsigned int>& palette, int model);
/// A new palette, one colour per record, without hints.
Palette<unsigned int> paletteFromColorModel(
    const std::vector<ComponentVector>& components, int model);
