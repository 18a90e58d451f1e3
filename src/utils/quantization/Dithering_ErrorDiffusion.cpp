#include "utils/quantization/Dithering_ErrorDiffusion.h"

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
// A cell holds blue, green, red (each -255..255) and an unused fourth value,
// so that a cell is one 64-bit load and store, in the order of the bytes of
// a pixel 0x??RRGGBB in memory, so that it adds to the pixel as one vector.
using Cell = std::int16_t;
constexpr std::size_t CellSize = 4;
constexpr std::size_t CellBlue = 0, CellGreen = 1, CellRed = 2;
constexpr int AccumulatorLimit = 255;

// The shares of one pixel's error are rounded so that they are the same for
// an error and its negative, and add up to exactly the part of the error the
// kernel spreads (all of it where the weights add up to the divisor, 6/8 of
// it for Atkinson): rounding each share toward minus infinity turned every
// small negative error into -1 on every tap while small positive ones
// vanished, and darkened every dithered area; dividing toward zero threw
// away every error smaller than the divisor. The taps are taken in order,
// rows top first, and a tap's share is how far the rounded part of the
// error up to and including it goes beyond that up to the tap before:
// round(|e| * (w1 + ... + wi) / divisor) - round(|e| * (w1 + ... + wi-1) /
// divisor), rounded to nearest (halves away from zero), with the error's
// sign. The sum of all shares is the last term, and no share is a whole
// level or more from its exact value |e| * wi / divisor.

// round(magnitude * part / divisor) for a magnitude in 0..255 and a part of
// the kernel's weights.
template <int Type> inline int roundedPart(int magnitude, int part)
{
    constexpr Kernel k = kernels[Type];
    return k.shift ? (magnitude * part + (1 << k.divisor >> 1)) >> k.divisor
                   : (magnitude * part + k.divisor / 2) / k.divisor;
}

#if defined(__SSE2__)
// The errors of a pixel: blue, green, red and 0 in the low four 16-bit lanes,
// each in -255..255.
using Errors = __m128i;

// A division kernel's divisor is 2^s times an odd number: x / divisor is
// (x >> s) / odd, and that the high half of (x >> s) times the odd number's
// factor, for every x up to 255 * divisor + divisor / 2 (16-bit lanes).
constexpr int twosOf(const Kernel& k)
{
    int s = 0;
    while (((k.divisor >> s) & 1) == 0)
        ++s;
    return s;
}
constexpr int oddFactorOf(const Kernel& k)
{
    const int odd = k.divisor >> twosOf(k);
    return (65536 + odd - 1) / odd;
}
constexpr bool divisionIsExact(const Kernel& k)
{
    for (int x = 0; x <= 255 * k.divisor + k.divisor / 2; ++x)
        if (((x >> twosOf(k)) * oddFactorOf(k)) >> 16 != x / k.divisor)
            return false;
    return true;
}
static_assert(divisionIsExact(kernels[3]) && divisionIsExact(kernels[4]),
    "the division kernels' factors give the quotient of every rounded part");

// roundedPart of each lane of `magnitudes` under the part in the same lane
// of `parts`, for a division kernel.
template <int Type> inline __m128i roundedParts(__m128i magnitudes, __m128i parts)
{
    constexpr Kernel k = kernels[Type];
    return _mm_mulhi_epu16(_mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(magnitudes, parts),
                                              _mm_set1_epi16(short(k.divisor / 2))),
                               twosOf(k)),
        _mm_set1_epi16(short(oddFactorOf(k))));
}

// The taps of non-zero weight in order, and the sum of the weights up to and
// including each.
struct Taps {
    int count;
    int parts[15];
};
constexpr Taps tapsOf(const Kernel& k)
{
    Taps t {0, {}};
    int part = 0;
    for (int i = 0; i < k.width * k.height; ++i)
        if (k.weights[i] != 0) {
            part += k.weights[i];
            t.parts[t.count++] = part;
        }
    return t;
}
#else
struct Errors {
    int blue, green, red;
};
#endif

