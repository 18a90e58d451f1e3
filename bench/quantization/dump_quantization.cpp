// Prints one line per (image, method, colours, dithering kind, output format):
// the SHA-256 of the palette the method builds and of the mapped image's
// pixels and palette. Two runs of the same inputs print the same lines exactly
// when every output is byte-identical, which is how a change that must not
// alter results is checked:
//
//   dump_quantization FILE|synthetic ... > before.txt
//   (change, rebuild)
//   dump_quantization FILE|synthetic ... > after.txt && cmp before.txt after.txt
//
// Every method (0 to 6) runs with every dithering kind (0 to 12) at 256
// colours into a 32-bit indexed image, as bench_quantization does; the first
// image also runs at 16 and 1000 colours and into the 8-bit and continuous
// outputs, and an 8-bit indexed copy of it is mapped too, so every input and
// output path of the mapping is covered.

#include "BenchImages.h"

#include "utils/image/HMImage.h"
#include "utils/quantization/Dithering.h"
#include "utils/quantization/Quantization.h"

#include <QCryptographicHash>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

void addPalette(QCryptographicHash& hash, const Palette<unsigned int>& palette)
{
    for (const RGBAColor<unsigned int>& c : palette.colors) {
        const unsigned int v[4] = {c.r, c.g, c.b, c.a};
        hash.addData(reinterpret_cast<const char*>(v), sizeof v);
    }
}

std::string paletteHash(const Palette<unsigned int>& palette)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    addPalette(hash, palette);
    return hash.result().toHex().toStdString();
}

// Mode, size, palette and every pixel: the raw buffer of 32-bit and
// continuous images, the display image's rows otherwise.
std::string imageHash(const HMImage* image)
{
    if (!image)
        return "null";
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const long long header[3] = {image->getWidth(), image->getHeight(), image->getMode()};
    hash.addData(reinterpret_cast<const char*>(header), sizeof header);
    Palette<unsigned int> palette;
    image->getPalette(palette);
    addPalette(hash, palette);
    const std::size_t count = std::size_t(image->getWidth()) * std::size_t(image->getHeight());
    if (image->getData()) {
        hash.addData(static_cast<const char*>(image->getData()), int(count * 4));
    } else if (const QImage* q = image->getQImage()) {
        const int rowBytes = q->format() == QImage::Format_Indexed8 ? q->width() : q->width() * 4;
        for (int y = 0; y < q->height(); ++y)
            hash.addData(reinterpret_cast<const char*>(q->constScanLine(y)), rowBytes);
    }
    return hash.result().toHex().toStdString();
}

const char* formatName(int format)
{
    switch (format) {
    case HMImage::MODE_INDEXED_8BIT:
        return "indexed8";
    case HMImage::MODE_CONTINUOUS:
        return "continuous";
    default:
        return "indexed32";
    }
}

void run(const std::string& name, const HMImage& image, int method, int colors,
    const std::vector<int>& formats)
{
    std::srand(1);
    const Palette<unsigned int> palette
        = Quantization_AlgorithmFixedSize(colors, method).quantize(image);
    std::printf("%s method%d colors%d palette %zu %s\n", name.c_str(), method, colors,
        palette.colors.size(), paletteHash(palette).c_str());
    for (int dithering = 0; dithering < DitheringType::COUNT; ++dithering)
        for (int format : formats) {
            const std::unique_ptr<HMImage> out
                = benchimages::mapToPalette(image, palette, dithering, format);
            std::printf("%s method%d colors%d %s %s %s\n", name.c_str(), method, colors,
                DitheringType::name(dithering), formatName(format), imageHash(out.get()).c_str());
            std::fflush(stdout);
        }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: dump_quantization FILE|synthetic ...\n");
        return 2;
    }
    for (int a = 1; a < argc; ++a) {
        const std::string file = argv[a];
        const std::string name = file.substr(file.find_last_of('/') + 1);
        const std::unique_ptr<HMImage> image = benchimages::load(file);
        for (int method = 0; method <= 6; ++method) {
            if (a == 1) {
                run(name, *image, method, 256,
                    {HMImage::MODE_INDEXED_32BIT, HMImage::MODE_INDEXED_8BIT,
                        HMImage::MODE_CONTINUOUS});
                run(name, *image, method, 16, {HMImage::MODE_INDEXED_32BIT});
                run(name, *image, method, 1000, {HMImage::MODE_INDEXED_32BIT});
            } else {
                run(name, *image, method, 256, {HMImage::MODE_INDEXED_32BIT});
            }
        }
        if (a == 1) {
            // An 8-bit indexed source is read through its palette.
            const std::unique_ptr<HMImage> indexed(
                new HMImage(new QImage(image->getQImage()->convertToFormat(
                    QImage::Format_Indexed8, Qt::ThresholdDither))));
            for (int method = 0; method <= 6; ++method)
                run(name + "-indexed8", *indexed, method, 256, {HMImage::MODE_INDEXED_32BIT});
        }
    }
    return 0;
}
