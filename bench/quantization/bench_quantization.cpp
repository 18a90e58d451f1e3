// Quantise an in-memory RGB image to 256 colours and map it (indexed output),
// for every method, with Nearest and with Floyd-Steinberg.
//
//   bench_quantization [benchmark flags]     images from $HM_BENCH_IMAGES
//                                            (colon-separated PPM/PNG files)
//                                            plus the synthetic 12 MP image
//   bench_quantization --single FILE|synthetic METHOD DITHERING
//       one run in a fresh process; prints seconds, peak RSS (KiB), the
//       PSNR of the result against the source, the seconds of the
//       quantising and of the mapping apart, and the three times again as
//       processor time of the thread
//   bench_quantization --palette FILE|synthetic
//       HMImage::getPalette of the image in a fresh process; prints seconds,
//       peak RSS (KiB), the number of entries and processor seconds
//   bench_quantization --map FILE METHOD COLORS DITHERING OUT PALETTE
//       quantises to COLORS colours, maps with DITHERING and writes the
//       result and the palette (COLORS x 1 pixels) as image files, for the
//       tone comparison of dither_tone.py

#include "BenchImages.h"

#include "utils/image/HMImage.h"
#include "utils/quantization/Dithering.h"
#include "utils/quantization/Quantization.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Quantise and map, as the quantise dialog does.
std::unique_ptr<HMImage> quantizeAndMap(
    const HMImage& image, int method, int dithering, int colors = 256)
{
    const Palette<unsigned int> palette
        = Quantization_AlgorithmFixedSize(colors, method).quantize(image);
    return benchimages::mapToPalette(image, palette, dithering, HMImage::MODE_INDEXED_32BIT);
}

double psnr(const HMImage& source, const HMImage& result)
{
    const QImage a = source.getQImage()->convertToFormat(QImage::Format_ARGB32);
    const QImage b = result.getQImage()->convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int dr = qRed(p[x]) - qRed(q[x]), dg = qGreen(p[x]) - qGreen(q[x]),
                      db = qBlue(p[x]) - qBlue(q[x]);
            sum += dr * dr + dg * dg + db * db;
        }
    }
    const double mse = sum / (3.0 * a.width() * a.height());
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

// Wall and processor time of the calling thread, in seconds. On a shared
// machine the processor time leaves out the time spent waiting for a core.
struct Instant {
    std::chrono::steady_clock::time_point wall;
    double cpu;

