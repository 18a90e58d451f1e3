/*
 * Blends entries toward a tint, either one colour at one opacity or per-entry gradient colours at
 * an opacity that changes across the index range; gradientTintPosition gives both the colour mix
 * and the opacity.
 */
#include "huemill/algorithms/Tint.h"

#include "huemill/algorithms/SelectionSupport.h"
#include "utils/color/ColorModel.h"

Palette<unsigned int> tint(const Palette<unsigned int>& source,
    const RGBAColor<unsigned int>& color, int opacity, const std::set<int>& selection)
{
    // Opacity 100 gives x 1, the tint colour itself; 0 keeps the entry.
    const double x = opacity / 100.0;
    Palette<unsigned int> result;
    result.colors.reserve(source.colors.size());
    for (size_t i = 0; i < source.colors.size(); ++i) {
        const Color16& c = source.colors[i];
        result.colors.push_back(
            entryChanges(selection, static_cast<int>(i)) ? Color16::interpolate(c, color, x) : c);
    }
    return result;
}

double gradientTintPosition(const GradientTintParams& params, int i)
{
    const int l = params.beginIndex, m = params.endIndex;
    // A range of a single index would otherwise divide by zero.
    if (m == l)
        return 0.0;
    // Example: begin 2, end 6, entry 4 gives 0.5; the subtraction is done in double so it cannot
    // overflow int.
    return static_cast<double>(i - l) / (static_cast<double>(m) - l);
}

Palette<unsigned int> gradientTintColors(const GradientTintParams& params, int count)
{
    const ComponentVector vb = Color16::toColorModel(params.beginColor, params.model);
    const ComponentVector ve = Color16::toColorModel(params.endColor, params.model);
    Palette<unsigned int> result;
    if (count <= 0)
        return result;
    result.colors.reserve(count);
    for (int i = 0; i < count; ++i) {
        double x = gradientTintPosition(params, i);
        // The raw position runs below 0 or above 1 outside the range: begin 2 puts entry 0 at
        // -0.5, forced to 0.
        if (i < params.beginIndex)
            x = 0.0;
        else if (i > params.endIndex)
            x = 1.0;
        result.colors.push_back(
            Color16::fromColorModel(ComponentVector::interpolate(vb, ve, x), params.model));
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
        const Color16& c = source.colors[i];
        // A tint list shorter than the source leaves its uncovered entries unchanged.
        if (!entryChanges(selection, index) || index < params.beginIndex || index > params.endIndex
            || i >= tints.colors.size()) {
            result.colors.push_back(c);
            continue;
        }
        const double x = gradientTintPosition(params, index);
        // Example: opacities 20 and 80 at x 0.5 give (0.8 - 0.2) * 0.5 + 0.2 = 0.5.
        result.colors.push_back(Color16::interpolate(c, tints.colors[i], (o2 - o1) * x + o1));
    }
    return result;
}

Palette<unsigned int> gradientTint(const Palette<unsigned int>& source,
    const GradientTintParams& params, const std::set<int>& selection)
{
    const int n = static_cast<int>(source.colors.size());
    // One tint per source entry, so no entry is skipped for lack of a tint.
    return gradientTint(source, params, gradientTintColors(params, n), selection);
}
