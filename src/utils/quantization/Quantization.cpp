/*
 * Builds a palette for an image with one of seven quantisers, chosen by a plain int. Pixels are
 * read through ImagePixels. Median cut, popularity, Wu, octree, and uniform on indexed images are
 * given a histogram of exact colours, built once per call. DistinctHSB, NeuQuant, and uniform on
 * other images take the rows directly. Each quantiser is fed first, then told the count by reduce,
 * then asked for its palette, in that order.
 */
#include "utils/quantization/Quantization.h"

#include "utils/quantization/ColorHistogram.h"
#include "utils/quantization/ImagePixels.h"
#include "utils/quantization/OctreeLeaves.h"
#include "utils/quantization/QA_DistinctHSB.h"
#include "utils/quantization/QA_MedianCut.h"
#include "utils/quantization/QA_NQuant.h"
#include "utils/quantization/QA_Popularity.h"
#include "utils/quantization/QA_Uniform.h"
#include "utils/quantization/QA_Wu.h"

#include <memory>

namespace {

// The exact colours of the image with their counts.
std::unique_ptr<ColorHistogram> histogramOf(ImagePixels& pixels)
{
    auto histogram = std::make_unique<ColorHistogram>();
    // An indexed image has at most 256 byte values, so the histogram gets at most 256 adds however
    // large the image is. For example, a 100x100 image using 3 bytes gives 3 adds whose counts sum
    // to 10000.
    if (pixels.indexed()) {
        // Count the bytes, then add each byte's colour as often as it occurs.
        std::uint64_t counts[256] = {};
        for (std::size_t y = 0; y < pixels.height(); ++y) {
            const std::uint8_t* row = pixels.byteRow(y);
            for (std::size_t x = 0; x < pixels.width(); ++x)
                ++counts[row[x]];
        }
        for (int i = 0; i < 256; ++i)
            if (counts[i])
                histogram->add(pixels.byteColors()[i], counts[i]);
        return histogram;
    }
    // Rows go in bottom row first, the same order the row-fed methods below use.
    for (std::size_t y = pixels.height(); y-- > 0;)
        histogram->add(pixels.row(y), pixels.width());
    return histogram;
}

} // namespace

Quantization_AlgorithmFixedSize::Quantization_AlgorithmFixedSize(int count, int method)
    : count_(count), method_(method)
{ }

Palette<unsigned int> Quantization_AlgorithmFixedSize::quantize(const HMImage& image)
{
    Palette<unsigned int> result;
    ImagePixels pixels(image);
    switch (method_) {
    case QuantizationMethod::MEDIAN_CUT: {
        // The histogram is a temporary that is destroyed when this declaration ends, so
        // QA_MedianCut has to take what it needs inside its constructor.
        QA_MedianCut cut(*histogramOf(pixels));
        cut.reduce(count_);
        cut.getPalette(result);
        break;
    }
    case QuantizationMethod::POPULARITY: {
        QA_Popularity popularity;
        popularity.addHistogram(*histogramOf(pixels));
        popularity.reduce(count_);
        popularity.getPalette(result);
        break;
    }
    case QuantizationMethod::WU: {
        // The pixel count is only a size hint; wu takes ownership of the histogram itself.
        QA_Wu wu(pixels.width() * pixels.height());
        wu.addHistogram(histogramOf(pixels));
        wu.reduce(count_);
        wu.getPalette(result);
        break;
    }
    case QuantizationMethod::DISTINCT_HSB: {
        QA_DistinctHSB distinct;
        for (std::size_t y = pixels.height(); y-- > 0;)
            distinct.addColors(pixels.row(y), pixels.width());
        distinct.reduce(count_);
        distinct.getPalette(result);
        break;
    }
    case QuantizationMethod::OCTREE: {
        // The leaves read the histogram's colours while reducing.
        const std::unique_ptr<ColorHistogram> histogram = histogramOf(pixels);
        OctreeLeaves leaves(*histogram);
        leaves.reduce(count_);
        leaves.collectLeaves(result);
        break;
    }
    case QuantizationMethod::NEUQUANT: {
        // The only order-dependent method: last row first, each row from its
        // last pixel, one rand() per pixel.
        QA_NQuant net(count_);
        for (std::size_t y = pixels.height(); y-- > 0;) {
            const std::uint32_t* row = pixels.row(y);
            for (std::size_t x = pixels.width(); x-- > 0;)
                net.addColor(row[x]);
        }
        net.reduce(count_);
        net.getPalette(result);
        break;
    }
    case QuantizationMethod::UNIFORM: {
        QA_Uniform uniform;
        // Indexed images take the cheaper histogram path of at most 256 adds; other images feed
        // every pixel row by row.
        if (pixels.indexed())
            uniform.addHistogram(*histogramOf(pixels));
        else
            for (std::size_t y = pixels.height(); y-- > 0;)
                uniform.addColors(pixels.row(y), pixels.width());
        uniform.reduce(count_);
        uniform.getPalette(result);
        break;
    }
    // An unknown method feeds nothing, so the returned palette stays empty.
    default:
        break;
    }
    return result;
}
