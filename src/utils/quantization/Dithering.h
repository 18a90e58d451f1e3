#pragma once
#include "utils/quantization/DitheringOutput.h"
#include "utils/quantization/ImagePixels.h"
#include "utils/quantization/OctreePaletteLookup.h"
#include "utils/image/HMImage.h"
#include "utils/palette/Palette.h"

#include <cstddef>
#include <cstdint>
#include <vector>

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
    explicit Dithering(OctreePaletteLookup* lookup) : lookup_(lookup) { }
    virtual ~Dithering() = default;
    Dithering(const Dithering&) = delete;
    Dithering& operator=(const Dithering&) = delete;

    virtual HMImage* apply(const HMImage& image, const Palette<unsigned int>& palette, int format)
        = 0;

    // The kind of a DitheringType (Dithering_Nearest below,
    // Dithering_ErrorDiffusion.h, Dithering_Ordered.h); a type outside 0 to 12
    // gives nearest mapping. The caller owns the object; the lookup stays the caller's.
    static Dithering* create(int type, OctreePaletteLookup* lookup, std::size_t paletteSize);

protected:
    // Runs a kind's row mapper over the image and builds the output image.
    // mapRow(y, pixels, indexes) fills one row's indexes.
    template <class MapRow>
    HMImage* run(
        const HMImage& image, const Palette<unsigned int>& palette, int format, MapRow mapRow);

    OctreePaletteLookup* lookup_;
};

// Each pixel to the index the lookup gives for its colour.
class Dithering_Nearest : public Dithering {
public:
    explicit Dithering_Nearest(OctreePaletteLookup* lookup) : Dithering(lookup) { }
    HMImage* apply(const HMImage& image, const Palette<unsigned int>& palette, int format) override;
};

// Every kind's mapping loop is this one, instantiated with the kind's row
// mapper: the pixels are read row by row and the indexes go straight into the
// output image.
template <class MapRow>
HMImage* Dithering::run(
    const HMImage& image, const Palette<unsigned int>& palette, int format, MapRow mapRow)
{
    if (palette.colors.empty())
        return nullptr;
    ImagePixels pixels(image);
    if (pixels.width() == 0 || pixels.height() == 0)
        return nullptr;
    DitheringOutput out(pixels.width(), pixels.height(), palette, format);
    std::vector<std::uint32_t> indexes(pixels.width());
    for (std::size_t y = 0; y < pixels.height(); ++y) {
        mapRow(y, pixels.row(y), indexes.data(), pixels.width());
        out.putRow(y, indexes.data());
    }
    return out.finish();
}
