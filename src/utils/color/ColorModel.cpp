/*
 * Converts between the 16-bit colours of palettes and the twelve colour models. Each colour
 * becomes a 0..1 ColorSpace::Rgb, which the model's value type converts; the way back ends in
 * toChannel's clamped 16-bit channels with alpha set to opaque. Two tables of converter functions,
 * indexed by model number, carry toColorModel and fromColorModel, and row() sends any other number
 * to the RGB row. The palette forms apply these to each colour in order.
 */
#include "utils/color/ColorModel.h"

#include <cmath>

#include "utils/color/ColorSpace.h"

using ColorSpace::Rgb;

namespace {

// Component (0..1) to 16-bit channel: truncated toward zero and kept within
// 0..65535. A component that leaves its model's gamut (Lab, XYZ, HunterLab
// and the dialogs' component offsets easily do) must not wrap around into a
// huge 32-bit channel; a non-number gives 0.
unsigned int toChannel(double component)
{
    // Example: a component of 0.5 gives 32767.5, truncated to 32767; 1.2 gives 65535 and -0.1
    // gives 0.
    const double product = component * 65535.0;
    // isfinite is tested first because a NaN fails both comparisons below and would otherwise
    // reach the cast; it catches an infinity too.
    if (!std::isfinite(product) || product <= 0.0)
        return 0;
    if (product >= 65535.0)
        return 65535;
    return static_cast<unsigned int>(product);
}

// Alpha is dropped here: the ColorSpace types see only red, green and blue, each divided by 65535.
Rgb rgbOf(const Color16& color)
{
    return Rgb(color.r / 65535.0, color.g / 65535.0, color.b / 65535.0);
}

// Every conversion back from a model ends here, so every result has alpha 65535 whatever the
// components held.
Color16 colorOf(const Rgb& rgb)
{
    return Color16(toChannel(rgb.r), toChannel(rgb.g), toChannel(rgb.b), 65535);
}

// Fills a default-constructed value of the model through convertTo, from the colour's 0..1 Rgb.
template <typename Space> Space spaceOf(const Color16& color)
{
    Space value;
    rgbOf(color).convertTo(value);
    return value;
}

template <typename Space> Color16 colorOf(const Space& value)
{
    Rgb rgb;
    value.convertTo(rgb);
    return colorOf(rgb);
}

typedef ComponentVector (*ToModel)(const Color16&);
typedef Color16 (*FromModel)(const ComponentVector&);

// Indexed by ColorModel.
constexpr ToModel toModel[12] = {
    rgbaToDoubles,
    rgbaToXyz,
    rgbaToHsl,
    rgbaToLab,
    rgbaToLch,
    rgbaToLuv,
    rgbaToYxy,
    rgbaToCmy,
    rgbaToCmyk,
    rgbaToHsv,
    rgbaToHsb,
    rgbaToHunterLab,
};
// Entries follow the ColorModel order exactly as toModel does, so a model's pair shares one index;
// swapping two entries in one table only would convert to one model and back from another.
constexpr FromModel fromModel[12] = {
    rgbaFromRgb01,
    rgbaFromXyz,
    rgbaFromHsl,
    rgbaFromLab,
    rgbaFromLch,
    rgbaFromLuv,
    rgbaFromYxy,
    rgbaFromCmy,
    rgbaFromCmyk,
    rgbaFromHsv,
    rgbaFromHsb,
    rgbaFromHunterLab,
};

// Any number outside the table is RGB.
int row(int model)
{
    // The bound comes from colorModels, so both tables must keep its twelve rows: row(12) and
    // row(-1) both give CM_RGB.
    return model >= 0 && model < static_cast<int>(colorModels.size()) ? model : CM_RGB;
}

} // namespace

// x is not clamped, and hue components are blended as plain numbers without componentPeriod: hues
// 350 and 10 at x = 0.5 give 180.
ComponentVector ComponentVector::interpolate(
    const ComponentVector& a, const ComponentVector& b, double x)
{
    return ComponentVector(a.c1 * (1.0 - x) + b.c1 * x, a.c2 * (1.0 - x) + b.c2 * x,
        a.c3 * (1.0 - x) + b.c3 * x, a.c4 * (1.0 - x) + b.c4 * x);
}

// To components ----------------------------------------------------------

ComponentVector rgbaToDoubles(const Color16& color)
{
    // Unlike every other row, this keeps alpha as c4; rgbaFromRgb01 ignores it, so a round trip
    // through model 0 returns an opaque colour.
    return ComponentVector(
        color.r / 65535.0, color.g / 65535.0, color.b / 65535.0, color.a / 65535.0);
}

ComponentVector rgbaToCmy(const Color16& color)
{
    const auto v = spaceOf<ColorSpace::Cmy>(color);
    return ComponentVector(v.c, v.m, v.y, 0.0);
}

ComponentVector rgbaToCmyk(const Color16& color)
{
    const auto v = spaceOf<ColorSpace::Cmyk>(color);
    return ComponentVector(v.c, v.m, v.y, v.k);
}

