// Off-screen renders of the generators: a full-HD Julia image, the read-back
// and decoding per mode at 12 megapixels, and the peak memory of a
// 10000 x 10000 image.
#include "huemill/img_gen/GenImageWidget.h"
#include "huemill/img_gen/RenderDecoder.h"
#include "huemill/img_gen/apollonian/ApollonianDialog.h"
#include "huemill/img_gen/gradient/GradientDialog.h"
#include "huemill/img_gen/julia/JuliaDialog.h"
#include "huemill/img_gen/moiree/MoireeDialog.h"
#include "huemill/img_gen/noise/NoiseDialog.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLayout>
#include <QSpinBox>

#include <sys/resource.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

Palette<unsigned int> hues(int n) { return Palette<unsigned int>::createHueRotN(n); }

// `mode` as the settings write it: 2 "Indexed" (with 1024 entries a 32-bit
// image), 4 "Continuous", 1 "RGB".
void generateJulia(
    benchmark::State& state, int width, int height, int iterations, int mode = 2, int entries = 256)
{
    JuliaDialog dialog(nullptr, hues(entries), nullptr);
    // The four placeholders take the arguments in order: iterations, width, height and mode. The
    // text is a version line followed by one "key:value" line per setting.
    dialog.applySettingsText(QString("julia 2.0.0\niterations:%1\nnorm:100\nxoff:0\nyoff:0\n"
                                     "zoom:1\nc_r:0\nc_i:0\nxsize:%2\nysize:%3\nmode:%4\n")
                                 .arg(iterations)
                                 .arg(width)
                                 .arg(height)
                                 .arg(mode));
    // Lays out the dialog's children once, before any render, so that set-up stays out of the
    // timed loop.
    dialog.layout()->activate();
    for (auto _ : state) {
        // Each iteration owns and frees its own image, so memory does not pile up across
        // repetitions. A null result marks the run as failed but does not stop the loop.
        std::unique_ptr<HMImage> image(dialog.generate());
        if (!image)
            state.SkipWithError("render failed");
        benchmark::DoNotOptimize(image.get());
    }
    // Megapixels per image, for example 1920 * 1080 / 1e6 = 2.0736.
    state.counters["MP"] = width * static_cast<double>(height) / 1e6;
}

void BM_JuliaFullHD(benchmark::State& state) { generateJulia(state, 1920, 1080, 1000); }
// The GPU work does not count as this thread's processor time, so wall-clock time is reported.
BENCHMARK(BM_JuliaFullHD)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// A full-HD "Continuous" image of another generator at its settings `lines`.
template <typename Dialog>
void generateFullHD(benchmark::State& state, const QString& kind, const QString& lines)
{
    // Works like generateJulia, but the settings text is checked. The size is fixed at 1920 x
    // 1080, with mode 4 and stretch 0.
    Dialog dialog(nullptr, hues(256), nullptr);
    if (!dialog.applySettingsText(
            kind + " 2.0.0\n" + lines + "xsize:1920\nysize:1080\nmode:4\nstretch:0\n"))
        state.SkipWithError("settings refused");
    dialog.layout()->activate();
    for (auto _ : state) {
        std::unique_ptr<HMImage> image(dialog.generate());
        if (!image)
            state.SkipWithError("render failed");
        benchmark::DoNotOptimize(image.get());
    }
}

void BM_ApollonianFullHD(benchmark::State& state)
{
    generateFullHD<ApollonianDialog>(state, "apollonian", "zoom:0.8\n");
}
BENCHMARK(BM_ApollonianFullHD)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BM_MoireeFullHD(benchmark::State& state)
{
    generateFullHD<MoireeDialog>(state, "Moiree", "zoom:1\n");
}
BENCHMARK(BM_MoireeFullHD)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// The three gradient shaders (methods 0 to 2).
void BM_GradientFullHD(benchmark::State& state)
{
    // The method comes from the benchmark argument: DenseRange(0, 2) gives three runs.
    generateFullHD<GradientDialog>(
        state, "Gradient", QString("method:%1\nxoff:0.1\nyoff:0.1\n").arg(state.range(0)));
}
BENCHMARK(BM_GradientFullHD)
    ->ArgName("method")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);

// The six noise shaders at 20 by 12 noise units.
void BM_NoiseFullHD(benchmark::State& state)
{
    // Per the comment above, xadd and yadd give the 20 by 12 noise units. The method argument runs
    // from 0 to 5.
    generateFullHD<NoiseDialog>(state, "noise",
        QString("method:%1\nxoff:3\nyoff:2\nzoff:0.5\nxadd:20\nyadd:12\n").arg(state.range(0)));
}
BENCHMARK(BM_NoiseFullHD)
    ->ArgName("method")
    ->DenseRange(0, 5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);

