#include "huemill/algorithms/ComponentManipulation.h"

#include "huemill/algorithms/SelectionSupport.h"
#include "utils/color/ColorModel.h"

namespace {

double intoUnit(double value, bool wrap)
{
    if (wrap) {
        // The components of every model are finite and a few hundred at most,
        // so the loops end quickly; a non-number leaves them at once.
        while (value > 1.0)
            value -= 1.0;
        while (value < 0.0)
            value += 1.0;
        return value;
    }
    if (!(value > 0.0))
        return 0.0;
    if (!(value < 1.0))
        return 1.0;
    return value;
}

} // namespace

Palette<unsigned int> componentManipulation(const Palette<unsigned int>& source, int model,
    const std::array<int, 4>& offsets, bool wrap, const std::set<int>& selection)
{
    Palette<unsigned int> result;
    result.colors.reserve(source.colors.size());
    for (size_t i = 0; i < source.colors.size(); ++i) {
        const Color16& color = source.colors[i];
        if (!entryChanges(selection, static_cast<int>(i))) {
            result.colors.push_back(color);
            continue;
        }
        ComponentVector c = Color16::toColorModel(color, model);
        for (int k = 0; k < 4; ++k)
            c[k] = intoUnit(c[k] + offsets[k] / 100.0, wrap);
        result.colors.push_back(Color16::fromColorModel(c, model));
    }
    return result;
}