ComponentVector rgbaToHsb(const Color16& color)
{
    const auto v = spaceOf<ColorSpace::Hsb>(color);
    return ComponentVector(v.h, v.s, v.b, 0.0);
}

ComponentVector rgbaToHsl(const Color16& color)
{
    const auto v = spaceOf<ColorSpace::Hsl>(color);
    return ComponentVector(v.h, v.s, v.l, 0.0);
}

ComponentVector rgbaToHsv(const Color16& color)
{
    const auto v = spaceOf<ColorSpace::Hsv>(color);
    return ComponentVector(v.h, v.s, v.v, 0.0);
}

ComponentVector rgbaToHunterLab(const Color16& color)
{
    const auto v = spaceOf<ColorSpace::HunterLab>(color);
    return ComponentVector(v.l, v.a, v.b, 0.0);
}

ComponentVector rgbaToLab(const Color16& color)
{
    const auto v = spaceOf<ColorSpace::Lab>(color);
    return ComponentVector(v.l, v.a, v.b, 0.0);
}

ComponentVector rgbaToLch(const Color16& color)
{
    const auto v = spaceOf<ColorSpace::Lch>(color);
    return ComponentVector(v.l, v.c, v.h, 0.0);
}

ComponentVector rgbaToLuv(const Color16& color)
{
    const auto v = spaceOf<ColorSpace::Luv>(color);
    return ComponentVector(v.l, v.u, v.v, 0.0);
}

ComponentVector rgbaToXyz(const Color16& color)
{
    const auto v = spaceOf<ColorSpace::Xyz>(color);
    return ComponentVector(v.x, v.y, v.z, 0.0);
}

ComponentVector rgbaToYxy(const Color16& color)
{
    const auto v = spaceOf<ColorSpace::Yxy>(color);
    // y1 is XYZ's y and comes first, then the two ratios x and y2, matching the component names in
    // colorModels.
    return ComponentVector(v.y1, v.x, v.y2, 0.0);
}

// From components --------------------------------------------------------

Color16 rgbaFromRgb01(const ComponentVector& v)
{
    // The fourth component (alpha) is ignored: the result is opaque.
    return colorOf(Rgb(v.c1, v.c2, v.c3));
}

// Only the CMYK row reads c4; each row builds its value type from the components and returns
// through colorOf.
Color16 rgbaFromCmy(const ComponentVector& v) { return colorOf(ColorSpace::Cmy(v.c1, v.c2, v.c3)); }
Color16 rgbaFromCmyk(const ComponentVector& v)
{
    return colorOf(ColorSpace::Cmyk(v.c1, v.c2, v.c3, v.c4));
}
Color16 rgbaFromHsb(const ComponentVector& v) { return colorOf(ColorSpace::Hsb(v.c1, v.c2, v.c3)); }
Color16 rgbaFromHsl(const ComponentVector& v) { return colorOf(ColorSpace::Hsl(v.c1, v.c2, v.c3)); }
Color16 rgbaFromHsv(const ComponentVector& v) { return colorOf(ColorSpace::Hsv(v.c1, v.c2, v.c3)); }
Color16 rgbaFromHunterLab(const ComponentVector& v)
{
    return colorOf(ColorSpace::HunterLab(v.c1, v.c2, v.c3));
}
Color16 rgbaFromLab(const ComponentVector& v) { return colorOf(ColorSpace::Lab(v.c1, v.c2, v.c3)); }
Color16 rgbaFromLch(const ComponentVector& v) { return colorOf(ColorSpace::Lch(v.c1, v.c2, v.c3)); }
Color16 rgbaFromLuv(const ComponentVector& v) { return colorOf(ColorSpace::Luv(v.c1, v.c2, v.c3)); }
Color16 rgbaFromXyz(const ComponentVector& v) { return colorOf(ColorSpace::Xyz(v.c1, v.c2, v.c3)); }
Color16 rgbaFromYxy(const ComponentVector& v) { return colorOf(ColorSpace::Yxy(v.c1, v.c2, v.c3)); }

// By model number --------------------------------------------------------

ComponentVector RGBAColor<unsigned int>::toColorModel(const RGBAColor& color, int model)
{
    // Dispatches through the table row; an unknown model converts as RGB rather than indexing past
    // the table.
    return toModel[row(model)](color);
}

RGBAColor<unsigned int> RGBAColor<unsigned int>::fromColorModel(
    const ComponentVector& components, int model)
{
    return fromModel[row(model)](components);
}

std::vector<ComponentVector> paletteToColorModel(const Palette<unsigned int>& palette, int model)
{
    std::vector<ComponentVector> result;
    result.reserve(palette.colors.size());
    for (const Color16& color : palette.colors)
        result.push_back(Color16::toColorModel(color, model));
    return result;
}

Palette<unsigned int> paletteFromColorModel(
    const std::vector<ComponentVector>& components, int model)
{
    // Only colors is filled; every other member stays as a default-constructed Palette has it.
    Palette<unsigned int> palette;
    palette.colors.reserve(components.size());
    for (const ComponentVector& v : components)
        palette.colors.push_back(Color16::fromColorModel(v, model));
    return palette;
}