    static Instant now()
    {
        timespec t {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return {std::chrono::steady_clock::now(), double(t.tv_sec) + 1e-9 * double(t.tv_nsec)};
    }
    double wallTo(const Instant& later) const
    {
        return std::chrono::duration<double>(later.wall - wall).count();
    }
    double cpuTo(const Instant& later) const { return later.cpu - cpu; }
};

long peakKiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Prints: seconds (quantise + map), peak RSS (KiB), PSNR, seconds of the
// quantising, seconds of the mapping, then the same three times as
// processor time.
int single(const std::string& file, int method, int dithering)
{
    const std::unique_ptr<HMImage> image = benchimages::load(file);
    std::srand(1);
    const Instant t0 = Instant::now();
    const Palette<unsigned int> palette
        = Quantization_AlgorithmFixedSize(256, method).quantize(*image);
    const Instant t1 = Instant::now();
    const std::unique_ptr<HMImage> out
        = benchimages::mapToPalette(*image, palette, dithering, HMImage::MODE_INDEXED_32BIT);
    const Instant t2 = Instant::now();
    const long peak = peakKiB();
    std::printf("%.3f %ld %.2f %.3f %.3f %.3f %.3f %.3f\n", t0.wallTo(t2), peak, psnr(*image, *out),
        t0.wallTo(t1), t1.wallTo(t2), t0.cpuTo(t2), t0.cpuTo(t1), t1.cpuTo(t2));
    return 0;
}

// HMImage::getPalette of an RGB image (its list of distinct colours, as the
// RGB-on-load actions and the "From image" palette take it). Prints:
// seconds, peak RSS (KiB), the number of entries, processor seconds.
int paletteOf(const std::string& file)
{
    const std::unique_ptr<HMImage> image = benchimages::load(file);
    const Instant t0 = Instant::now();
    Palette<unsigned int> palette;
    image->getPalette(palette);
    const Instant t1 = Instant::now();
    std::printf(
        "%.3f %ld %zu %.3f\n", t0.wallTo(t1), peakKiB(), palette.colors.size(), t0.cpuTo(t1));
    return 0;
}

int mapToFiles(const std::string& file, int method, int colors, int dithering, const char* outFile,
    const char* paletteFile)
{
    const std::unique_ptr<HMImage> image = benchimages::load(file);
    std::srand(1);
    const Palette<unsigned int> palette
        = Quantization_AlgorithmFixedSize(colors, method).quantize(*image);
    const std::unique_ptr<HMImage> out
        = benchimages::mapToPalette(*image, palette, dithering, HMImage::MODE_INDEXED_32BIT);
    QImage entries(int(palette.colors.size()), 1, QImage::Format_RGB888);
    for (std::size_t i = 0; i < palette.colors.size(); ++i) {
        const RGBAColor<unsigned int>& c = palette.colors[i];
        entries.setPixel(int(i), 0, qRgb(int(c.r >> 8), int(c.g >> 8), int(c.b >> 8)));
    }
    if (!out || !out->getQImage()->convertToFormat(QImage::Format_RGB888).save(outFile)
        || !entries.save(paletteFile)) {
        std::fprintf(stderr, "cannot write %s or %s\n", outFile, paletteFile);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--single") == 0)
        return single(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    if (argc == 8 && std::strcmp(argv[1], "--map") == 0)
        return mapToFiles(
            argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), argv[6], argv[7]);
    if (argc == 3 && std::strcmp(argv[1], "--palette") == 0)
        return paletteOf(argv[2]);

    static std::vector<std::pair<std::string, std::unique_ptr<HMImage>>> images;
    std::vector<std::string> files = {"synthetic"};
    for (const std::string& f : benchimages::envImageFiles())
        files.push_back(f);
    for (const std::string& f : files)
        images.emplace_back(f, benchimages::load(f));
    for (auto& entry : images)
        for (int method = 0; method <= 6; ++method)
            for (int dithering : {DitheringType::NEAREST, DitheringType::FLOYD_STEINBERG}) {
                const std::string name = entry.first.substr(entry.first.find_last_of('/') + 1)
                    + "/method" + std::to_string(method) + "/" + DitheringType::name(dithering);
                const HMImage* image = entry.second.get();
                benchmark::RegisterBenchmark(name.c_str(),
                    [image, method, dithering](benchmark::State& state) {
                        for (auto _ : state) {
                            std::srand(1);
                            benchmark::DoNotOptimize(quantizeAndMap(*image, method, dithering));
                        }
                    })
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1)
                    ->Repetitions(1);
                // The mapping alone, onto the method's palette made once.
                benchmark::RegisterBenchmark((name + "/map").c_str(),
                    [image, method, dithering](benchmark::State& state) {
                        std::srand(1);
                        const Palette<unsigned int> palette
                            = Quantization_AlgorithmFixedSize(256, method).quantize(*image);
                        for (auto _ : state)
                            benchmark::DoNotOptimize(benchimages::mapToPalette(
                                *image, palette, dithering, HMImage::MODE_INDEXED_32BIT));
                        state.counters["s_per_MP"] = benchmark::Counter(
                            1e-6 * double(image->getWidth()) * double(image->getHeight()),
                            benchmark::Counter::kIsIterationInvariantRate
                                | benchmark::Counter::kInvert);
                    })
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1)
                    ->Repetitions(1);
            }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