// Spreads the errors over the accumulator rows rows[0..height-1], whose
// cells for the pixel's own column start at `at`. The running sum of a cell
// is clamped to -255..255 after every addition: a negative error is carried
// as a positive one is (a floor of 0 would throw the darkening away and
// brighten every dithered area), and the bound keeps a long run of errors
// of one sign from piling up.
template <int Type> inline void spreadError(Cell* const* rows, std::size_t at, Errors errors)
{
    constexpr Kernel k = kernels[Type];
    constexpr int origin = originOf(k);
#if defined(__SSE2__)
    const __m128i bottom = _mm_set1_epi16(-AccumulatorLimit),
                  top = _mm_set1_epi16(AccumulatorLimit);
    // The shares of two taps at a time, one in each half of a vector, the
    // errors repeated in both.
    const __m128i repeated = _mm_unpacklo_epi64(errors, errors);
    const __m128i signs = _mm_srai_epi16(repeated, 15); // all ones where negative
    constexpr Taps nonZero = tapsOf(k);
    constexpr int pairs = (nonZero.count + 1) / 2;
    __m128i shares[pairs];
    __m128i previous = _mm_setzero_si128();
    for (int p = 0; p < pairs; ++p) {
        const short low = short(nonZero.parts[2 * p]),
                    high = short(nonZero.parts[std::min(2 * p + 1, nonZero.count - 1)]);
        const __m128i parts = _mm_set_epi16(high, high, high, high, low, low, low, low);
        __m128i upTo;
        if constexpr (k.shift) {
            // Rounded with the sign in one step, the chain from one pixel
            // to the next kept short: (e * part + half - 1) >> shift for a
            // negative e is -((|e| * part + half) >> shift).
            upTo = _mm_srai_epi16(
                _mm_add_epi16(_mm_mullo_epi16(repeated, parts),
                    _mm_add_epi16(_mm_set1_epi16(short(1 << k.divisor >> 1)), signs)),
                k.divisor);
        } else {
            // (s ^ m) - m gives the magnitudes' rounded parts their errors'
            // signs (m is all ones in a lane whose error is negative).
            const __m128i magnitudes = _mm_sub_epi16(_mm_xor_si128(repeated, signs), signs);
            upTo
                = _mm_sub_epi16(_mm_xor_si128(roundedParts<Type>(magnitudes, parts), signs), signs);
        }
        // The rounded parts up to the tap before each.
        const __m128i before = _mm_or_si128(_mm_srli_si128(previous, 8), _mm_slli_si128(upTo, 8));
        shares[p] = _mm_sub_epi16(upTo, before);
        previous = upTo;
    }
#else
    constexpr int taps = k.width * k.height;
    const int error[3] = {errors.blue, errors.green, errors.red};
    int shares[taps][3];
    for (int c = 0; c < 3; ++c) {
        const int magnitude = error[c] < 0 ? -error[c] : error[c];
        int before = 0, part = 0;
        for (int t = 0; t < taps; ++t) {
            if (k.weights[t] == 0)
                continue;
            part += k.weights[t];
            const int upTo = roundedPart<Type>(magnitude, part);
            shares[t][c] = error[c] < 0 ? before - upTo : upTo - before;
            before = upTo;
        }
    }
#endif
#if defined(__SSE2__)
    // Each cell by itself: a cell was written by the pixel before alone, and
    // a load of two cells from two stores would wait for both to complete.
    int q = 0; // the tap's place among those of non-zero weight
    for (int j = 0; j < k.height; ++j) {
        Cell* row = rows[j] + at;
        for (int i = 0; i < k.width; ++i) {
            const int t = j * k.width + i;
            if (k.weights[t] == 0)
                continue;
            Cell* a = row + (i - origin) * int(CellSize);
            const __m128i share
                = q % 2 == 0 ? shares[q / 2] : _mm_unpackhi_epi64(shares[q / 2], shares[q / 2]);
            __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(a));
            v = _mm_min_epi16(_mm_max_epi16(_mm_add_epi16(v, share), bottom), top);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(a), v);
            ++q;
        }
    }
