#include "huemill/algorithms/Tint.h"

#include "huemill/algorithms/SelectionSupport.h"
#include "utils/color/ColorModel.h"

typedef RGBAColor<unsigned int> Colour;

Palette<unsigned int> tint(const Palette<unsigned int>& source,
    const RGBAColor<unsigned int>& colour, int opacity, const std::set<int>& selection)
{
    const double x = opacity / 100.0;
    Palette<unsigned int> result;
    result.colors.reserve(source.colors.size());
    for (size_t i = 0; i < source.colors.size(); ++i) {
        const Colour& c = source.colors[i];
        result.colors.push_back(
            entryChanges(selection, static_cast<int>(i)) ? Colour::interpolate(c, colour, x) : c);
    }
    return result;
}

double gradientTintPosition(const GradientTintParams& params, int i)
{
    const int l = params.beginIndex, m = params.endIndex;
    if (m == l)
        return 0.0;
    return static_cast<double>(i - l) / (static_cast<double>(m) - l);
}

Palette<unsigned int> gradientTintColours(const GradientTintParams& params, int count)
{
    const ComponentVector vb = Colour::toColorModel(params.beginColour, params.model);
    const ComponentVector ve = Colour::toColorModel(params.endColour, params.model);
    Palette<unsigned int> result;
    if (count <= 0)
        return result;
    result.colors.reserve(count);
    for (int i = 0; i < count; ++i) {
        double x = gradientTintPosition(params, i);
        if (i < params.beginIndex)
            x = 0.0;
        else if (i > params.endIndex)
            x = 1.0;
        result.colors.push_back(
            Colour::fromColorModel(ComponentVector::interpolate(vb, ve, x), params.model));
    }
    return result;
}

Palette<unsigned int> gradientTint(const Palette<unsigned int>& source,
    const GradientTintParams& params, const Palette<unsigned int>& tints,
    const std::set<int>& selection)
{
    const double o1 = params.beginOpacity / 100.0, o2 = params.endOpacity / 100.0;
    Palette<unsigned int> result;
    result.colors.reserve(source.colors.size());
    for (size_t i = 0; i < source.colors.size(); ++i) {
        const int index = static_cast<int>(i);
        const Colour& c = source.colors[i];
        if (!entryChanges(selection, index) || index < params.beginIndex || index > params.endIndex
            || i >= tints.colors.size()) {
            result.colors.push_back(c);
            continue;
        }
        const double x = gradientTintPosition(params, index);
        result.colors.push_back(Colour::interpolate(c, tints.colors[i], (o2 - o1) * x + o1));
    }
    return result;
}

Palette<unsigned int> gradientTint(const Palette<unsigned int>& source,
    const GradientTintParams& params, const std::set<int>& selection)
{
    const int n = static_cast<int>(source.colors.size());
    return gradientTint(source, params, gradientTintColours(params, n), selection);
}
