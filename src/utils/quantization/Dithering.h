#pragma once
#include "OctreePaletteLookup.h"
#include "utils/image/HMImage.h"
#include "utils/palette/Palette.h"

#include <cstddef>
#include <cstdint>

// The dithering kinds, as the quantise dialog offers them (a plain int).
namespace DitheringType {
enum {
    NEAREST = 0,
    FLOYD_STEINBERG = 1,
    BURKES = 2,
    JARVIS_JUDICE_NINKE = 3,
    STUCKI = 4,
    SIERRA = 5,
    TWO_ROW_SIERRA = 6,
    SIERRA_LITE = 7,
    ATKINSON = 8,
    BAYER2 = 9,
    BAYER3 = 10,
    BAYER4 = 11,
    BAYER8 = 12,
    COUNT = 13,
};
// "Nearest", "Floyd-Steinberg", ...; the empty text outside 0 to 12.
const char* name(int type);
} // namespace DitheringType

// Maps an RGB image onto a palette, one palette index per pixel, through a
// lookup that holds that palette (added in order, entry i as index i).
//
// The result is a new image the caller owns: continuous (format
// MODE_CONTINUOUS: index * 65535 / palette size) or else indexed, 8-bit when
// the palette has at most 256 entries (its palette then keeps 8 bits a
// channel and no hints), 32-bit otherwise. An empty palette, or an image
// without pixels to show, gives null. A source whose display image is not
// 32-bit is read through a 32-bit conversion of it.
class Dithering {
public:
    explicit Dithering(OctreePaletteLookup* lookup) : lookup(lookup) { }
    virtual ~Dithering() = default;
    Dithering(const Dithering&) = delete;
    Dithering& operator=(const Dithering&) = delete;

    virtual HMImage* apply(const HMImage& image, const Palette<unsigned int>& palette, int format)
        = 0;

    // The kind of a DitheringType; a type outside 0 to 12 gives nearest
    // mapping. The caller owns the object; the lookup stays the caller's.
    static Dithering* create(int type, OctreePaletteLookup* lookup, std::size_t paletteSize);

protected:
    // Runs a kind's row mapper over the image and builds the output image.
    // mapRow(y, pixels, indexes) fills one row's indexes.
    template <class MapRow>
    HMImage* run(
        const HMImage& image, const Palette<unsigned int>& palette, int format, MapRow mapRow);

    OctreePaletteLookup* lookup;
};

// Each pixel to the index the lookup gives for its colour.
class Dithering_Nearest : public Dithering {
public:
    explicit Dithering_Nearest(OctreePaletteLookup* lookup) : Dithering(lookup) { }
    HMImage* apply(const HMImage& image, const Palette<unsigned int>& palette, int format) override;
};

// A Bayer threshold, from a 2x2, 3x3, 4x4 or 8x8 matrix scaled by the palette
// size, is added to each channel before the lookup. A type outside 9 to 12
// adds nothing.
class Dithering_Ordered : public Dithering {
public:
    Dithering_Ordered(OctreePaletteLookup* lookup, int type, std::size_t paletteSize);
    ~Dithering_Ordered() override;
    HMImage* apply(const HMImage& image, const Palette<unsigned int>& palette, int format) override;

    int type() const { return type_; }
    const float* thresholds() const { return thresholds_; }
    std::int64_t matrixWidth() const { return width_; }
    std::int64_t matrixHeight() const { return height_; }

private:
    int type_;
    float* thresholds_ = nullptr;
    std::int64_t width_ = 1, height_ = 1;
};

// The error of each pixel (its colour plus what it received, minus the chosen
// entry's colour) is spread over its neighbours to the right and below by one
// of eight kernels. A type outside 1 to 8 spreads nothing.
class Dithering_ErrorDiffusion : public Dithering {
public:
    Dithering_ErrorDiffusion(OctreePaletteLookup* lookup, int type);
    ~Dithering_ErrorDiffusion() override;
    HMImage* apply(const HMImage& image, const Palette<unsigned int>& palette, int format) override;

    int type() const { return type_; }
    const int* weights() const { return weights_; }
    int kernelWidth() const { return width_; }
    int kernelHeight() const { return height_; }
    int divisor() const { return divisor_; }
    bool shifts() const { return shift_; }
    int originColumn() const { return origin_; }

private:
    int type_;
    int* weights_ = nullptr;
    int width_ = 1, height_ = 1;
    int divisor_ = 1; // the shift count when shift_ is set
    bool shift_ = false;
    int origin_ = 0;
};
