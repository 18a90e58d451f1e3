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
    if (lowest < 0)
        return {lowest, highest};
    return {};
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
    double acc = 0, sum = 0;
    for (int m = 0; m <= 2 * n; ++m) {
        int j = i - n + m;
        if (wrap)
            j = ((j % count) + count) % count;
        else if (j < 0 || j >= count)
            continue;
        acc += kernel[m] * components[j][k];
        sum += kernel[m];
    }
    if (sum != 0)
        acc /= sum;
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
