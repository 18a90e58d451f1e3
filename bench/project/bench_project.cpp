// Project files of 12 MP documents, each with a 1024-entry palette:
//   field  a deterministic escape-time float field (a continuous image)
//   photo  a photograph as an RGB image (a PPM given in HM_BENCH_PHOTO, e.g.
//          the one bench/quantization/run_bench.sh makes)
// and one of a 1024-entry palette with a comment of the longest text a
// project may hold (64 MiB) and no image: load/comment and open/comment.
//
//   bench_project                       Google Benchmark: save, load, open
//   bench_project --single save  DOC FILE   one save; prints seconds and maxrss
//   bench_project --single load  FILE       one load to a built image
//   bench_project --single open  FILE       one open through the window
//   bench_project --single stream DOC FILE  the uncompressed token stream
// DOC is "field" or the PPM's path.
#include <QApplication>
#include <QFile>
#include <QImage>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include <sys/resource.h>

#include "huemill/HuemillMainWindow.h"
#include "huemill/core/ProjectFile.h"
#include "utils/image/HMImage.h"
#include "utils/io/gzstream.h"

namespace {

Palette<unsigned int> palette1024()
{
    Palette<unsigned int> p = Palette<unsigned int>::createHueRot1024();
    p.setHint(Palette<unsigned int>::HINT_NAME, "bench");
    return p;
}

// Smooth escape-time values of the Mandelbrot set, scaled to 0..65535.
std::unique_ptr<HMImage> field()
{
    // A 4000 x 3000 grid gives the 12 MP of the head comment. The limit of 200 iterations is also
    // the divisor that scales the values to 0..65535.
    const int w = 4000, h = 3000, limit = 200;
    auto* values = new float[size_t(w) * h];
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Maps each pixel onto the plane, with the real part from -2.2 to 1.0 and the
            // imaginary part from -1.2 to 1.2.
            const double cr = -2.2 + 3.2 * x / w, ci = -1.2 + 2.4 * y / h;
            double zr = 0, zi = 0;
            int n = 0;
            while (n < limit && zr * zr + zi * zi < 256) {
                const double t = zr * zr - zi * zi + cr;
                zi = 2 * zr * zi + ci;
                zr = t;
                ++n;
            }
            double smooth = n;
            // A point that never escapes keeps n = limit, which becomes 65535 at the end.
            if (n < limit)
                smooth = n + 1 - std::log2(std::log2(zr * zr + zi * zi) / 2);
            // Negative values are clamped to 0 before scaling. For example, smooth = 100 gives 100
            // * 65535 / 200 = 32767.5.
            values[size_t(y) * w + x] = float(std::max(0.0, smooth) * 65535.0 / limit);
        }
    auto image = std::make_unique<HMImage>(w, h, HMImage::MODE_CONTINUOUS, values, palette1024());
    image->setInterpolate(true);
    return image;
}

std::unique_ptr<HMImage> document(const std::string& name)
{
    // The name "field" selects the generated image. Any other name is read as an image file and
    // converted to ARGB32, and a file that cannot be read ends the program with status 1.
    if (name == "field")
        return field();
    auto* q
        = new QImage(QImage(QString::fromStdString(name)).convertToFormat(QImage::Format_ARGB32));
    if (q->isNull()) {
        std::fprintf(stderr, "cannot read %s\n", name.c_str());
        std::exit(1);
    }
    return std::make_unique<HMImage>(q);
}

ProjectDocument snapshot(const HMImage& image)
{
    ProjectDocument doc;
    doc.palette = palette1024();
    // Only a pointer to the image is stored, so the document must not outlive the image passed in.
    doc.image = &image;
    // Three palette indexes, all within the 1024 entries, including the first and the last.
    doc.selection = {0, 7, 1023};
    return doc;
}

// The longest comment the reader accepts; 65 KB of gzip on disk.
ProjectDocument longComment()
{
    ProjectDocument doc;
    doc.palette = palette1024();
    // The comment is maxStringBytes of the letter 'n'. No image is set, so the file holds only the
    // palette and its hints.
    doc.palette.setHint(
        Palette<unsigned int>::HINT_COMMENT, std::string(ProjectFile::maxStringBytes, 'n'));
    return doc;
}

bool save(const ProjectDocument& doc, const std::string& file)
{
    ogzstream out(file.c_str());
    ProjectFile::write(out, doc);
    // The stream is checked after close(), so the result covers the closing as well as the writes.
    out.close();
    return out.good();
}

