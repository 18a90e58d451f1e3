/*
 * Implements six colour quantisers that take packed 0xRRGGBB colours through addColor (MedianCut
 * instead takes a weighted colour list in its constructor), are told the target size through
 * reduce, and write their result with getPalette. Every palette entry is appended through
 * appendColor, and the R, G and B helpers pull 8-bit channels out of a packed colour. Wu and
 * NQuant rewrite their own state inside getPalette: Wu turns its histograms into cumulative sums,
 * and NQuant shifts its network down. A second getPalette call on either would therefore work on
 * altered data. DistinctHSB and NQuant draw from std::rand, so their output follows the rand
 * sequence.
 */
#include "LiteralQuantizers.h"

#include "utils/color/RGBAColor.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace literal {

namespace {
void appendColor(Palette<unsigned int>& p, std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    // Each 8-bit channel is widened to 16 bits by a left shift, so 0x80 becomes 0x8000 and 255
    // becomes 65280, not 65535. Alpha is always fully opaque.
    p.colors.emplace_back(r << 8, g << 8, b << 8, 65535u);
}
std::uint32_t R(std::uint32_t c) { return (c >> 16) & 0xFFu; }
std::uint32_t G(std::uint32_t c) { return (c >> 8) & 0xFFu; }
std::uint32_t B(std::uint32_t c) { return c & 0xFFu; }
} // namespace

// ---- median cut
MedianCut::Box::Box(WeightedColorList c) : colors(std::move(c))
{
    // The bounds start inverted (min 255, max 0), so the first colour sets them. A box with no
    // colours keeps a range of -255 on each axis.
    for (const WeightedColor& w : colors) {
        rMin = std::min<int>(rMin, R(w.color));
        rMax = std::max<int>(rMax, R(w.color));
        gMin = std::min<int>(gMin, G(w.color));
        gMax = std::max<int>(gMax, G(w.color));
        bMin = std::min<int>(bMin, B(w.color));
        bMax = std::max<int>(bMax, B(w.color));
    }
}

MedianCut::MedianCut(const WeightedColorList& colors)
{
    boxes_.push_back(std::make_unique<Box>(colors));
}

// Treats boxes_ as a queue. It takes the front box, splits it at the weighted median of its widest
// channel, and pushes both halves to the back. Boxes holding at most one colour are requeued
// unchanged. counter counts how many such boxes were seen in a row. When it reaches the queue
// size, no box can be split, so the method returns with fewer than n boxes.
void MedianCut::reduce(int n)
{
    const std::size_t want = static_cast<unsigned int>(n);
    if (boxes_.size() >= want)
        return;
    std::size_t counter = 0;
    do {
        std::unique_ptr<Box> box = std::move(boxes_.front());
        boxes_.pop_front();
        if (box->colors.size() <= 1) {
            boxes_.push_back(std::move(box));
            if (++counter == boxes_.size())
                return;
            continue;
        }
        counter = 0;
        const int rr = box->rMax - box->rMin, gr = box->gMax - box->gMin,
                  br = box->bMax - box->bMin;
        int shift = 0;
        // Ties prefer red, then green. For example, ranges of r=40, g=40, b=10 give a shift of 16,
        // so the split is on red.
        if (rr >= gr && rr >= br)
            shift = 16;
        else if (gr >= br)
            shift = 8;
        WeightedColorList sorted = box->colors;
        // A stable sort keeps the input order among equal channel values, which makes the split
        // point repeatable.
        std::stable_sort(
            sorted.begin(), sorted.end(), [shift](const WeightedColor& a, const WeightedColor& b) {
                return ((a.color >> shift) & 0xFFu) < ((b.color >> shift) & 0xFFu);
            });
        std::uint64_t total = 0;
        for (const WeightedColor& w : sorted)
            total += w.count;
        // The split is the first index whose running count passes half the total. With counts
        // 1,1,5 the total is 7 and half is 3; the running sums are 1,2,7, so i=2 and the boxes
        // become {1,1} and {5}. With counts 5,1,1 the first colour already passes half, so i=0 is
        // raised to 1. Because a box here has at least two colours, both halves are always
        // non-empty.
        std::size_t split = 1;
        std::uint64_t running = 0;
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            running += sorted[i].count;
            if (running > (total >> 1)) {
                split = i == 0 ? 1 : i;
                break;
            }
        }
        boxes_.push_back(
            std::make_unique<Box>(WeightedColorList(sorted.begin(), sorted.begin() + split)));
        boxes_.push_back(
            std::make_unique<Box>(WeightedColorList(sorted.begin() + split, sorted.end())));
    } while (boxes_.size() < want);
}

