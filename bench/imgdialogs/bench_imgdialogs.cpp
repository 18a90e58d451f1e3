// The image workers against the library calls they wrap, on the same images
// in the same run, and the convert dialog offscreen:
//
//   bench_imgdialogs [benchmark flags]   images from $HM_BENCH_IMAGES
//                                        (colon-separated PPM/PNG files),
//                                        else a synthetic 12 MP image
//   bench_imgdialogs --single FILE       a fresh process loads FILE and opens
//                                        the convert dialog on it; prints
//                                        seconds to the first preview,
//                                        seconds of a "Grayscale" rebuild and
//                                        peak RSS (KiB)
//
// Worker pairs: ImageConverter (grey, 8-bit) beside toIndexed8Brightness;
// ImageQuantisizer beside quantise + look-up + dithering for grey with
// Floyd-Steinberg, Wu 256 with Nearest, median cut 256 with Floyd-Steinberg
// and black and white with Bayer8. The dialog runs with a private HOME, so
// no stored settings of the user's are read.

#include "BenchImages.h"

#include "huemill/core/PaletteDB.h"
#include "huemill/img_manip/ImageConvertDialog.h"
#include "huemill/img_manip/ImageConverter.h"
#include "huemill/img_manip/ImageQuantisizer.h"
#include "utils/image/HMImage.h"
#include "utils/qt/widgets/SettingsTable.h"
#include "utils/quantization/Dithering.h"
#include "utils/quantization/Quantization.h"

#include <QApplication>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The library path the quantiser wraps: palette, look-up, dithering.
std::unique_ptr<HMImage> libraryMap(const HMImage& image, const Palette16& palette, int dithering)
{
    // Maps the image onto the palette in 8-bit indexed mode with the given dithering.
    return benchimages::mapToPalette(image, palette, dithering, HMImage::MODE_INDEXED_8BIT);
}

// A two-entry palette: black, and 255 per channel shifted into 16 bits (65280), both with full
// alpha.
Palette16 blackWhite()
{
    Palette16 p;
    p.addColor(0, 0, 0, 65535);
    p.addColor(65280, 65280, 65280, 65535);
    return p;
}

// Pairs the worker's set-up for one case with the palette the library path uses for that case. The
// same dithering is used on both sides.
struct QuantCase {
    const char* name;
    int dithering;
    std::function<void(ImageQuantisizer&)> setup; // the worker's source
    std::function<Palette16(const HMImage&)> palette; // the library's palette
};

// Built once. The registered lambdas keep references into this static vector for the whole run.
const std::vector<QuantCase>& quantCases()
{
    static const std::vector<QuantCase> cases = {
        {"grey+FloydSteinberg", DitheringType::FLOYD_STEINBERG,
            [](ImageQuantisizer& w) { w.setPaletteGrayscale(); },
            [](const HMImage&) { return Palette16::createGray256(); }},
        {"wu256+Nearest", DitheringType::NEAREST,
            [](ImageQuantisizer& w) { w.setPaletteQuantized(QuantizationMethod::WU, 256); },
            [](const HMImage& i) {
                // The palette is computed inside each timed iteration, so the library side also
                // pays for quantisation.
                return Quantization_AlgorithmFixedSize(256, QuantizationMethod::WU).quantize(i);
            }},
        {"mediancut256+FloydSteinberg", DitheringType::FLOYD_STEINBERG,
            [](ImageQuantisizer& w) { w.setPaletteQuantized(QuantizationMethod::MEDIAN_CUT, 256); },
            [](const HMImage& i) {
                return Quantization_AlgorithmFixedSize(256, QuantizationMethod::MEDIAN_CUT)
                    .quantize(i);
            }},
        {"bw+Bayer8", DitheringType::BAYER8, [](ImageQuantisizer& w) { w.setPaletteBlackWhite(); },
            [](const HMImage&) { return blackWhite(); }},
    };
    return cases;
}

