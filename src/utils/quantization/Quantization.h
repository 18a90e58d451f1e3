#pragma once
#include "utils/image/HMImage.h"
#include "utils/palette/Palette.h"

// The quantisation methods (a plain int where they are passed around).
namespace QuantizationMethod {
enum {
    MEDIAN_CUT = 0, // octree leaves, then median cut
    POPULARITY = 1,
    WU = 2,
    DISTINCT_HSB = 3,
    OCTREE = 4, // octree reduction
    NEUQUANT = 5,
    UNIFORM = 6, // always 256 colours
};
}

// Builds a palette for an image.
class Quantization {
public:
    virtual ~Quantization() = default;
    virtual Palette<unsigned int> quantize(const HMImage& image) = 0;
};

// A palette of (at most) a fixed number of colours by one QuantizationMethod.
// Every pixel the image shows is fed: the display image's 32-bit pixels for
// RGB, 32-bit indexed and continuous images, the palette colours of the pixel
// bytes for 8-bit images (a byte at or beyond the palette size feeds black).
// A method outside 0 to 6 gives an empty palette.
class Quantization_AlgorithmFixedSize : public Quantization {
public:
    Quantization_AlgorithmFixedSize(int count, int method);

    Palette<unsigned int> quantize(const HMImage& image) override;

    int getCount() const { return count_; }
    int getMethod() const { return method_; }

private:
    int count_;
    int method_;
};