// Each non-empty box contributes its count-weighted mean colour, truncated. A box whose counts sum
// to zero contributes black.
void MedianCut::getPalette(Palette<unsigned int>& palette)
{
    for (const auto& box : boxes_) {
        if (box->colors.empty())
            continue;
        double r = 0, g = 0, b = 0, n = 0;
        for (const WeightedColor& w : box->colors) {
            r += double(R(w.color)) * double(w.count);
            g += double(G(w.color)) * double(w.count);
            b += double(B(w.color)) * double(w.count);
            n += double(w.count);
        }
        if (n == 0)
            appendColor(palette, 0, 0, 0);
        else
            appendColor(palette, std::uint32_t(r / n), std::uint32_t(g / n), std::uint32_t(b / n));
    }
}

// ---- popularity
void* Popularity::addColor(unsigned int c)
{
    // Keeps the top 6 bits of each channel, giving an 18-bit bucket key. For 0xFF8040 the parts
    // are 63, 32 and 16. Each bucket accumulates channel sums and a pixel count.
    const int key = int(((R(c) >> 2) << 12) | ((G(c) >> 2) << 6) | (B(c) >> 2));
    Bucket& b = buckets_[key];
    b.r += R(c);
    b.g += G(c);
    b.b += B(c);
    ++b.count;
    return nullptr;
}

void Popularity::getPalette(Palette<unsigned int>& palette)
{
    std::vector<Bucket> list;
    for (const auto& kv : buckets_)
        list.push_back(kv.second);
    // Buckets are sorted by count, highest first. Because the map yields ascending keys and the
    // sort is stable, buckets with equal counts stay in key order. The first n_ buckets each give
    // their mean colour.
    std::stable_sort(list.begin(), list.end(),
        [](const Bucket& a, const Bucket& b) { return a.count > b.count; });
    for (int i = 0; i < n_ && i < int(list.size()); ++i) {
        const Bucket& b = list[i];
        appendColor(palette, std::uint32_t(std::min<std::uint64_t>(b.r / b.count, 255)),
            std::uint32_t(std::min<std::uint64_t>(b.g / b.count, 255)),
            std::uint32_t(std::min<std::uint64_t>(b.b / b.count, 255)));
    }
}

// ---- uniform
void* Uniform::addColor(unsigned int c)
{
    // Red and green fall into 8 bins of 32 values (>>5) and blue into 4 bins of 64 (>>6). Each bin
    // keeps a sum and a count.
    rs_[R(c) >> 5] += R(c);
    ++rc_[R(c) >> 5];
    gs_[G(c) >> 5] += G(c);
    ++gc_[G(c) >> 5];
    bs_[B(c) >> 6] += B(c);
    ++bc_[B(c) >> 6];
    return nullptr;
}

void Uniform::getPalette(Palette<unsigned int>& palette)
{
    // Always emits 8*8*4 = 256 colours, one for every combination of per-bin channel means,
    // whatever reduce was given. An empty bin contributes 0 for that channel.
    auto mean = [](std::uint64_t s, std::uint64_t n) { return n ? std::uint32_t(s / n) : 0u; };
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
            for (int k = 0; k < 4; ++k)
                appendColor(
                    palette, mean(rs_[i], rc_[i]), mean(gs_[j], gc_[j]), mean(bs_[k], bc_[k]));
}

// ---- distinct HSB
void* DistinctHSB::addColor(unsigned int c)
{
    // Each distinct colour is stored once with an occurrence count. Its hue, saturation and value
    // are computed only on first sight and scaled by 5000000.
    auto it = entries_.find(c);
    if (it != entries_.end()) {
        ++it->second.count;
        return nullptr;
    }
    const HSVAColor<double> hsv(RGBAColor<unsigned int>(R(c) << 8, G(c) << 8, B(c) << 8, 65535u));
    entries_[c] = Entry {c, 1, hsv.h * 5000000.0, hsv.s * 5000000.0, hsv.v * 5000000.0};
    return nullptr;
}

