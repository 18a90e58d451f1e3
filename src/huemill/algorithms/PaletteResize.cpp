/*
 * resizePalette compares the target size with the entry count and dispatches to extend or reduce.
 * The stretching and sampling methods read evenly spread positions from samplePositions, and
 * Average walks consecutive position pairs through averageOf. The padding and pruning methods copy
 * runs from the source ends instead. Every path builds a new palette.
 */
#include "huemill/algorithms/PaletteResize.h"

#include <algorithm>
#include <cmath>

namespace {

Palette16 extend(const Palette16& source, int n, int method, const Color16& background)
{
    const std::vector<Color16>& s = source.colors;
    const int count = static_cast<int>(s.size());
    Palette16 result;
    std::vector<Color16>& out = result.colors;
    // The method is checked first, so an unknown method gives an empty palette even for an empty
    // source.
    if (method < EXTEND_INTERPOLATE || method > EXTEND_CENTER_BACKGROUND)
        return result;
    if (method == EXTEND_APPEND_LAST || method == EXTEND_APPEND_BACKGROUND)
        result.hints = source.hints;
    if (count == 0) {
        // Nothing to stretch or repeat: only the background is left.
        out.assign(n, background);
        return result;
    }
    out.reserve(n);
    // pad is positive here, because extend is only reached when the source is shorter than n.
    const int pad = n - count;
    switch (method) {
    case EXTEND_INTERPOLATE: {
        for (double p : samplePositions(count, n)) {
            const double f = std::floor(p);
            const int lo = static_cast<int>(f);
            // The guard keeps hi a valid index by falling back to lo. For example, count 3 and n 5
            // give positions 0, 0.5, 1, 1.5 and 2; at 1.5, lo is 1, hi is 2 and the weight is 0.5.
            int hi = static_cast<int>(std::ceil(p));
            if (hi > count - 1)
                hi = lo;
            out.push_back(Color16::interpolate(s[lo], s[hi], p - f));
        }
        break;
    }
    case EXTEND_DUPLICATE:
        for (double p : samplePositions(count, n))
            out.push_back(s[std::min(static_cast<int>(std::floor(p + 0.5)), count - 1)]);
        break;
    case EXTEND_STRETCH_BACKGROUND: {
        // Each source entry appears only at the first position that floors to it, and later
        // positions on the same entry get the background. Count 2 and n 4 floor to 0, 0, 0 and 1,
        // giving s0, background, background, s1.
        int previous = -1;
        for (double p : samplePositions(count, n)) {
            const int j = static_cast<int>(std::floor(p));
            out.push_back(j == previous ? background : s[j]);
            previous = j;
        }
        break;
    }
    case EXTEND_APPEND_LAST:
        out = s;
        out.resize(n, s.back());
        break;
    case EXTEND_PREPEND_FIRST:
        out.assign(pad, s.front());
        out.insert(out.end(), s.begin(), s.end());
        break;
    case EXTEND_CENTER_FIRST_LAST:
        // pad / 2 rounds down, so an odd pad puts the extra copy at the end. Count 3 and n 8 give
        // pad 5: two firsts in front and three lasts after.
        out.assign(pad / 2, s.front());
        out.insert(out.end(), s.begin(), s.end());
        out.resize(n, s.back());
        break;
    case EXTEND_APPEND_BACKGROUND:
        out = s;
        out.resize(n, background);
        break;
    case EXTEND_PREPEND_BACKGROUND:
        out.assign(pad, background);
        out.insert(out.end(), s.begin(), s.end());
        break;
    case EXTEND_CENTER_BACKGROUND:
        out.assign(pad / 2, background);
        out.insert(out.end(), s.begin(), s.end());
        out.resize(n, background);
        break;
    }
    return result;
}

// Weighted mean of the stretch from the previous position d to e, in 8-bit
// channel values: the entry at d weighted 1 - frac(d), the interior entries
// fully, the entry at ceil(e) with frac(d).
Color16 averageOf(const std::vector<Color16>& s, double d, double e)
{
    const int last = static_cast<int>(s.size()) - 1;
    double sum[3] = {0, 0, 0};
    int m = 0;
    // The loop sums the entries from ceil(d) up to, but not including, floor(e), and m counts
    // them.
    for (int k = static_cast<int>(std::ceil(d)); k < static_cast<int>(std::floor(e)); ++k, ++m) {
        sum[0] += s[k].r >> 8;
        sum[1] += s[k].g >> 8;
        sum[2] += s[k].b >> 8;
    }
    const double f = d - std::trunc(d);
    const Color16& lo = s[static_cast<int>(std::floor(d))];
    const Color16& hi = s[std::min(static_cast<int>(std::ceil(e)), last)];
    const double t = m + (1 - f) + f;
    auto mean = [&](unsigned int l, double interior, unsigned int h) {
        const double v = ((l >> 8) * (1 - f) + interior + (h >> 8) * f) / t;
        return static_cast<unsigned int>(v) << 8; // v lies within 0..255
    };
    return Color16(
        mean(lo.r, sum[0], hi.r), mean(lo.g, sum[1], hi.g), mean(lo.b, sum[2], hi.b), 65535);
}

Palette16 reduce(const Palette16& source, int n, int method)
{
    const std::vector<Color16>& s = source.colors;
    const int count = static_cast<int>(s.size());
    Palette16 result;
    std::vector<Color16>& out = result.colors;
    switch (method) {
    case REDUCE_NEAREST:
        for (double p : samplePositions(count, n))
            out.push_back(s[static_cast<int>(p)]);
        break;
    case REDUCE_AVERAGE: {
        // d starts at 0 and then trails e, so the first output has d = e = 0 and is s[0] itself.
        double d = 0;
        for (double e : samplePositions(count, n)) {
            out.push_back(averageOf(s, d, e));
            d = e;
        }
        break;
    }
    case REDUCE_PRUNE_BACK:
        out.assign(s.begin(), s.begin() + n);
        break;
    case REDUCE_PRUNE_FRONT:
        out.assign(s.end() - n, s.end());
        break;
    case REDUCE_PRUNE_SIDES: {
        // (count - n) / 2 entries are dropped from the front and the rest from the back. Count 10
        // and n 5 keep entries 2 to 6.
        const int front = (count - n) / 2;
        out.assign(s.begin() + front, s.begin() + front + n);
        break;
    }
    case REDUCE_PRUNE_CENTER:
        // n / 2 entries are kept from the front and n - n / 2 from the back. Count 10 and n 5 keep
        // entries 0, 1, 7, 8 and 9.
        out.assign(s.begin(), s.begin() + n / 2);
        out.insert(out.end(), s.end() - (n - n / 2), s.end());
        break;
    default:
        break;
    }
    return result;
}

} // namespace

std::vector<double> samplePositions(int count, int n)
{
    std::vector<double> positions;
    // For n = 1 the formula would divide by n - 1 = 0, hence the special case below.
    if (n <= 0)
        return positions;
    positions.reserve(n);
    if (n == 1) {
        positions.push_back(0.0);
        return positions;
    }
    for (int i = 0; i < n; ++i)
        positions.push_back((static_cast<double>(i) * (count - 1)) / (n - 1));
    return positions;
}

Palette<unsigned int> resizePalette(const Palette<unsigned int>& source, int size,
    int extensionMethod, int reductionMethod, const RGBAColor<unsigned int>& background)
{
    // A negative size counts as 0, so a non-empty source goes to reduce with n = 0.
    const int n = std::max(size, 0);
    const int count = static_cast<int>(source.colors.size());
    if (count < n)
        return extend(source, n, extensionMethod, background);
    if (count > n)
        return reduce(source, n, reductionMethod);
    return source;
}