// A shader that costs the GPU pass almost nothing, so the time is the
// framebuffer set-up, the read-back and the decoding.
const char* const RAMP = R"(#version 120
uniform sampler1D tex;
uniform int gray = 0;
void main()
{
    float value = gl_TexCoord[0].x;
    if (gray == 0) {
        gl_FragColor = texture1D(tex, min(value, 0.99999994));
    } else {
        float v = value * 65536.0;
        float h = floor(v / 65536.0);
        float m = floor((v - h * 65536.0) / 256.0);
        float l = floor(v - h * 65536.0 - m * 256.0);
        gl_FragColor = vec4(h / 255.0, m / 255.0, l / 255.0, 1.0);
    }
}
)";

// A GenImageWidget that draws RAMP with the default vertex shader. With gray at 0 it samples the
// palette texture at the x coordinate, kept below 1. With gray at 1 it writes value * 65536 split
// into three bytes. For example, 0.5 gives v = 32768, h = 0, m = 128 and l = 0, so the output is
// (0, 128/255, 0).
class RampWidget : public GenImageWidget {
public:
    explicit RampWidget(const Palette<unsigned int>& palette)
        : GenImageWidget(
            nullptr, palette, RAMP, readShaderSource(":res/shader/default_vshader.glsl"))
    {
        // The widget's own surface stays small. The 4000 x 3000 images are drawn into separate
        // framebuffers.
        resize(64, 64);
    }

    // The read-back and decoding of renderImage() alone, from a framebuffer
    // drawn once: `run` is called for every repetition.
    template <typename Run> void readBackOnly(int width, int height, Run&& run)
    {
        // Grabbing the framebuffer makes Qt initialise GL and paint once without showing the
        // widget, so program() exists before the calls below.
        grabFramebuffer();
        makeCurrent();
        GLuint framebuffer = 0, color = 0;
        // Builds a framebuffer with one RGBA8 colour buffer of the requested size. At 4000 x 3000
        // that is 48,000,000 bytes.
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(
            GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        // Without this the quad would cover only the widget's 64 x 64 area of the larger buffer.
        glViewport(0, 0, width, height);
        glUseProgram(program());
        // The program must be bound before its uniform is set. Setting gray to 1 makes the draw
        // write the byte-split ramp instead of palette colours.
        glUniform1i(glGetUniformLocation(program(), "gray"), 1);
        paintGL();
        // Waits for the draw to complete, so the read-back that run() times does not include the
        // GPU pass.
        glFinish();
        // Runs while the new framebuffer is still bound, so glReadPixels inside run reads it.
        run();
        // Switches back to the widget's own framebuffer before deleting the temporary one.
        glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
        glDeleteRenderbuffers(1, &color);
        glDeleteFramebuffers(1, &framebuffer);
        doneCurrent();
    }

protected:
    void initializeGL() override { initGL(); }
    // The same draw sequence serves the widget's own paint and the single draw in readBackOnly.
    void paintGL() override
    {
        prepareGL();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program());
        bindPaletteTexture();
        drawQuad();
    }
};