void DistinctHSB::getPalette(Palette<unsigned int>& palette)
{
    // A target below 1 leaves the palette untouched.
    if (n_ < 1)
        return;
    const std::size_t n = std::size_t(n_);
    std::vector<Entry> list;
    for (const auto& kv : entries_)
        list.push_back(kv.second);
    // Filtering runs only when there are at least n distinct colours. Otherwise every colour goes
    // through the final count sort.
    if (!list.empty() && list.size() >= n) {
        std::size_t top = 0;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].count > list[top].count)
                top = i;
        // The most frequent colour is always placed first and removed from the list before the
        // shuffle.
        appendColor(palette, R(list[top].color), G(list[top].color), B(list[top].color));
        list.erase(list.begin() + std::ptrdiff_t(top));
        // Each position k from 1 upward is swapped with a random position j in 0..k. The shuffle
        // decides which of several entries sharing a component value survives the filtering below.
        for (std::size_t k = 1; k < list.size(); ++k) {
            const std::size_t j = std::size_t(std::rand()) % (k + 1);
            if (j != k)
                std::swap(list[k], list[j]);
        }
        bool enabled[3] = {true, true, true};
        // Each pass deduplicates the list by every still-enabled component, keeping the first
        // entry for each value. The map leaves the result sorted by that component. Among the
        // components whose deduplicated list still holds more than n entries, the last one in hue,
        // saturation, value order wins. The list is replaced by that result and the component is
        // disabled. Passes stop when no component leaves more than n entries, or when all three
        // have been used.
        for (;;) {
            int chosen = -1;
            std::vector<Entry> candidate;
            for (int c = 0; c < 3; ++c) {
                if (!enabled[c])
                    continue;
                auto comp = [c](const Entry& e) {
                    return c == 0 ? e.hue : (c == 1 ? e.saturation : e.value);
                };
                std::map<double, Entry> kept;
                for (const Entry& e : list)
                    kept.emplace(comp(e), e); // keeps the first of equal values
                if (kept.size() > n) {
                    candidate.clear();
                    for (const auto& kv : kept)
                        candidate.push_back(kv.second);
                    chosen = c;
                }
            }
            if (chosen < 0)
                break;
            list = candidate;
            enabled[chosen] = false;
            if (!enabled[0] && !enabled[1] && !enabled[2])
                break;
        }
    }
    // Remaining entries are appended by descending count. The size check counts the whole palette,
    // including the most frequent colour added above and any colours the palette held on entry.
    std::stable_sort(
        list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.count > b.count; });
    for (const Entry& e : list)
        if (palette.colors.size() < n)
            appendColor(palette, R(e.color), G(e.color), B(e.color));
}

// ---- Wu
namespace {
enum { BLUE = 0, GREEN = 1, RED = 2 };
}

// Builds a 33 by 33 by 33 histogram (35937 cells), where index 0 on each axis is a zero border for
// the cumulative sums. sq_ holds the squares of 0 to 255. capacity only reserves room in the pixel
// lists.
Wu::Wu(std::size_t capacity) : wt_(35937), mr_(35937), mg_(35937), mb_(35937), m2_(35937), sq_(256)
{
    for (int i = 0; i < 256; ++i)
        sq_[i] = i * i;
    cells_.reserve(capacity);
    values_.reserve(capacity);
}

void* Wu::addColor(unsigned int c)
{
    // Each channel is cut to 5 bits and moved up by one, so values land in 1..32; R=255 gives
    // 31+1=32. The cell gets a weight, the channel sums and the sum of squared channels.
    const int r = int(R(c) >> 3) + 1, g = int(G(c) >> 3) + 1, b = int(B(c) >> 3) + 1;
    const int i = at(r, g, b);
    ++wt_[i];
    mr_[i] += R(c);
    mg_[i] += G(c);
    mb_[i] += B(c);
    m2_[i] += double(sq_[G(c)] + sq_[R(c)] + sq_[B(c)]);
    cells_.push_back(std::uint32_t(i));
    values_.push_back(c);
    return nullptr;
}

