#include "huemill/algorithms/SharpenBlur.h"

#include <algorithm>
#include <cmath>

#include "huemill/algorithms/SelectionSupport.h"

namespace {

// The constant as the filters were tuned with; not 2 pi to full precision.
constexpr double kFilterTwoPi = 6.2831853071794;

double gauss(int k, int n)
{
    const double x = (static_cast<double>(k) / n) * 3 / (n + 1);
    return std::exp(-x * x / 2) * (1 / std::sqrt(kFilterTwoPi));
}

// The value among angle + j * period nearest to center. A value already
// within half a turn of it is returned as it is, so the sum over such values
// keeps every bit of the sum on the line.
double nearestTurn(double angle, double center, double period)
{
    const double d = angle - center;
    if (d > period / 2 || d < -period / 2)
        return center + std::remainder(d, period);
    return angle;
}

// An angle wrapped into [0, period); a value not a number (or infinite)
// becomes lowest, as a non-number did on the line.
double wrapAngle(double angle, double period, double lowest)
{
    if (angle >= 0 && angle < period)
        return angle;
    double a = std::fmod(angle, period);
    if (!std::isfinite(a))
        return lowest;
    if (a < 0)
        a += period;
    return a < period ? a : 0; // a tiny negative value plus the period rounds up to it
}

typedef std::vector<double> (*KernelMaker)(int, int);

Palette<unsigned int> filterPalette(const Palette<unsigned int>& source, int model, int method,
    const std::array<int, 4>& sizes, bool wrap, const std::set<int>& selection, KernelMaker make)
{
    std::array<std::vector<double>, 4> kernels;
    for (int k = 0; k < 4; ++k) {
        kernels[k] = make(method, sizes[k]);
        if (kernels[k].empty())
            return Palette<unsigned int>();
    }
    const std::vector<ComponentVector> components = paletteToColorModel(source, model);
    std::array<ComponentBounds, 4> bounds;
    for (int k = 0; k < 4; ++k)
        bounds[k] = componentBounds(model, k);
    Palette<unsigned int> result;
    result.colors.reserve(source.colors.size());
    for (size_t i = 0; i < components.size(); ++i) {
        const int index = static_cast<int>(i);
        // Excluded entries keep their colour exactly: a trip through the model
        // and back would make them opaque and, in some models, shift them.
        if (!entryChanges(selection, index)) {
            result.colors.push_back(source.colors[i]);
            continue;
        }
        ComponentVector v;
        for (int k = 0; k < 4; ++k)
            v[k] = filterComponent(components, index, k, sizes[k], wrap, kernels[k], bounds[k]);
        result.colors.push_back(RGBAColor<unsigned int>::fromColorModel(v, model));
    }
    return result;
}

} // namespace

ComponentBounds componentBounds(int model, int k)
{
    double lowest = 0, highest = 0;
    for (unsigned int corner = 0; corner < 8; ++corner) {
        const RGBAColor<unsigned int> color(
            corner & 1 ? 65535 : 0, corner & 2 ? 65535 : 0, corner & 4 ? 65535 : 0, 65535);
        const double c = RGBAColor<unsigned int>::toColorModel(color, model)[k];
        lowest = std::min(lowest, c);
        highest = std::max(highest, c);
    }
    ComponentBounds bounds;
    if (lowest < 0)
        bounds = {lowest, highest};
    bounds.period = componentPeriod(model, k);
    return bounds;
}

std::vector<double> sharpenKernel(int method, int n)
{
    if (method != 0 && method != 1)
        return {};
    if (n <= 0)
        return {1.0};
    std::vector<double> kernel;
    kernel.reserve(2 * n + 1);
    double left = 0;
    for (int k = -n; k <= n; ++k) {
        if (k == 0) {
            kernel.push_back(1 - 2 * left);
            continue;
        }
        const double w = method == 0 ? -1.0 : -gauss(k, n);
        if (k < 0)
            left += w;
        kernel.push_back(w);
    }
    return kernel;
}

std::vector<double> blurKernel(int method, int n)
{
    if (method != 0 && method != 1)
        return {};
    if (n <= 0)
        return {1.0};
    std::vector<double> kernel;
    kernel.reserve(2 * n + 1);
    for (int k = -n; k <= n; ++k)
        kernel.push_back(method == 0 ? 1.0 : gauss(k, n));
    return kernel;
}

double filterComponent(const std::vector<ComponentVector>& components, int i, int k, int n,
    bool wrap, const std::vector<double>& kernel, const ComponentBounds& bounds)
{
    if (n <= 0 || kernel.size() != static_cast<size_t>(2 * n + 1))
        return components[i][k];
    const int count = static_cast<int>(components.size());
    const double center = components[i][k];
    const bool angle = bounds.period > 0;
    double acc = 0, sum = 0;
    for (int m = 0; m <= 2 * n; ++m) {
        int j = i - n + m;
        if (wrap)
            j = ((j % count) + count) % count;
        else if (j < 0 || j >= count)
            continue;
        const double c = components[j][k];
        acc += kernel[m] * (angle ? nearestTurn(c, center, bounds.period) : c);
        sum += kernel[m];
    }
    if (sum != 0)
        acc /= sum;
    if (angle)
        return wrapAngle(acc, bounds.period, bounds.lowest);
    // Written so that a result that is not a number becomes the floor, as it
    // did when the floor was always 0.
    if (!(acc > bounds.lowest))
        return bounds.lowest;
    return acc < bounds.highest ? acc : bounds.highest;
}

Palette<unsigned int> sharpenPalette(const Palette<unsigned int>& source, int model, int method,
    const std::array<int, 4>& sizes, bool wrap, const std::set<int>& selection)
{
    return filterPalette(source, model, method, sizes, wrap, selection, sharpenKernel);
}

Palette<unsigned int> blurPalette(const Palette<unsigned int>& source, int model, int method,
    const std::array<int, 4>& sizes, bool wrap, const std::set<int>& selection)
{
    return filterPalette(source, model, method, sizes, wrap, selection, blurKernel);
}
