#include "Dithering_ErrorDiffusion.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
struct Kernel {
    int width, height, divisor;
    bool shift;
    int weights[15];
};
// Rows top first; the pixel being mapped and everything left of it in the
// top row weigh 0. A shift kernel holds its shift count as the divisor.
constexpr Kernel kernels[9] = {
    {1, 1, 1, false, {0}},
    {3, 2, 4, true, {0, 0, 7, 3, 5, 1}},
    {5, 2, 5, true, {0, 0, 0, 8, 4, 2, 4, 8, 4, 2}},
    {5, 3, 48, false, {0, 0, 0, 7, 5, 3, 5, 7, 5, 3, 1, 3, 5, 3, 1}},
    {5, 3, 42, false, {0, 0, 0, 8, 4, 2, 4, 8, 4, 2, 1, 2, 4, 2, 1}},
    {5, 3, 5, true, {0, 0, 0, 5, 3, 2, 4, 5, 4, 2, 0, 2, 3, 2, 0}},
    {5, 2, 4, true, {0, 0, 0, 4, 3, 1, 2, 3, 2, 1}},
    {3, 2, 2, true, {0, 0, 2, 1, 1, 0}},
    {4, 3, 3, true, {0, 0, 1, 1, 1, 1, 1, 0, 0, 1, 0, 0}},
};

// The pixel's own column in a kernel: one left of the top row's first weight.
constexpr int originOf(const Kernel& k)
{
    for (int x = 0; x < k.width; ++x)
        if (k.weights[x] != 0)
            return x - 1;
    return 0;
}

// Accumulator rows keep this many spare cells on each side, so that taps
// falling left or right of the image land in cells nobody reads instead of
// being tested for one by one.
constexpr std::size_t Margin = 2;
static_assert(Margin >= 2, "every kernel reaches at most two columns either way");
// A cell holds red, green, blue (each 0..255) and an unused fourth value, so
// that a cell is one 64-bit load and store.
using Cell = std::int16_t;
constexpr std::size_t CellSize = 4;

// What one pixel's error gives a neighbour under one weight.
template <int Type> inline int share(int error, int weight)
{
    constexpr Kernel k = kernels[Type];
    return k.shift ? (error * weight) >> k.divisor : (error * weight) / k.divisor;
}

#if defined(__SSE2__)
// The shares of (er, eg, eb) under weight w, as the low four 16-bit lanes.
// Errors lie in -255..510, so error * weight fits 16 bits.
template <int Type> inline __m128i shares(__m128i errors, int er, int eg, int eb, int w)
{
    constexpr Kernel k = kernels[Type];
    if (k.shift)
        return _mm_srai_epi16(_mm_mullo_epi16(errors, _mm_set1_epi16(short(w))), k.divisor);
    return _mm_setr_epi16(short(share<Type>(er, w)), short(share<Type>(eg, w)),
        short(share<Type>(eb, w)), 0, 0, 0, 0, 0);
}
#endif

// Spreads (er, eg, eb) over the accumulator rows rows[0..height-1], whose
// cells for the pixel's own column start at `at`. The running sum of a cell
// is clamped to 0..255 after every addition.
template <int Type>
inline void spreadError(Cell* const* rows, std::size_t at, int er, int eg, int eb)
{
    constexpr Kernel k = kernels[Type];
    constexpr int origin = originOf(k);
#if defined(__SSE2__)
    const __m128i errors = _mm_setr_epi16(short(er), short(eg), short(eb), 0, 0, 0, 0, 0);
    const __m128i zero = _mm_setzero_si128(), top = _mm_set1_epi16(255);
#endif
    for (int j = 0; j < k.height; ++j) {
        Cell* row = rows[j] + at;
        for (int i = 0; i < k.width; ++i) {
            const int w = k.weights[j * k.width + i];
            if (w == 0)
                continue;
            Cell* a = row + (i - origin) * int(CellSize);
#if defined(__SSE2__)
            __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(a));
            v = _mm_add_epi16(v, shares<Type>(errors, er, eg, eb, w));
            v = _mm_min_epi16(_mm_max_epi16(v, zero), top);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(a), v);
#else
            a[0] = Cell(std::min(255, std::max(0, a[0] + share<Type>(er, w))));
            a[1] = Cell(std::min(255, std::max(0, a[1] + share<Type>(eg, w))));
            a[2] = Cell(std::min(255, std::max(0, a[2] + share<Type>(eb, w))));
#endif
        }
    }
}