// Combines the eight corners of a cumulative moment by inclusion-exclusion, giving the total over
// r0<r<=r1, g0<g<=g1, b0<b<=b1. This holds only after getPalette has made the arrays cumulative.
std::int64_t Wu::vol(const Box& c, const std::vector<std::int64_t>& m) const
{
    return m[at(c.r1, c.g1, c.b1)] - m[at(c.r1, c.g1, c.b0)] - m[at(c.r1, c.g0, c.b1)]
        + m[at(c.r1, c.g0, c.b0)] - m[at(c.r0, c.g1, c.b1)] + m[at(c.r0, c.g1, c.b0)]
        + m[at(c.r0, c.g0, c.b1)] - m[at(c.r0, c.g0, c.b0)];
}

// Returns the corner terms at the lower bound of axis dir. Added to top at pos, the result is the
// moment of the box with that axis narrowed to (lower, pos].
std::int64_t Wu::bottom(const Box& c, int dir, const std::vector<std::int64_t>& m) const
{
    if (dir == RED)
        return -m[at(c.r0, c.g1, c.b1)] + m[at(c.r0, c.g1, c.b0)] + m[at(c.r0, c.g0, c.b1)]
            - m[at(c.r0, c.g0, c.b0)];
    if (dir == GREEN)
        return -m[at(c.r1, c.g0, c.b1)] + m[at(c.r1, c.g0, c.b0)] + m[at(c.r0, c.g0, c.b1)]
            - m[at(c.r0, c.g0, c.b0)];
    return -m[at(c.r1, c.g1, c.b0)] + m[at(c.r1, c.g0, c.b0)] + m[at(c.r0, c.g1, c.b0)]
        - m[at(c.r0, c.g0, c.b0)];
}

std::int64_t Wu::top(const Box& c, int dir, int pos, const std::vector<std::int64_t>& m) const
{
    if (dir == RED)
        return m[at(pos, c.g1, c.b1)] - m[at(pos, c.g1, c.b0)] - m[at(pos, c.g0, c.b1)]
            + m[at(pos, c.g0, c.b0)];
    if (dir == GREEN)
        return m[at(c.r1, pos, c.b1)] - m[at(c.r1, pos, c.b0)] - m[at(c.r0, pos, c.b1)]
            + m[at(c.r0, pos, c.b0)];
    return m[at(c.r1, c.g1, pos)] - m[at(c.r1, c.g0, pos)] - m[at(c.r0, c.g1, pos)]
        + m[at(c.r0, c.g0, pos)];
}

// Returns the sum of squares minus the squared channel sums over the weight, which is the box's
// variance times its weight.
double Wu::var(const Box& c) const
{
    const double dr = double(vol(c, mr_)), dg = double(vol(c, mg_)), db = double(vol(c, mb_));
    const std::vector<double>& m = m2_;
    const double xx = m[at(c.r1, c.g1, c.b1)] - m[at(c.r1, c.g1, c.b0)] - m[at(c.r1, c.g0, c.b1)]
        + m[at(c.r1, c.g0, c.b0)] - m[at(c.r0, c.g1, c.b1)] + m[at(c.r0, c.g1, c.b0)]
        + m[at(c.r0, c.g0, c.b1)] - m[at(c.r0, c.g0, c.b0)];
    return xx - (dr * dr + dg * dg + db * db) / double(vol(c, wt_));
}

// Tries each cut position i in [first, last) on axis dir. The lower part is (lower, i] and the
// upper part is the rest of the box. A cut scores the sum over both parts of squared channel sums
// over weight, and positions leaving either part empty are skipped. *cut stays -1 unless some
// score is positive.
double Wu::maximize(const Box& c, int dir, int first, int last, int* cut, std::int64_t wr,
    std::int64_t wg, std::int64_t wb, std::int64_t ww) const
{
    const std::int64_t br = bottom(c, dir, mr_), bg = bottom(c, dir, mg_), bb = bottom(c, dir, mb_),
                       bw = bottom(c, dir, wt_);
    double max = 0.0;
    *cut = -1;
    for (int i = first; i < last; ++i) {
        std::int64_t hr = br + top(c, dir, i, mr_), hg = bg + top(c, dir, i, mg_),
                     hb = bb + top(c, dir, i, mb_), hw = bw + top(c, dir, i, wt_);
        if (hw == 0)
            continue;
        double temp = (double(hr) * hr + double(hg) * hg + double(hb) * hb) / double(hw);
        hr = wr - hr;
        hg = wg - hg;
        hb = wb - hb;
        hw = ww - hw;
        if (hw == 0)
            continue;
        temp += (double(hr) * hr + double(hg) * hg + double(hb) * hb) / double(hw);
        if (temp > max) {
            max = temp;
            *cut = i;
        }
    }
    return max;
}

