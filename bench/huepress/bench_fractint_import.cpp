// Reading Fractint maps whose lines carry names after the triplet, against
// the same lines with the names behind "#" (read and dropped): the names are
// gathered into the palette's comment, and that should cost about as much as
// skipping them, however many named lines a map has.
//
// Arguments: lines, characters per name, and 1 for names / 0 for comments.
// The maps are written on first use under <build>/bench-data/fractint/.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "utils/palette/PaletteIO.h"

namespace fs = std::filesystem;

namespace {

std::string mapFile(long lines, long nameLength, bool named)
{
    const std::string dir = HM_BENCH_DIR;
    const std::string path = dir + "/" + std::to_string(lines) + "x" + std::to_string(nameLength)
        + (named ? "-named.map" : "-comments.map");
    if (fs::exists(path))
        return path;
    fs::create_directories(dir);
    std::ofstream out(path, std::ios::binary);
    for (long i = 0; i < lines; ++i) {
        std::string name = "n" + std::to_string(i);
        name.resize(static_cast<std::size_t>(nameLength), 'x');
        out << i % 256 << ' ' << i * 7 % 256 << ' ' << i * 13 % 256 << (named ? " " : " # ") << name
            << '\n';
    }
    return path;
}

void BM_ImportFractint(benchmark::State& state)
{
    const bool named = state.range(2) != 0;
    const std::string path = mapFile(state.range(0), state.range(1), named);
    state.SetLabel(named ? "names" : "comments");
    std::size_t comment = 0;
    for (auto _ : state) {
        const Palette<unsigned int> palette = PaletteIO::importPalette(path, PF_FRACTINT);
        const auto found = palette.hints.find(Palette<unsigned int>::HINT_COMMENT);
        comment = found == palette.hints.end() ? 0 : found->second.size();
        benchmark::DoNotOptimize(comment);
    }
    state.counters["MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
    state.counters["comment_MB"] = static_cast<double>(comment) / 1e6;
}

BENCHMARK(BM_ImportFractint)
    ->ArgsProduct({{200000}, {10}, {0, 1}})
    ->ArgsProduct({{40000}, {100}, {0, 1}})
    ->ArgsProduct({{20000}, {1000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