#else
    for (int j = 0; j < k.height; ++j) {
        Cell* row = rows[j] + at;
        for (int i = 0; i < k.width; ++i) {
            const int t = j * k.width + i;
            if (k.weights[t] == 0)
                continue;
            Cell* a = row + (i - origin) * int(CellSize);
            a[CellBlue]
                = Cell(std::clamp(a[CellBlue] + shares[t][0], -AccumulatorLimit, AccumulatorLimit));
            a[CellGreen] = Cell(
                std::clamp(a[CellGreen] + shares[t][1], -AccumulatorLimit, AccumulatorLimit));
            a[CellRed]
                = Cell(std::clamp(a[CellRed] + shares[t][2], -AccumulatorLimit, AccumulatorLimit));
        }
    }
#endif
}

// Rows are mapped in bands of BandRows, each row of a band this many pixels
// behind the row above it. A pixel then has received everything from the row
// above (whose taps reach two columns either way) before it is mapped, and
// every cell receives its shares in the same order as row by row, so the
// running clamps give the same sums. The pixels of one step of a band do not
// wait on each other, so the lookups' trips to memory overlap instead of
// following one another.
constexpr std::size_t Lag = 4;
constexpr int BandRows = 4;

// One pixel: its colour plus what it received, held to 0..255, is looked up,
// and the difference to the chosen entry's colour spread. The error is taken
// from the colour held to 0..255, what a pixel can show at most: an error
// beyond black or white that no entry can ever give back would otherwise be
// passed on and on, smearing dark and bright areas into their neighbours.
// rows[0] is the pixel's row.

// The pixel's colour plus what it received, held to 0..255.
inline std::uint32_t heldColor(const Cell* const* rows, std::uint32_t c, std::size_t x)
{
    const Cell* here = rows[0] + (x + Margin) * CellSize;
#if defined(__SSE2__)
    // The pixel's bytes widened to the cell's lanes, the sum held to 0..255
    // by the unsigned saturation of the narrowing back to bytes.
    const __m128i zero = _mm_setzero_si128();
    const __m128i sum
        = _mm_add_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(c & 0xFFFFFFu)), zero),
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(here)));
    return std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(sum, zero))) & 0xFFFFFFu;
#else
    const int r = std::clamp(int((c >> 16) & 0xFFu) + here[CellRed], 0, 255),
              g = std::clamp(int((c >> 8) & 0xFFu) + here[CellGreen], 0, 255),
              b = std::clamp(int(c & 0xFFu) + here[CellBlue], 0, 255);
    return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
#endif
}

// Looks up the held colour and spreads its error.
template <int Type>
inline void mapHeld(OctreePaletteLookup& lookup, Cell* const* rows, std::uint32_t held,
    std::uint32_t* index, std::size_t x)
{
    const std::uint32_t found = lookup.nearestIndex(held);
    *index = found;
    const std::uint32_t q = lookup.colorOfIndex(found) & 0xFFFFFFu;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const Errors errors = _mm_sub_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(held)), zero),
        _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(q)), zero));
#else
    const Errors errors {int(held & 0xFFu) - int(q & 0xFFu),
        int((held >> 8) & 0xFFu) - int((q >> 8) & 0xFFu),
        int((held >> 16) & 0xFFu) - int((q >> 16) & 0xFFu)};
#endif
    spreadError<Type>(rows, (x + Margin) * CellSize, errors);
}