std::unique_ptr<HMImage> load(const std::string& file)
{
    igzstream in(file.c_str());
    ProjectFile::Loaded loaded = ProjectFile::read(in);
    // The returned pointer is null when the read gives no image. The load modes treat null as
    // failure.
    return std::move(loaded.ownedImage);
}

void openInWindow(HuemillMainWindow& window, const QString& file)
{
    window.loadProject(file);
    // Handles the events pending after the load before returning, so the timing of an open
    // includes them.
    QApplication::processEvents();
}

long maxrssKiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux, ru_maxrss is the peak resident size in KiB.
    return usage.ru_maxrss;
}

template <typename F> int timed(F work)
{
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = work();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Prints one line, for example "1.234 456789": the seconds with three decimals, then the peak
    // RSS in KiB. The return value is 0 when the work succeeded and 1 when it did not.
    std::printf("%.3f %ld\n", s, maxrssKiB());
    return ok ? 0 : 1;
}

int single(int argc, char** argv)
{
    // main calls this only when argc >= 3, so argv[2] exists.
    const std::string what = argv[2];
    if ((what == "save" || what == "stream") && argc == 5) {
        // The image and the snapshot are built before the clock starts, so only the save is timed.
        const std::unique_ptr<HMImage> image = document(argv[3]);
        const ProjectDocument doc = snapshot(*image);
        if (what == "stream") {
            // Writing through a plain ofstream instead of ogzstream leaves the token stream
            // uncompressed.
            std::ofstream out(argv[4], std::ios::binary);
            ProjectFile::write(out, doc);
            return out.good() ? 0 : 1;
        }
        return timed([&] { return save(doc, argv[4]); });
    }
    if (what == "load" && argc == 4)
        return timed([&] { return load(argv[3]) != nullptr; });
    if (what == "open" && argc == 4) {
        // The window is shown and its startup events are handled before timing, so the measured
        // open does not include them.
        HuemillMainWindow window(nullptr);
        window.show();
        QApplication::processEvents();
        return timed([&] {
            openInWindow(window, QString::fromLocal8Bit(argv[3]));
            return window.getImage() != nullptr;
        });
    }
    std::fprintf(stderr, "usage: see the head of bench_project.cpp\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is used only when none is set, so the benchmark runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "--single") == 0)
        return single(argc, argv);

    std::vector<std::pair<std::string, std::unique_ptr<HMImage>>> documents;
    documents.emplace_back("field", field());
    if (const char* photo = std::getenv("HM_BENCH_PHOTO"))
        documents.emplace_back("photo", document(photo));
    // All the open benchmarks share one window. The lambdas capture a pointer to it, because they
    // hold copies of what they capture.
    HuemillMainWindow shown(nullptr);
    shown.show();
    HuemillMainWindow* window = &shown;
    for (auto& entry : documents) {
        const std::string file = "/tmp/bench_project_" + entry.first + ".hmp";
        const HMImage* image = entry.second.get();
        // Each document is saved once before registration, so the load and open benchmarks have a
        // file even when the save benchmark is filtered out.
        save(snapshot(*image), file);
        // Every benchmark here does one operation per run, repeated three times, and reports in
        // milliseconds.
        benchmark::RegisterBenchmark(("save/" + entry.first).c_str(),
            [image, file](benchmark::State& state) {
                const ProjectDocument doc = snapshot(*image);
                for (auto _ : state)
                    benchmark::DoNotOptimize(save(doc, file));
            })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(3);
        benchmark::RegisterBenchmark(("load/" + entry.first).c_str(),
            [file](benchmark::State& state) {
                for (auto _ : state)
                    benchmark::DoNotOptimize(load(file));
            })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(3);
        benchmark::RegisterBenchmark(("open/" + entry.first).c_str(),
            [window, file](benchmark::State& state) {
                for (auto _ : state)
                    openInWindow(*window, QString::fromStdString(file));
            })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(3);
    }
    const std::string commentFile = "/tmp/bench_project_comment.hmp";
    // The comment file is written the same way before its benchmarks are registered.
    save(longComment(), commentFile);
    benchmark::RegisterBenchmark("load/comment",
        [commentFile](benchmark::State& state) {
            for (auto _ : state) {
                igzstream in(commentFile.c_str());
                // The result is discarded, so this times only the reading and checking of the 64
                // MiB comment.
                benchmark::DoNotOptimize(ProjectFile::read(in));
            }
        })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3);
    benchmark::RegisterBenchmark("open/comment",
        [window, commentFile](benchmark::State& state) {
            for (auto _ : state)
                openInWindow(*window, QString::fromStdString(commentFile));
        })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
