#pragma once
// What the quantisation and image-dialog benchmarks share: the synthetic test
// image, loading an image file, and the palette mapping the quantise dialog
// runs (octree look-up of the palette, then one dithering kind).

#include "utils/image/HMImage.h"
#include "utils/quantization/Dithering.h"
#include "utils/quantization/OctreePaletteLookup.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace benchimages {

// r = x * 255 / (w - 1), g = y * 255 / (h - 1), b = 128: at most 65,536 colours.
inline std::unique_ptr<HMImage> synthetic(int w, int h)
{
    auto* data = new unsigned int[std::size_t(w) * std::size_t(h)];
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            data[std::size_t(y) * w + x] = 0xFF000000u | (unsigned(x * 255 / (w - 1)) << 16)
                | (unsigned(y * 255 / (h - 1)) << 8) | 128u;
    return std::make_unique<HMImage>(w, h, HMImage::MODE_RGB, data, Palette<unsigned int>());
}

// "synthetic" is the 12 MP synthetic image; a file that does not load ends
// the program with status 2.
inline std::unique_ptr<HMImage> load(const std::string& file)
{
    if (file == "synthetic")
        return synthetic(4000, 3000);
    auto* q
        = new QImage(QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_ARGB32));
    if (q->isNull()) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        std::exit(2);
    }
    return std::make_unique<HMImage>(q);
}

// The files named in $HM_BENCH_IMAGES (colon-separated; empty names skipped).
inline std::vector<std::string> envImageFiles()
{
    std::vector<std::string> files;
    if (const char* env = std::getenv("HM_BENCH_IMAGES")) {
        const std::string list = env;
        std::size_t at = 0;
        while (at <= list.size()) {
            const std::size_t end = std::min(list.find(':', at), list.size());
            if (end > at)
                files.push_back(list.substr(at, end - at));
            at = end + 1;
        }
    }
    return files;
}

// The image mapped to the palette with one dithering kind into `format`.
inline std::unique_ptr<HMImage> mapToPalette(
    const HMImage& image, const Palette<unsigned int>& palette, int dithering, int format)
{
    OctreePaletteLookup lookup;
    for (std::size_t i = 0; i < palette.colors.size(); ++i) {
        const RGBAColor<unsigned int>& c = palette.colors[i];
        lookup.addPaletteColor(
            ((c.r >> 8) << 16) | ((c.g >> 8) << 8) | (c.b >> 8), std::uint32_t(i));
    }
    std::unique_ptr<Dithering> kind(Dithering::create(dithering, &lookup, palette.colors.size()));
    return std::unique_ptr<HMImage>(kind->apply(image, palette, format));
}

} // namespace benchimages