// A band of `count` rows (at most BandRows): rows[j] is the accumulator row of
// the band's row j, followed by those below it. In each step the colours of
// all the step's pixels are worked out first, then looked up and spread in
// turn, so that the processor starts the lookups' trips to memory without
// waiting for the spreading before: no pixel's share reaches the cell of
// another pixel of the same step (the rows lag more pixels than a kernel
// reaches), so the colours are those of row by row.
template <int Type>
void mapBand(OctreePaletteLookup& lookup, Cell* const* rows, const std::uint32_t* const* pixels,
    std::uint32_t* const* indexes, std::size_t width, int count)
{
    const std::size_t steps = width + std::size_t(count - 1) * Lag;
    std::uint32_t held[BandRows];
    for (std::size_t t = 0; t < steps; ++t) {
        // The rows with a pixel in this step: first <= j < end.
        const int first = t < width ? 0 : int((t - width) / Lag + 1);
        const int end = std::min(count, int(t / Lag) + 1);
        for (int j = first; j < end; ++j) {
            const std::size_t x = t - std::size_t(j) * Lag;
            held[j] = heldColor(rows + j, pixels[j][x], x);
        }
        for (int j = first; j < end; ++j) {
            const std::size_t x = t - std::size_t(j) * Lag;
            mapHeld<Type>(lookup, rows + j, held[j], indexes[j] + x, x);
        }
    }
}

using BandMapper = void (*)(OctreePaletteLookup&, Cell* const*, const std::uint32_t* const*,
    std::uint32_t* const*, std::size_t, int);
constexpr BandMapper bandMappers[9] = {mapBand<0>, mapBand<1>, mapBand<2>, mapBand<3>, mapBand<4>,
    mapBand<5>, mapBand<6>, mapBand<7>, mapBand<8>};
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
    if (palette.colors.empty())
        return nullptr;
    ImagePixels source(image);
    const std::size_t width = source.width(), height = source.height();
    if (width == 0 || height == 0)
        return nullptr;
    DitheringOutput out(width, height, palette, format);
    // Each pixel's question waits on the answer before it: the lookup's
    // block answers keep most of them out of memory (see there).
    struct ByBlocks {
        OctreePaletteLookup& lookup;
        const bool before;
        explicit ByBlocks(OctreePaletteLookup& l) : lookup(l), before(l.answersByBlocks())
        {
            lookup.setAnswersByBlocks(true);
        }
        ~ByBlocks() { lookup.setAnswersByBlocks(before); }
    } byBlocks(*lookup_);
    const BandMapper mapper = bandMappers[type_ >= 1 && type_ <= 8 ? type_ : 0];

    // Accumulator rows for a band and the kernel's rows below it, used in
    // turn: row y's is ring[y % ringRows]. Rows below the image are written
    // and never read, as are the margins.
    const std::size_t ringRows = std::size_t(BandRows) + std::size_t(height_) - 1;
    const std::size_t cells = (width + 2 * Margin) * CellSize;
    std::vector<Cell> acc(ringRows * cells, Cell(0));
    std::vector<std::uint32_t> bandPixels(std::size_t(BandRows) * width),
        bandIndexes(std::size_t(BandRows) * width);
    std::vector<Cell*> rows(ringRows);
    const std::uint32_t* pixelRows[BandRows];
    std::uint32_t* indexRows[BandRows];
    for (int j = 0; j < BandRows; ++j) {
        pixelRows[j] = bandPixels.data() + std::size_t(j) * width;
        indexRows[j] = bandIndexes.data() + std::size_t(j) * width;
    }
    for (std::size_t y = 0; y < height; y += BandRows) {
        const int count = int(std::min<std::size_t>(BandRows, height - y));
        for (int j = 0; j < count; ++j) {
            const std::uint32_t* row = source.row(y + std::size_t(j));
            std::copy(row, row + width, bandPixels.data() + std::size_t(j) * width);
        }
        for (std::size_t i = 0; i < ringRows; ++i)
            rows[i] = acc.data() + ((y + i) % ringRows) * cells;
        mapper(*lookup_, rows.data(), pixelRows, indexRows, width, count);
        for (int j = 0; j < count; ++j) {
            out.putRow(y + std::size_t(j), indexRows[j]);
            // The row is done: its cells start again as those of row y + j + ringRows.
            std::fill(rows[std::size_t(j)], rows[std::size_t(j)] + cells, Cell(0));
        }
    }
    return out.finish();
}