// One row of pixels: each pixel's colour plus what it received is looked
// up, and the difference to the chosen entry's colour spread.
template <int Type>
void mapRow(OctreePaletteLookup& lookup, Cell* const* ringRows, const std::uint32_t* pixels,
    std::uint32_t* indexes, std::size_t width)
{
    constexpr int height = kernels[Type].height;
    Cell* rows[height];
    for (int j = 0; j < height; ++j)
        rows[j] = ringRows[j];
    const Cell* here = rows[0] + Margin * CellSize;
    for (std::size_t x = 0; x < width; ++x) {
        const std::uint32_t c = pixels[x];
        const int vr = int((c >> 16) & 0xFFu) + here[x * CellSize];
        const int vg = int((c >> 8) & 0xFFu) + here[x * CellSize + 1];
        const int vb = int(c & 0xFFu) + here[x * CellSize + 2];
        const std::uint32_t look = std::uint32_t(std::min(vr, 255)) << 16
            | std::uint32_t(std::min(vg, 255)) << 8 | std::uint32_t(std::min(vb, 255));
        const std::uint32_t index = lookup.nearestIndex(look);
        indexes[x] = index;
        const std::uint32_t q = lookup.colorOfIndex(index);
        spreadError<Type>(rows, (x + Margin) * CellSize, vr - int((q >> 16) & 0xFFu),
            vg - int((q >> 8) & 0xFFu), vb - int(q & 0xFFu));
    }
}

using RowMapper = void (*)(
    OctreePaletteLookup&, Cell* const*, const std::uint32_t*, std::uint32_t*, std::size_t);
constexpr RowMapper rowMappers[9] = {mapRow<0>, mapRow<1>, mapRow<2>, mapRow<3>, mapRow<4>,
    mapRow<5>, mapRow<6>, mapRow<7>, mapRow<8>};
} // namespace

Dithering_ErrorDiffusion::Dithering_ErrorDiffusion(OctreePaletteLookup* lookup, int type)
    : Dithering(lookup), type_(type)
{
    const Kernel& k = kernels[type >= 1 && type <= 8 ? type : 0];
    width_ = k.width;
    height_ = k.height;
    divisor_ = k.divisor;
    shift_ = k.shift;
    weights_.assign(k.weights, k.weights + width_ * height_);
    origin_ = originOf(k);
}

HMImage* Dithering_ErrorDiffusion::apply(
    const HMImage& image, const Palette<unsigned int>& palette, int format)
{
    const RowMapper mapper = rowMappers[type_ >= 1 && type_ <= 8 ? type_ : 0];
    // Only the kernel's rows are ever live: one accumulator row per kernel row, rotated as the rows
    // go by. Rows below the image are written into the rotation's free rows and never read, as are
    // the margins.
    const std::size_t count = static_cast<std::size_t>(height_);
    std::vector<Cell> acc;
    std::vector<Cell*> rows(count);
    std::size_t cells = 0;
    return run(image, palette, format,
        [&](std::size_t y, const std::uint32_t* pixels, std::uint32_t* indexes, std::size_t w) {
            if (acc.empty()) {
                cells = (w + 2 * Margin) * CellSize;
                acc.assign(count * cells, 0);
                for (std::size_t j = 0; j < count; ++j)
                    rows[j] = acc.data() + j * cells;
            }
            if (y > 0) {
                // The row that held row y - 1 now takes row y + count - 1.
                std::rotate(rows.begin(), rows.begin() + 1, rows.end());
                std::fill(rows[count - 1], rows[count - 1] + cells, Cell(0));
            }
            mapper(*lookup, rows.data(), pixels, indexes, w);
        });
}
