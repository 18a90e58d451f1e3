#include "utils/color/ColorModel.h"

#include <cmath>

#include "utils/color/ColorSpace.h"

using ColorSpace::Rgb;
typedef RGBAColor<unsigned int> Colour;

namespace {

// Component (0..1) to 16-bit channel: truncated toward zero and kept within
// 0..65535. A component that leaves its model's gamut (Lab, XYZ, HunterLab
// and the dialogs' component offsets easily do) must not wrap around into a
// huge 32-bit channel; a non-number gives 0.
unsigned int toChannel(double component)
{
    const double product = component * 65535.0;
    if (!std::isfinite(product) || product <= 0.0)
        return 0;
    if (product >= 65535.0)
        return 65535;
    return static_cast<unsigned int>(product);
}

Rgb rgbOf(const Colour& colour)
{
    return Rgb(colour.r / 65535.0, colour.g / 65535.0, colour.b / 65535.0);
}

Colour colourOf(const Rgb& rgb)
{
    return Colour(toChannel(rgb.r), toChannel(rgb.g), toChannel(rgb.b), 65535);
}

template <typename Space> Space spaceOf(const Colour& colour)
{
    Space value;
    rgbOf(colour).convertTo(value);
    return value;
}

template <typename Space> Colour colourOf(const Space& value)
{
    Rgb rgb;
    value.convertTo(rgb);
    return colourOf(rgb);
}

typedef ComponentVector (*ToModel)(const Colour&);
typedef Colour (*FromModel)(const ComponentVector&);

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
    return model >= 0 && model < static_cast<int>(colorModels.size()) ? model : CM_RGB;
}

} // namespace

ComponentVector ComponentVector::interpolate(
    const ComponentVector& a, const ComponentVector& b, double x)
{
    return ComponentVector(a.c1 * (1.0 - x) + b.c1 * x, a.c2 * (1.0 - x) + b.c2 * x,
        a.c3 * (1.0 - x) + b.c3 * x, a.c4 * (1.0 - x) + b.c4 * x);
}

// To components ----------------------------------------------------------

ComponentVector rgbaToDoubles(const Colour& colour)
{
    return ComponentVector(
        colour.r / 65535.0, colour.g / 65535.0, colour.b / 65535.0, colour.a / 65535.0);
}

ComponentVector rgbaToCmy(const Colour& colour)
{
    const auto v = spaceOf<ColorSpace::Cmy>(colour);
    return ComponentVector(v.c, v.m, v.y, 0.0);
}

ComponentVector rgbaToCmyk(const Colour& colour)
{
    const auto v = spaceOf<ColorSpace::Cmyk>(colour);
    return ComponentVector(v.c, v.m, v.y, v.k);
}

ComponentVector rgbaToHsb(const Colour& colour)
{
    const auto v = spaceOf<ColorSpace::Hsb>(colour);
    return ComponentVector(v.h, v.s, v.b, 0.0);
}

ComponentVector rgbaToHsl(const Colour& colour)
{
    const auto v = spaceOf<ColorSpace::Hsl>(colour);
    return ComponentVector(v.h, v.s, v.l, 0.0);
}

ComponentVector rgbaToHsv(const Colour& colour)
{
    const auto v = spaceOf<ColorSpace::Hsv>(colour);
    return ComponentVector(v.h, v.s, v.v, 0.0);
}

ComponentVector rgbaToHunterLab(const Colour& colour)
{
    const auto v = spaceOf<ColorSpace::HunterLab>(colour);
    return ComponentVector(v.l, v.a, v.b, 0.0);
}

ComponentVector rgbaToLab(const Colour& colour)
{
    const auto v = spaceOf<ColorSpace::Lab>(colour);
    return ComponentVector(v.l, v.a, v.b, 0.0);
}

ComponentVector rgbaToLch(const Colour& colour)
{
    const auto v = spaceOf<ColorSpace::Lch>(colour);
    return ComponentVector(v.l, v.c, v.h, 0.0);
}

ComponentVector rgbaToLuv(const Colour& colour)
{
    const auto v = spaceOf<ColorSpace::Luv>(colour);
    return ComponentVector(v.l, v.u, v.v, 0.0);
}

ComponentVector rgbaToXyz(const Colour& colour)
{
    const auto v = spaceOf<ColorSpace::Xyz>(colour);
    return ComponentVector(v.x, v.y, v.z, 0.0);
}

ComponentVector rgbaToYxy(const Colour& colour)
{
    const auto v = spaceOf<ColorSpace::Yxy>(colour);
    return ComponentVector(v.y1, v.x, v.y2, 0.0);
}

// From components --------------------------------------------------------

Colour rgbaFromRgb01(const ComponentVector& v)
{
    // The fourth component (alpha) is ignored: the result is opaque.
    return colourOf(Rgb(v.c1, v.c2, v.c3));
}

Colour rgbaFromCmy(const ComponentVector& v) { return colourOf(ColorSpace::Cmy(v.c1, v.c2, v.c3)); }
Colour rgbaFromCmyk(const ComponentVector& v)
{
    return colourOf(ColorSpace::Cmyk(v.c1, v.c2, v.c3, v.c4));
}
Colour rgbaFromHsb(const ComponentVector& v) { return colourOf(ColorSpace::Hsb(v.c1, v.c2, v.c3)); }
Colour rgbaFromHsl(const ComponentVector& v) { return colourOf(ColorSpace::Hsl(v.c1, v.c2, v.c3)); }
Colour rgbaFromHsv(const ComponentVector& v) { return colourOf(ColorSpace::Hsv(v.c1, v.c2, v.c3)); }
Colour rgbaFromHunterLab(const ComponentVector& v)
{
    return colourOf(ColorSpace::HunterLab(v.c1, v.c2, v.c3));
}
Colour rgbaFromLab(const ComponentVector& v) { return colourOf(ColorSpace::Lab(v.c1, v.c2, v.c3)); }
Colour rgbaFromLch(const ComponentVector& v) { return colourOf(ColorSpace::Lch(v.c1, v.c2, v.c3)); }
Colour rgbaFromLuv(const ComponentVector& v) { return colourOf(ColorSpace::Luv(v.c1, v.c2, v.c3)); }
Colour rgbaFromXyz(const ComponentVector& v) { return colourOf(ColorSpace::Xyz(v.c1, v.c2, v.c3)); }
Colour rgbaFromYxy(const ComponentVector& v) { return colourOf(ColorSpace::Yxy(v.c1, v.c2, v.c3)); }

// By model number --------------------------------------------------------

ComponentVector RGBAColor<unsigned int>::toColorModel(const RGBAColor& colour, int model)
{
    return toModel[row(model)](colour);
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
    for (const Colour& colour : palette.colors)
        result.push_back(Colour::toColorModel(colour, model));
    return result;
}

Palette<unsigned int> paletteFromColorModel(
    const std::vector<ComponentVector>& components, int model)
{
    Palette<unsigned int> palette;
    palette.colors.reserve(components.size());
    for (const ComponentVector& v : components)
        palette.colors.push_back(Colour::fromColorModel(v, model));
    return palette;
}
