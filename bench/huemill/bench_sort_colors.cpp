// The colour sort of the sort dialog runs on every change of a weight, mode
// or "Invert", so on the largest palettes it has to stay quick: 65,536
// distinct entries, converted into each of the twelve colour models and
// sorted by all four weights (the conversion is part of every run).

#include <benchmark/benchmark.h>

#include "huemill/algorithms/SortColors.h"
#include "utils/color/ColorModel.h"

namespace {

Palette<unsigned int> distinctColors(int n)
{
    Palette<unsigned int> palette;
    palette.colors.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const unsigned int r = unsigned(i) & 255u, g = (unsigned(i) >> 8) & 255u,
                           b = (unsigned(i) * 7u) & 255u;
        palette.colors.push_back({r << 8, g << 8, b << 8, 65535u});
    }
    return palette;
}

void BM_SortColors(benchmark::State& state)
{
    const int model = int(state.range(0));
    const Palette<unsigned int> source = distinctColors(65536);
    for (auto _ : state) {
        SortedPalette sorted = sortColors(source, model, {25, 50, 75, 100}, false);
        benchmark::DoNotOptimize(sorted.indexMap.data());
    }
    state.SetLabel(colorModels[size_t(model)].name);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(source.colors.size()));
}
BENCHMARK(BM_SortColors)->DenseRange(0, 11)->Unit(benchmark::kMillisecond);

} // namespace