// Picks the axis with the highest score, with ties going to red and then green. It returns false
// exactly when all three scores are 0: red then wins with cr of -1, while any positive winner has
// a valid cut.
bool Wu::cut(Box& s1, Box& s2) const
{
    const std::int64_t wr = vol(s1, mr_), wg = vol(s1, mg_), wb = vol(s1, mb_), ww = vol(s1, wt_);
    int cr, cg, cb;
    const double maxr = maximize(s1, RED, s1.r0 + 1, s1.r1, &cr, wr, wg, wb, ww);
    const double maxg = maximize(s1, GREEN, s1.g0 + 1, s1.g1, &cg, wr, wg, wb, ww);
    const double maxb = maximize(s1, BLUE, s1.b0 + 1, s1.b1, &cb, wr, wg, wb, ww);
    int dir;
    if (maxr >= maxg && maxr >= maxb) {
        dir = RED;
        if (cr < 0)
            return false;
    } else if (maxg >= maxr && maxg >= maxb) {
        dir = GREEN;
    } else {
        dir = BLUE;
    }
    // s1 keeps the lower part, and s2 takes the upper part along with s1's old upper bounds. vol
    // is the cell count, which getPalette uses to skip single-cell boxes.
    s2.r1 = s1.r1;
    s2.g1 = s1.g1;
    s2.b1 = s1.b1;
    if (dir == RED) {
        s2.r0 = s1.r1 = cr;
        s2.g0 = s1.g0;
        s2.b0 = s1.b0;
    } else if (dir == GREEN) {
        s2.g0 = s1.g1 = cg;
        s2.r0 = s1.r0;
        s2.b0 = s1.b0;
    } else {
        s2.b0 = s1.b1 = cb;
        s2.r0 = s1.r0;
        s2.g0 = s1.g0;
    }
    s1.vol = (s1.r1 - s1.r0) * (s1.g1 - s1.g0) * (s1.b1 - s1.b0);
    s2.vol = (s2.r1 - s2.r0) * (s2.g1 - s2.g0) * (s2.b1 - s2.b0);
    return true;
}