// What renderImage() does after the GPU pass: read back in bands of 4 MB
// and decode.
void BM_ReadBackAndDecode(benchmark::State& state)
{
    const auto mode = static_cast<HMImage::ImageMode>(state.range(0));
    const Palette<unsigned int> palette = hues(static_cast<int>(state.range(1)));
    RampWidget widget(palette);
    const int width = 4000, height = 3000;
    // The whole timing loop runs inside the lambda, so buffer set-up and the single draw happen
    // once, outside the timed iterations.
    widget.readBackOnly(width, height, [&] {
        const auto pass = RenderDecoder::passFor(mode, true);
        // 4 MiB divided by 16,000 bytes per row gives 262 rows, or 4,192,000 bytes per band. The
        // max keeps at least one row for very wide images.
        const int bandRows = std::max(1, (4 << 20) / (width * 4));
        std::vector<unsigned char> band(static_cast<size_t>(bandRows) * width * 4);
        for (auto _ : state) {
            // A fresh decoder each iteration, so its set-up and finish() are part of the time.
            RenderDecoder decoder(width, height, mode, false, pass, palette);
            for (int row = 0; row < height; row += bandRows) {
                // The last band is shorter: 11 bands of 262 rows cover 2,882 rows, which leaves
                // 118.
                const int rows = std::min(bandRows, height - row);
                glReadPixels(0, row, width, rows, GL_RGBA, GL_UNSIGNED_BYTE, band.data());
                decoder.addRows(row, rows, band.data());
            }
            std::unique_ptr<HMImage> image(decoder.finish());
            benchmark::DoNotOptimize(image.get());
        }
    });
    // Twelve megapixels per iteration, as an inverted rate, gives seconds per megapixel. For
    // example, 60 ms per iteration reports 0.005.
    state.counters["s_per_MP"] = benchmark::Counter(
        12.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// The 32-bit indexed mode is paired with a 1,024-entry palette, and the other modes with 256
// entries.
BENCHMARK(BM_ReadBackAndDecode)
    ->ArgNames({"mode", "entries"})
    ->Args({HMImage::MODE_INDEXED_8BIT, 256})
    ->Args({HMImage::MODE_INDEXED_32BIT, 1024})
    ->Args({HMImage::MODE_RGB, 256})
    ->Args({HMImage::MODE_CONTINUOUS, 256})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);

// The whole renderImage() of the nearly free shader: buffers, GPU pass,
// read-back and decoding.
void BM_RenderImage(benchmark::State& state)
{
    const auto mode = static_cast<HMImage::ImageMode>(state.range(0));
    const int paletteSize = static_cast<int>(state.range(1));
    RampWidget widget(hues(paletteSize));
    const int width = 4000, height = 3000;
    for (auto _ : state) {
        // Unlike BM_ReadBackAndDecode, each iteration pays for buffer creation, the GPU pass, the
        // read-back and the decoding.
        std::unique_ptr<HMImage> image(widget.renderImage(width, height, mode, false));
        if (!image)
            state.SkipWithError("render failed");
        benchmark::DoNotOptimize(image.get());
    }
    state.counters["s_per_MP"] = benchmark::Counter(
        12.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RenderImage)
    ->ArgNames({"mode", "entries"})
    ->Args({HMImage::MODE_INDEXED_8BIT, 256})
    ->Args({HMImage::MODE_INDEXED_32BIT, 1024})
    ->Args({HMImage::MODE_RGB, 256})
    ->Args({HMImage::MODE_CONTINUOUS, 256})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);

// The decoding alone, from a buffer in memory: the processor's share.
void BM_Decode(benchmark::State& state)
{
    const auto mode = static_cast<HMImage::ImageMode>(state.range(0));
    const Palette<unsigned int> palette = hues(static_cast<int>(state.range(1)));
    const int width = 4000, height = 3000, band = 256;
    // One band of 256 rows, 4,096,000 bytes, is fed to every row range, so the decoder always sees
    // the same bytes.
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * band * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        // v is below 65,537. Its bit 16 goes to the first byte, and its middle and low bytes go to
        // the next two. For example, i = 4 gives 31676, which becomes 0, 123 and 188. The fourth
        // byte of each pixel stays zero.
        const uint32_t v = static_cast<uint32_t>(i * 7919 % 65537);
        rgba[i] = static_cast<unsigned char>(v >> 16);
        rgba[i + 1] = static_cast<unsigned char>(v >> 8);
        rgba[i + 2] = static_cast<unsigned char>(v);
    }
    const auto pass = RenderDecoder::passFor(mode, true);
    for (auto _ : state) {
        RenderDecoder decoder(width, height, mode, false, pass, palette);
        for (int row = 0; row < height; row += band)
            decoder.addRows(row, std::min(band, height - row), rgba.data());
        std::unique_ptr<HMImage> image(decoder.finish());
        benchmark::DoNotOptimize(image.get());
    }
    state.counters["s_per_MP"] = benchmark::Counter(
        12.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Decode)
    ->ArgNames({"mode", "entries"})
    ->Args({HMImage::MODE_INDEXED_8BIT, 256})
    ->Args({HMImage::MODE_INDEXED_32BIT, 1024})
    ->Args({HMImage::MODE_RGB, 256})
    ->Args({HMImage::MODE_CONTINUOUS, 256})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);

// Run each case alone in a fresh process (--benchmark_filter=Peak.*mode:4/,
// for example): the counter is the process's peak resident memory.
void BM_PeakJulia10000(benchmark::State& state)
{
    // Runs 100 iterations at 10000 x 10000, using the mode and palette size from the arguments.
    generateJulia(state, 10000, 10000, 100, static_cast<int>(state.range(0)),
        static_cast<int>(state.range(1)));
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in KiB, so dividing by 1024 gives MiB. It is the peak of the whole
    // process so far, not of this case alone.
    state.counters["peak_MiB"] = usage.ru_maxrss / 1024.0;
}
// One render is enough for a peak-memory figure.
BENCHMARK(BM_PeakJulia10000)
    ->ArgNames({"mode", "entries"})
    ->Args({2, 256}) // 8-bit indexed
    ->Args({2, 1024}) // 32-bit indexed
    ->Args({4, 256}) // continuous
    ->Args({1, 256}) // RGB
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Must be set before the QApplication is built. A platform the caller has already chosen is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Set before the QApplication exists, so every GL widget gets this format.
    GenImageWidget::setDefaultSurfaceFormat();
    // QApplication takes its own options out of argc and argv before the benchmark library parses
    // the rest.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
