/*
 * Names each dithering kind and picks a class for it. Kinds 1 to 8 use error diffusion and 9 to 12
 * use ordered dithering. Every other value, negative ones included, gets nearest mapping.
 * Dithering_Nearest supplies only the row mapping and leaves reading and output to the shared run
 * loop.
 */
#include "utils/quantization/Dithering.h"

#include "utils/quantization/Dithering_ErrorDiffusion.h"
#include "utils/quantization/Dithering_Ordered.h"

namespace {
// The table is indexed by the DitheringType values, so its order must follow the enum.
const char* const names[DitheringType::COUNT] = {
    "Nearest",
    "Floyd-Steinberg",
    "Burkes",
    "Jarvis, Judice & Ninke",
    "Stucki",
    "Sierra",
    "Two Row Sierra",
    "Sierra Lite",
    "Atkinson",
    "Bayer2",
    "Bayer3",
    "Bayer4",
    "Bayer8",
};
}

const char* DitheringType::name(int type) { return type >= 0 && type < COUNT ? names[type] : ""; }

Dithering* Dithering::create(int type, OctreePaletteLookup* lookup, std::size_t paletteSize)
{
    if (type >= DitheringType::FLOYD_STEINBERG && type <= DitheringType::ATKINSON)
        return new Dithering_ErrorDiffusion(lookup, type);
    if (type >= DitheringType::BAYER2 && type <= DitheringType::BAYER8)
        return new Dithering_Ordered(lookup, type, paletteSize);
    return new Dithering_Nearest(lookup);
}

HMImage* Dithering_Nearest::apply(
    const HMImage& image, const Palette<unsigned int>& palette, int format)
{
    return run(image, palette, format,
        [this](
            std::size_t, const std::uint32_t* pixels, std::uint32_t* indexes, std::size_t width) {
            // Neighbouring pixels often share a colour.
            std::uint32_t last = 0xFFFFFFFFu, lastIndex = 0;
            for (std::size_t x = 0; x < width; ++x) {
                // The top byte is masked off, so pixels that differ only there share the cached
                // index.
                const std::uint32_t c = pixels[x] & 0xFFFFFFu;
                if (c != last) {
                    last = c;
                    lastIndex = lookup_->nearestIndex(c);
                }
                indexes[x] = lastIndex;
            }
        });
}