void Wu::getPalette(Palette<unsigned int>& palette)
{
    // Cumulative moments.
    for (int r = 1; r <= 32; ++r) {
        // Builds 3-D prefix sums in place. line runs along b, area[b] accumulates lines over g,
        // and i2 is the same (g, b) cell in plane r-1. Afterwards each cell holds the total over
        // every cell with r'<=r, g'<=g and b'<=b.
        std::int64_t area[33] = {}, ar[33] = {}, ag[33] = {}, ab[33] = {};
        double area2[33] = {};
        for (int g = 1; g <= 32; ++g) {
            std::int64_t line = 0, lr = 0, lg = 0, lb = 0;
            double line2 = 0;
            for (int b = 1; b <= 32; ++b) {
                const int i1 = at(r, g, b), i2 = i1 - 1089;
                line += wt_[i1];
                lr += mr_[i1];
                lg += mg_[i1];
                lb += mb_[i1];
                line2 += m2_[i1];
                area[b] += line;
                ar[b] += lr;
                ag[b] += lg;
                ab[b] += lb;
                area2[b] += line2;
                wt_[i1] = wt_[i2] + area[b];
                mr_[i1] = mr_[i2] + ar[b];
                mg_[i1] = mg_[i2] + ag[b];
                mb_[i1] = mb_[i2] + ab[b];
                m2_[i1] = m2_[i2] + area2[b];
            }
        }
    }
    // Starting from the whole cube in box 0, each step cuts the box with the largest variance. A
    // failed cut zeroes that box's variance and retries the same i. Single-cell boxes get variance
    // 0, so they are never chosen. If the best variance is not positive, K shrinks to the i+1
    // boxes made so far.
    int K = k_;
    std::vector<Box> cube(std::size_t(std::max(K, 1)));
    std::vector<double> vv(cube.size(), 0.0);
    if (K > 1) {
        int next = 0;
        for (int i = 1; i < K; ++i) {
            if (cut(cube[next], cube[i])) {
                vv[next] = cube[next].vol > 1 ? var(cube[next]) : 0.0;
                vv[i] = cube[i].vol > 1 ? var(cube[i]) : 0.0;
            } else {
                vv[next] = 0.0;
                i--;
            }
            next = 0;
            double temp = vv[0];
            for (int k = 1; k <= i; ++k)
                if (vv[k] > temp) {
                    temp = vv[k];
                    next = k;
                }
            if (temp <= 0.0) {
                K = i + 1;
                break;
            }
        }
    }
    // Box means come from the moment sums, truncated. A box with zero weight keeps a mean of 0.
    std::vector<int> meanR(std::size_t(std::max(K, 0))), meanG(meanR.size()), meanB(meanR.size());
    for (int k = 0; k < K; ++k) {
        const std::int64_t w = vol(cube[k], wt_);
        if (w) {
            meanR[k] = int(vol(cube[k], mr_) / w);
            meanG[k] = int(vol(cube[k], mg_) / w);
            meanB[k] = int(vol(cube[k], mb_) / w);
        }
    }
    std::vector<std::uint64_t> tr(meanR.size()), tg(meanR.size()), tb(meanR.size()),
        tn(meanR.size());
    // Every fed pixel is reassigned to the nearest box mean by squared distance, with the first
    // box winning ties. Each palette colour is then the average of the pixels assigned to it, and
    // a box that receives none yields black.
    for (std::uint32_t c : values_) {
        int best = 0, bestD = INT_MAX;
        for (int k = 0; k < K; ++k) {
            const int db = int(B(c)) - meanB[k], dg = int(G(c)) - meanG[k],
                      dr = int(R(c)) - meanR[k];
            const int d = db * db + dg * dg + dr * dr;
            if (d < bestD) {
                bestD = d;
                best = k;
            }
        }
        // With K below 1 there are no means, so no pixel is assigned and the palette stays empty.
        if (K < 1)
            break;
        tr[best] += R(c);
        tg[best] += G(c);
        tb[best] += B(c);
        ++tn[best];
    }
    for (int k = 0; k < K; ++k) {
        if (tn[k] == 0)
            appendColor(palette, 0, 0, 0);
        else
            appendColor(palette, std::uint32_t(tr[k] / tn[k]), std::uint32_t(tg[k] / tn[k]),
                std::uint32_t(tb[k] / tn[k]));
    }
    // Only the pixel lists are cleared. The histograms stay cumulative.
    values_.clear();
    cells_.clear();
}

// ---- NeuQuant
NQuant::NQuant(int n) : n_(std::max(n, 0))
{
    // Neurons start on the grey diagonal in channel units scaled by 16: with n=4 they sit at 0,
    // 1024, 2048 and 3072. radius_ is (n/8)*64, so rad_ is n/8; n=256 gives 32. A rad_ of 1 or
    // less is set to 0, which turns off neighbour updates.
    for (int i = 0; i < n_; ++i) {
        const int v = int((std::int64_t(i) << 12) / n_);
        net_.push_back({v, v, v, 0});
        bias_.push_back(0);
        freq_.push_back(65536 / n_);
    }
    radpower_.resize(std::size_t(n_ >> 3));
    radius_ = (n_ >> 3) << 6;
    rad_ = radius_ >> 6;
    if (rad_ <= 1)
        rad_ = 0;
    radPower();
}

// Sets radpower_[j] to ((rad^2 - j^2) * 256 / rad^2) * alpha_, falling from 256*alpha_ at j=0
// toward the edge. radpower_ is sized for the starting rad_, which only ever shrinks.
void NQuant::radPower()
{
    for (int j = 0; j < rad_; ++j)
        radpower_[j] = (((rad_ * rad_ - j * j) << 8) / (rad_ * rad_)) * alpha_;
}