// For one image, registers the grey converter beside toIndexed8Brightness. It then registers each
// quantisation case twice, once for the worker and once for the library path, named
// label/kind/case.
void registerImage(const std::string& label, const HMImage* image)
{
    // The image's own palette is read once, outside the timing, and copied into each quantiser
    // benchmark.
    const Palette16 imagePalette = [&] {
        Palette16 p;
        image->getPalette(p);
        return p;
    }();
    benchmark::RegisterBenchmark((label + "/converter/grey8").c_str(),
        [image](benchmark::State& s) {
            for (auto _ : s) {
                // The worker is built inside the loop, so its construction is part of each
                // iteration.
                ImageConverter worker(nullptr);
                worker.setMode(HMImage::MODE_INDEXED_8BIT, false);
                std::unique_ptr<HMImage> out(worker.convert(*image));
                benchmark::DoNotOptimize(out.get());
            }
        })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((label + "/library/toIndexed8Brightness").c_str(),
        [image](benchmark::State& s) {
            for (auto _ : s) {
                std::unique_ptr<HMImage> out(
                    image->toIndexed8Brightness(Palette16::createGray256()));
                benchmark::DoNotOptimize(out.get());
            }
        })
        ->Unit(benchmark::kMillisecond);
    for (const QuantCase& c : quantCases()) {
        benchmark::RegisterBenchmark((label + "/quantisizer/" + c.name).c_str(),
            [image, imagePalette, &c](benchmark::State& s) {
                for (auto _ : s) {
                    ImageQuantisizer worker(nullptr);
                    c.setup(worker);
                    worker.setDitherMethod(c.dithering);
                    std::unique_ptr<HMImage> out(worker.quantisize(*image, imagePalette));
                    benchmark::DoNotOptimize(out.get());
                }
            })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
        benchmark::RegisterBenchmark((label + "/library/" + c.name).c_str(),
            [image, &c](benchmark::State& s) {
                for (auto _ : s) {
                    std::unique_ptr<HMImage> out
                        = libraryMap(*image, c.palette(*image), c.dithering);
                    benchmark::DoNotOptimize(out.get());
                }
            })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
    }
}

double since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

QSqlDatabase memorySettings()
{
    // An in-memory SQLite connection named "bench" with the settings table created, so the dialog
    // reads no stored settings file.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
    db.setDatabaseName(QStringLiteral(":memory:"));
    db.open();
    QSqlQuery(db).exec(SettingsTable::createStatement());
    return db;
}

// Times three stages in turn: loading the image, the palette database and the settings; building
// the dialog up to its first preview; and one updatePreview rebuild.
int single(const std::string& file)
{
    const auto t0 = std::chrono::steady_clock::now();
    const std::unique_ptr<HMImage> image = benchimages::load(file);
    PaletteDB db;
    db.load();
    QSqlDatabase settings = memorySettings();
    const double loaded = since(t0);
    const auto t1 = std::chrono::steady_clock::now();
    double first = 0, rebuild = 0;
    {
        ImageConvertDialog dialog(nullptr, &db, &settings, image.get(), Palette16::createGray256());
        first = since(t1);
        const auto t2 = std::chrono::steady_clock::now();
        dialog.updatePreview();
        rebuild = since(t2);
    }
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("load %.3f s, dialog to first preview %.3f s, Grayscale rebuild %.3f s, peak %ld "
                "KiB\n",
        loaded, first, rebuild, usage.ru_maxrss);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // HOME and the XDG folders point at a temporary folder before the QApplication is built. The
    // folder is removed when main returns.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.path()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The single-file path is taken only with exactly "--single FILE".
    if (argc == 3 && std::strcmp(argv[1], "--single") == 0)
        return single(argv[2]);

    // The registered benchmarks hold raw pointers into these images, so the images must stay alive
    // until the benchmarks have run.
    static std::vector<std::pair<std::string, std::unique_ptr<HMImage>>> images;
    std::vector<std::string> files = benchimages::envImageFiles();
    // With no files given, the loader is asked for "synthetic", which per the file's opening
    // comment is a synthetic 12 MP image.
    if (files.empty())
        files.push_back("synthetic");
    // The label is the part after the last '/'. Without a '/', npos + 1 wraps to 0 and the whole
    // name is kept.
    for (const std::string& f : files)
        images.emplace_back(f.substr(f.find_last_of('/') + 1), benchimages::load(f));
    for (auto& entry : images)
        registerImage(entry.first, entry.second.get());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
