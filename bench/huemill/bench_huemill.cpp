// The program loads its built-in palette database (693 palettes, about 1 MB
// of hex text) before its window opens, so the load is part of every start.
// PaletteDB::load reads the compiled-in resource and parses it; the second
// case parses the same text already in memory, to separate the two.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>

#include <string>

#include "huemill/core/PaletteDB.h"
#include "huemill/core/Startup.h"

namespace {

void BM_PaletteDBLoad(benchmark::State& state)
{
    Startup::registerResources();
    int palettes = 0;
    for (auto _ : state) {
        PaletteDB db;
        db.load();
        palettes = db.size();
        benchmark::DoNotOptimize(palettes);
    }
    state.counters["palettes"] = palettes;
    if (palettes != 693)
        state.SkipWithError("the built-in database did not load");
}
BENCHMARK(BM_PaletteDBLoad)->Unit(benchmark::kMillisecond);

void BM_PaletteDBLoadFromText(benchmark::State& state)
{
    Startup::registerResources();
    QFile file(QStringLiteral(":/res/texts/db.txt"));
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("the built-in database is not compiled in");
        return;
    }
    const QByteArray bytes = file.readAll();
    const std::string text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    for (auto _ : state) {
        PaletteDB db;
        db.loadFromText(text);
        benchmark::DoNotOptimize(db.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes.size());
}
BENCHMARK(BM_PaletteDBLoadFromText)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