void* NQuant::addColor(unsigned int c)
{
    // Learns from roughly one colour in factor_ (10), picked by std::rand.
    if (std::rand() % factor_ == 0 && n_ > 0)
        learn(c);
    return nullptr;
}

void NQuant::learn(std::uint32_t c)
{
    // Input channels are scaled by 16 to match the network.
    const int b = int(B(c) << 4), g = int(G(c) << 4), r = int(R(c) << 4);
    int bestd = INT_MAX, bestbiasd = INT_MAX, bestpos = -1, bestbiaspos = -1;
    // bestpos is the nearest neuron by L1 distance. bestbiaspos is the nearest once its bias is
    // subtracted. Every neuron's freq_ decays by 1/1024, and bias_ rises by the same amount
    // shifted left 10. The nearest neuron then gains 64 in freq_ and loses 65536 in bias_, which
    // weakens its hold on later picks.
    for (int i = 0; i < n_; ++i) {
        const std::vector<int>& nn = net_[i];
        const int dist = std::abs(nn[0] - b) + std::abs(nn[1] - g) + std::abs(nn[2] - r);
        if (dist < bestd) {
            bestd = dist;
            bestpos = i;
        }
        const int biasdist = dist - (bias_[i] >> 12);
        if (biasdist < bestbiasd) {
            bestbiasd = biasdist;
            bestbiaspos = i;
        }
        const int betafreq = freq_[i] >> 10;
        freq_[i] -= betafreq;
        bias_[i] += betafreq << 10;
    }
    freq_[bestpos] += 64;
    bias_[bestpos] -= 65536;
    const int i = bestbiaspos;
    // Only the bias winner moves toward the colour, by alpha_/1024 of the gap.
    std::vector<int>& w = net_[i];
    w[0] -= (alpha_ * (w[0] - b)) / 1024;
    w[1] -= (alpha_ * (w[1] - g)) / 1024;
    w[2] -= (alpha_ * (w[2] - r)) / 1024;
    // Neighbours at distance m on both sides move by radpower_[m]/262144 of their gap. lo and hi
    // are clamped so that only indices 0..n_-1 are touched.
    if (rad_) {
        int lo = i - rad_;
        if (lo < -1)
            lo = -1;
        int hi = i + rad_;
        if (hi > n_)
            hi = n_;
        int j = i + 1, k = i - 1, m = 1;
        while (j < hi || k > lo) {
            const int a = radpower_[m++];
            if (j < hi) {
                std::vector<int>& p = net_[j++];
                p[0] -= (a * (p[0] - b)) / 262144;
                p[1] -= (a * (p[1] - g)) / 262144;
                p[2] -= (a * (p[2] - r)) / 262144;
            }
            if (k > lo) {
                std::vector<int>& p = net_[k--];
                p[0] -= (a * (p[0] - b)) / 262144;
                p[1] -= (a * (p[1] - g)) / 262144;
                p[2] -= (a * (p[2] - r)) / 262144;
            }
        }
    }
    // After each sample, alpha_ loses 1/39 and radius_ loses 1/30, with integer division. alpha_
    // stops at 38 once alpha_/39 reaches 0, and radius_ stops at 29. rad_ and radpower_ are then
    // recomputed from the new values.
    alpha_ -= alpha_ / alphadec_;
    radius_ -= radius_ / 30;
    rad_ = radius_ >> 6;
    if (rad_ <= 1)
        rad_ = 0;
    radPower();
}

void NQuant::getPalette(Palette<unsigned int>& palette)
{
    // Shifts each channel back down by 4 to undo the scaling and stores the neuron index in slot
    // 3. Colours are appended in network order, with red read from slot 2.
    for (int i = 0; i < n_; ++i) {
        net_[i][0] >>= 4;
        net_[i][1] >>= 4;
        net_[i][2] >>= 4;
        net_[i][3] = i;
    }
    for (int i = 0; i < n_; ++i)
        appendColor(palette, std::uint32_t(net_[i][2]), std::uint32_t(net_[i][1]),
            std::uint32_t(net_[i][0]));
}

} // namespace literal
