/*
 * interpolateSelected filters, sorts and pairs the selected indices, then fills each gap between
 * neighbours with linear blends. interpolationTicks turns the selection into (index, colour) pairs
 * anchored at both palette ends.
 */
#include "huemill/algorithms/Interpolation.h"

#include <algorithm>

bool interpolateSelected(Palette<unsigned int>& palette, std::vector<int> selected)
{
    const int n = static_cast<int>(palette.colors.size());
    // Selected cells beyond the palette hold no colour to blend.
    selected.erase(std::remove_if(selected.begin(), selected.end(),
                       [n](int index) { return index < 0 || index >= n; }),
        selected.end());
    // Sorting makes consecutive pairs neighbours in palette order. Duplicates end up side by side
    // and are skipped by the b <= a + 1 test.
    std::sort(selected.begin(), selected.end());
    if (selected.size() < 2)
        return false;
    for (size_t i = 0; i + 1 < selected.size(); ++i) {
        const int a = selected[i];
        const int b = selected[i + 1];
        if (b <= a + 1)
            continue;
        const RGBAColor<unsigned int> from = palette.colors[size_t(a)];
        const RGBAColor<unsigned int> to = palette.colors[size_t(b)];
        // For example, a = 2 and b = 6 give step 0.25, so entries 3, 4 and 5 get the blends at
        // 0.25, 0.5 and 0.75.
        const double step = 1.0 / (b - a);
        for (int k = 1; k < b - a; ++k)
            palette.colors[size_t(a + k)]
                = RGBAColor<unsigned int>::interpolate(from, to, k * step);
    }
    return true;
}

std::vector<std::pair<int, int>> interpolationTicks(
    const Palette<unsigned int>& palette, const std::set<int>& selection)
{
    const int n = static_cast<int>(palette.colors.size());
    std::vector<std::pair<int, int>> ticks;
    const auto tick = [&palette](int index) {
        const RGBAColor<unsigned int>& c = palette.colors[size_t(index)];
        // Only the high byte of each 16-bit channel is kept. For example, r = 0xFF00, g = 0x8000,
        // b = 0 gives 0xFF8000.
        const int rgb
            = int(((c.r >> 8) & 0xFF) << 16 | ((c.g >> 8) & 0xFF) << 8 | ((c.b >> 8) & 0xFF));
        return std::make_pair(index, rgb);
    };
    for (int index : selection)
        if (index >= 0 && index < n)
            ticks.push_back(tick(index));
    if (ticks.empty())
        return ticks;
    if (ticks.front().first != 0)
        ticks.insert(ticks.begin(), tick(0));
    if (ticks.back().first != n - 1)
        ticks.push_back(tick(n - 1));
    return ticks;
}
