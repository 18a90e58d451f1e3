// A colour-cycling animation of 64 full HD frames, written as GIF, AVI and
// WMV by the animation exporter, and the same raw frames piped into ffmpeg
// for the same codec (gif, rawvideo in AVI, wmv2 in ASF) in the same run.
//
// The image is a Mandelbrot set of 256 palette positions under a 256-entry
// hue rotation; frame i shifts every index by i, which is what the export
// does for GIF and what rotating the palette does for the movies. Frames are
// made while the clock is paused; the figures are frames per second of wall
// time, since ffmpeg works in a child process.

#include <benchmark/benchmark.h>

#include <QString>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "utils/image/HMImage.h"
#include "utils/video/AnimationExporter.h"
#include "utils/video/AsfMediaWriter.h"

namespace {

const int kWidth = 1920;
const int kHeight = 1080;
const int kFrames = 64;
const int kFps = 30;

struct Animation {
    std::vector<uint8_t> indexes; // kWidth * kHeight, rows from the top
    Palette<unsigned int> palette = Palette<unsigned int>::createHueRot256();
    std::vector<QRgb> table = HMImage::paletteToARGB(palette);

    Animation() : indexes(size_t(kWidth) * kHeight)
    {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const double cr = -2.2 + 3.2 * x / kWidth, ci = -1.0 + 2.0 * y / kHeight;
                double zr = 0, zi = 0;
                int n = 0;
                while (n < 255 && zr * zr + zi * zi < 4.0) {
                    const double t = zr * zr - zi * zi + cr;
                    zi = 2 * zr * zi + ci;
                    zr = t;
                    ++n;
                }
                indexes[size_t(y) * kWidth + x] = uint8_t(n);
            }
    }

    // Frame i as an 8-bit indexed image (rows filled up to 4 bytes).
    std::unique_ptr<HMImage> indexedFrame(int i) const
    {
        const int stride = (kWidth + 3) & ~3;
        unsigned char* data = new unsigned char[size_t(stride) * kHeight]();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                data[size_t(y) * stride + x] = uint8_t(indexes[size_t(y) * kWidth + x] + i);
        return std::make_unique<HMImage>(
            kWidth, kHeight, HMImage::MODE_INDEXED_8BIT, data, palette);
    }

    // Frame i as an RGB image, 0x00RRGGBB (the bytes B, G, R, 0: ffmpeg's bgr0).
    std::unique_ptr<HMImage> rgbFrame(int i) const
    {
        unsigned int* data = new unsigned int[size_t(kWidth) * kHeight];
        for (size_t p = 0; p < indexes.size(); ++p)
            data[p] = table[uint8_t(indexes[p] + i)] & 0x00FFFFFFu;
        return std::make_unique<HMImage>(
            kWidth, kHeight, HMImage::MODE_RGB, data, Palette<unsigned int>());
    }
};

const Animation& animation()
{
    static const Animation a;
    return a;
}

std::string outputPath(const char* name)
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/hm_bench_video_" + std::to_string(getpid())
        + "." + name;
}

void report(benchmark::State& state, int64_t frames, const std::string& path)
{
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fseek(f, 0, SEEK_END);
        state.counters["MB"] = double(std::ftell(f)) / 1e6;
        std::fclose(f);
    }
    std::remove(path.c_str());
}

void BM_Exporter(benchmark::State& state, const char* suffix)
{
    const Animation& a = animation();
    const bool gif = std::string(suffix) == "gif";
    const std::string path = outputPath(suffix);
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<HMImage> first = gif ? a.indexedFrame(0) : a.rgbFrame(0);
        state.ResumeTiming();
        AnimationExporter exporter;
        if (!exporter.open(QString::fromStdString(path), kFps, kFrames, *first)) {
            state.SkipWithError(exporter.getError().toStdString().c_str());
            break;
        }
        for (int i = 0; i < kFrames; ++i) {
            state.PauseTiming();
            std::unique_ptr<HMImage> frame = gif ? a.indexedFrame(i) : a.rgbFrame(i);
            state.ResumeTiming();
            if (!exporter.addFrame(*frame)) {
                state.SkipWithError(exporter.getError().toStdString().c_str());
                return;
            }
            ++frames;
        }
        if (!exporter.close()) {
            state.SkipWithError(exporter.getError().toStdString().c_str());
            return;
        }
    }
    report(state, frames, path);
}

// The same RGB frames as one raw bgr0 file, written once before the first
// ffmpeg run (and removed at exit), so ffmpeg reads them from the page cache
// as the exporter takes them from memory.
const std::string& rawFramesFile()
{
    static const std::string path = [] {
        const std::string p = outputPath("raw");
        const Animation& a = animation();
        if (FILE* f = std::fopen(p.c_str(), "wb")) {
            for (int i = 0; i < kFrames; ++i) {
                std::unique_ptr<HMImage> frame = a.rgbFrame(i);
                const QImage* q = frame->getQImage();
                for (int y = 0; y < kHeight; ++y)
                    std::fwrite(q->constScanLine(y), 4, size_t(kWidth), f);
            }
            std::fclose(f);
        }
        std::atexit([] { std::remove(outputPath("raw").c_str()); });
        return p;
    }();
    return path;
}

// ffmpeg, one thread, encodes the raw frames to the same codec.
void BM_Ffmpeg(benchmark::State& state, const char* suffix)
{
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) {
        state.SkipWithError("ffmpeg is not installed");
        return;
    }
    const std::string s = suffix;
    const std::string path = outputPath(suffix);
    std::string codec;
    if (s == "gif")
        codec = "-c:v gif -pix_fmt bgr8"; // GIF needs indexes: ffmpeg maps to its fixed 256 colours
    else if (s == "avi")
        codec = "-c:v rawvideo -pix_fmt bgra"; // what players read our AVI frames as
    else
        codec
            = "-c:v wmv2 -b:v " + std::to_string(AsfMediaWriter::bitRateFor(kWidth, kHeight, kFps));
    const std::string command = "ffmpeg -v error -y -threads 1 -f rawvideo -pix_fmt bgr0 -s "
        + std::to_string(kWidth) + "x" + std::to_string(kHeight) + " -r " + std::to_string(kFps)
        + " -i '" + rawFramesFile() + "' -threads 1 " + codec + " '" + path + "'";
    int64_t frames = 0;
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
        frames += kFrames;
    }
    report(state, frames, path);
}

} // namespace

BENCHMARK_CAPTURE(BM_Exporter, gif, "gif")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_Ffmpeg, gif, "gif")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_Exporter, avi, "avi")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_Ffmpeg, avi, "avi")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_Exporter, wmv, "wmv")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_Ffmpeg, wmv, "wmv")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

BENCHMARK_MAIN();
