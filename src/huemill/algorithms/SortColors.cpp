/*
 * Orders the entry indices by a weighted key over the model's components, then lays out the sorted
 * palette and the inverse map from old to new positions.
 */
#include "huemill/algorithms/SortColors.h"

#include <algorithm>

#include "utils/color/ColorModel.h"

SortedPalette sortColors(
    const Palette<unsigned int>& source, int model, const std::array<int, 4>& weights, bool invert)
{
    const size_t n = source.colors.size();
    std::vector<int> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = static_cast<int>(i);

    double w[4], total = 0;
    for (int k = 0; k < 4; ++k) {
        w[k] = weights[k] / 100.0;
        total += w[k];
    }
    // Without weights there is no key to order by: the source order stands.
    // The sort is stable, so equal keys keep their source order as well.
    if (total != 0) {
        // Only computed when some weight counts, so an unweighted sort does no colour conversion.
        const std::vector<ComponentVector> c = paletteToColorModel(source, model);
        std::vector<double> key(n);
        // Example: weights {50, 50, 0, 0} give w 0.5 and 0.5 and total 1, so c1 65535 and c2 0
        // give the key 0.5.
        for (size_t i = 0; i < n; ++i)
            key[i] = (w[0] * c[i].c1 / 65535 + w[1] * c[i].c2 / 65535 + w[2] * c[i].c3 / 65535
                         + w[3] * c[i].c4 / 65535)
                / total;
        std::stable_sort(
            order.begin(), order.end(), [&key](int a, int b) { return key[a] < key[b]; });
    }
    // Reversing after the stable sort also reverses the order of entries with equal keys.
    if (invert)
        std::reverse(order.begin(), order.end());

    SortedPalette result;
    result.indexMap.assign(n, 0);
    result.palette.colors.reserve(n);
    for (size_t pos = 0; pos < n; ++pos) {
        // This inverts the order: order {2, 0, 1} gives indexMap {1, 2, 0}.
        result.indexMap[order[pos]] = static_cast<int>(pos);
        result.palette.colors.push_back(source.colors[order[pos]]);
    }
    return result;
}
