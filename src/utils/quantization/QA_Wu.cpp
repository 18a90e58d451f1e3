/*
 * Wu's variance-cutting quantiser. Fed colours collect in a ColorHistogram keyed by octree key.
 * getPalette folds that histogram into a 32 × 32 × 32 grid of cells holding pixel counts, channel
 * sums and sums of squares, then makes those tables cumulative so that any box's totals take eight
 * lookups. It greedily cuts the colour cube into boxes by largest variance, gives every histogram
 * colour to the box with the nearest mean, and emits each box's mean of its assigned colours. The
 * tables are converted in place, so buildMoments must run before cumulate, and cumulate only once.
 */
#include "utils/quantization/QA_Wu.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {
// Direction codes for maximize, bottom, top and cut; the switches treat any value other than Red
// or Green as blue.
enum { Blue = 0, Green = 1, Red = 2 };
// No more boxes than occupied cells can ever be made.
constexpr int MaxBoxes = 32 * 32 * 32;
// The depth of the octree nodes whose colours search their candidate boxes
// one by one: cubes of 4 values a side, runs of 64 keys.
constexpr int SearchDepth = 6;
} // namespace

// Every table holds Cells entries. Only coordinates 1..32 are ever written, so coordinate 0 stays
// the zero border that the cumulative lookups read.
QA_Wu::QA_Wu(std::size_t)
    : weights_(Cells), redMoments_(Cells), greenMoments_(Cells), blueMoments_(Cells),
      squares_(Cells), tags_(Cells)
{ }

QA_Wu::~QA_Wu() = default;

void* QA_Wu::addColor(unsigned int color)
{
    addColors(&color, 1);
    return nullptr;
}

void QA_Wu::addColors(const std::uint32_t* colors, std::size_t count)
{
    if (!histogram_)
        histogram_ = std::make_unique<ColorHistogram>();
    histogram_->add(colors, count);
}

void QA_Wu::addHistogram(std::unique_ptr<ColorHistogram> histogram)
{
    // With no histogram yet, the given one is adopted whole; otherwise each of its keys is
    // re-added with its count, and it is freed on return.
    if (!histogram_) {
        histogram_ = std::move(histogram);
        return;
    }
    histogram->forEach([this](std::uint32_t key, std::uint32_t count) {
        histogram_->add(ColorKey::toColor(key), count);
    });
}

void QA_Wu::buildMoments()
{
    if (!histogram_)
        return;
    // One Wu cell (the top 5 bits of each channel) is a run of 512 keys.
    for (std::uint32_t run = 0; run < (1u << 15); ++run) {
        if (!histogram_->table().blockTouched(run))
            continue;
        const ColorHistogram::RunSums s = histogram_->sums(run << 9, 512);
        if (s.pixels == 0)
            continue;
        // The run's first key gives a colour whose top 5 bits per channel name the cell, and +1
        // keeps clear of the zero border. Red 200, for example, gives 200 >> 3 = 25, which becomes
        // coordinate 26.
        const std::uint32_t c = ColorKey::toColor(run << 9);
        const int i = cellIndex(
            int((c >> 19) & 31u) + 1, int((c >> 11) & 31u) + 1, int((c >> 3) & 31u) + 1);
        weights_[i] += static_cast<std::int64_t>(s.pixels);
        redMoments_[i] += static_cast<std::int64_t>(s.red);
        greenMoments_[i] += static_cast<std::int64_t>(s.green);
        blueMoments_[i] += static_cast<std::int64_t>(s.blue);
        squares_[i] += static_cast<double>(s.squares);
    }
}

// Turns each table in place into 3-D cumulative sums, so that entry (r, g, b) ends up holding the
// total of all cells with coordinates no greater. The line sums run along blue, area[b] adds those
// lines over green, and the plane one red step down is added last.
void QA_Wu::cumulate()
{
    for (int r = 1; r <= 32; ++r) {
        std::int64_t area[33] = {}, areaR[33] = {}, areaG[33] = {}, areaB[33] = {};
        double area2[33] = {};
        for (int g = 1; g <= 32; ++g) {
            std::int64_t line = 0, lineR = 0, lineG = 0, lineB = 0;
            double line2 = 0;
            for (int b = 1; b <= 32; ++b) {
                const int i1 = cellIndex(r, g, b);
                line += weights_[i1];
                lineR += redMoments_[i1];
                lineG += greenMoments_[i1];
                lineB += blueMoments_[i1];
                line2 += squares_[i1];
                area[b] += line;
                areaR[b] += lineR;
                areaG[b] += lineG;
                areaB[b] += lineB;
                area2[b] += line2;
                // Stepping back 1089 = 33 × 33 entries reaches the same g and b one red plane
                // down, which is already cumulative because r runs upward.
                const int i2 = i1 - 1089;
                weights_[i1] = weights_[i2] + area[b];
                redMoments_[i1] = redMoments_[i2] + areaR[b];
                greenMoments_[i1] = greenMoments_[i2] + areaG[b];
                blueMoments_[i1] = blueMoments_[i2] + areaB[b];
                squares_[i1] = squares_[i2] + area2[b];
            }
        }
    }
}

// Total of m over the box's cells (r0, r1] × (g0, g1] × (b0, b1], found by inclusion and exclusion
// of the eight cumulative corners; lower bounds are exclusive, matching the loops in tagBoxes.
std::int64_t QA_Wu::volume(const WuBox& c, const std::vector<std::int64_t>& m) const
{
    return m[cellIndex(c.r1, c.g1, c.b1)] - m[cellIndex(c.r1, c.g1, c.b0)]
        - m[cellIndex(c.r1, c.g0, c.b1)] + m[cellIndex(c.r1, c.g0, c.b0)]
        - m[cellIndex(c.r0, c.g1, c.b1)] + m[cellIndex(c.r0, c.g1, c.b0)]
        + m[cellIndex(c.r0, c.g0, c.b1)] - m[cellIndex(c.r0, c.g0, c.b0)];
}

// The four corner terms of volume that lie on the box's lower face in dir. Added to top(pos), they
// give the totals of the slab from that face up to and including plane pos, for example red cells
// (r0, pos].
std::int64_t QA_Wu::bottom(const WuBox& c, int dir, const std::vector<std::int64_t>& m) const
{
    switch (dir) {
    case Red:
        return -m[cellIndex(c.r0, c.g1, c.b1)] + m[cellIndex(c.r0, c.g1, c.b0)]
            + m[cellIndex(c.r0, c.g0, c.b1)] - m[cellIndex(c.r0, c.g0, c.b0)];
    case Green:
        return -m[cellIndex(c.r1, c.g0, c.b1)] + m[cellIndex(c.r1, c.g0, c.b0)]
            + m[cellIndex(c.r0, c.g0, c.b1)] - m[cellIndex(c.r0, c.g0, c.b0)];
    default:
        return -m[cellIndex(c.r1, c.g1, c.b0)] + m[cellIndex(c.r1, c.g0, c.b0)]
            + m[cellIndex(c.r0, c.g1, c.b0)] - m[cellIndex(c.r0, c.g0, c.b0)];
    }
}

std::int64_t QA_Wu::top(const WuBox& c, int dir, int pos, const std::vector<std::int64_t>& m) const
{
    switch (dir) {
    case Red:
        return m[cellIndex(pos, c.g1, c.b1)] - m[cellIndex(pos, c.g1, c.b0)]
            - m[cellIndex(pos, c.g0, c.b1)] + m[cellIndex(pos, c.g0, c.b0)];
    case Green:
        return m[cellIndex(c.r1, pos, c.b1)] - m[cellIndex(c.r1, pos, c.b0)]
            - m[cellIndex(c.r0, pos, c.b1)] + m[cellIndex(c.r0, pos, c.b0)];
    default:
        return m[cellIndex(c.r1, c.g1, pos)] - m[cellIndex(c.r1, c.g0, pos)]
            - m[cellIndex(c.r0, c.g1, pos)] + m[cellIndex(c.r0, c.g0, pos)];
    }
}

// Sum of the squared distances of the box's pixels from their mean, weighted by count: the summed
// squares less |channel sums|² / pixels.
double QA_Wu::variance(const WuBox& c) const
{
    const double dr = static_cast<double>(volume(c, redMoments_));
    const double dg = static_cast<double>(volume(c, greenMoments_));
    const double db = static_cast<double>(volume(c, blueMoments_));
    const std::vector<double>& m = squares_;
    const double xx = m[cellIndex(c.r1, c.g1, c.b1)] - m[cellIndex(c.r1, c.g1, c.b0)]
        - m[cellIndex(c.r1, c.g0, c.b1)] + m[cellIndex(c.r1, c.g0, c.b0)]
        - m[cellIndex(c.r0, c.g1, c.b1)] + m[cellIndex(c.r0, c.g1, c.b0)]
        + m[cellIndex(c.r0, c.g0, c.b1)] - m[cellIndex(c.r0, c.g0, c.b0)];
    return xx - (dr * dr + dg * dg + db * db) / static_cast<double>(volume(c, weights_));
}

// Tries every plane i in [first, last) as a cut in dir, with the lower half (start, i] and the
// upper half the rest of the box. The score |sums|²/pixels of both halves rises as their total
// variance falls, since the box's sum of squares is fixed. Returns the best score with its plane
// in cut, or 0 with cut -1 when no plane leaves both halves with pixels.
double QA_Wu::maximize(const WuBox& box, int dir, int first, int last, int& cut, std::int64_t wr,
    std::int64_t wg, std::int64_t wb, std::int64_t ww) const
{
    const std::int64_t baseR = bottom(box, dir, redMoments_),
                       baseG = bottom(box, dir, greenMoments_),
                       baseB = bottom(box, dir, blueMoments_), baseW = bottom(box, dir, weights_);
    double best = 0.0;
    cut = -1;
    for (int i = first; i < last; ++i) {
        std::int64_t hr = baseR + top(box, dir, i, redMoments_);
        std::int64_t hg = baseG + top(box, dir, i, greenMoments_);
        std::int64_t hb = baseB + top(box, dir, i, blueMoments_);
        std::int64_t hw = baseW + top(box, dir, i, weights_);
        // An empty lower half is skipped, which also keeps the division away from zero.
        if (hw == 0)
            continue;
        double temp = (static_cast<double>(hr) * hr + static_cast<double>(hg) * hg
                          + static_cast<double>(hb) * hb)
            / static_cast<double>(hw);
        hr = wr - hr;
        hg = wg - hg;
        hb = wb - hb;
        hw = ww - hw;
        if (hw == 0)
            continue;
        temp += (static_cast<double>(hr) * hr + static_cast<double>(hg) * hg
                    + static_cast<double>(hb) * hb)
            / static_cast<double>(hw);
        if (temp > best) {
            best = temp;
            cut = i;
        }
    }
    return best;
}

// Splits set1 along the direction whose best cut scores highest, with ties going to red, then
// green; set1 keeps the lower part, set2 takes the upper, and each volume becomes a count of
// cells. Returns false, leaving both boxes untouched, when no direction scored above 0, because
// red then wins the comparison with cutR at -1.
bool QA_Wu::cut(WuBox& set1, WuBox& set2) const
{
    const std::int64_t wr = volume(set1, redMoments_), wg = volume(set1, greenMoments_),
                       wb = volume(set1, blueMoments_), ww = volume(set1, weights_);
    int cutR, cutG, cutB;
    const double maxR = maximize(set1, Red, set1.r0 + 1, set1.r1, cutR, wr, wg, wb, ww);
    const double maxG = maximize(set1, Green, set1.g0 + 1, set1.g1, cutG, wr, wg, wb, ww);
    const double maxB = maximize(set1, Blue, set1.b0 + 1, set1.b1, cutB, wr, wg, wb, ww);
    int dir;
    if (maxR >= maxG && maxR >= maxB) {
        dir = Red;
        if (cutR < 0)
            return false;
    } else if (maxG >= maxR && maxG >= maxB) {
        dir = Green;
    } else {
        dir = Blue;
    }
    set2.r1 = set1.r1;
    set2.g1 = set1.g1;
    set2.b1 = set1.b1;
    switch (dir) {
    case Red:
        set2.r0 = set1.r1 = cutR;
        set2.g0 = set1.g0;
        set2.b0 = set1.b0;
        break;
    case Green:
        set2.g0 = set1.g1 = cutG;
        set2.r0 = set1.r0;
        set2.b0 = set1.b0;
        break;
    default:
        set2.b0 = set1.b1 = cutB;
        set2.r0 = set1.r0;
        set2.g0 = set1.g0;
        break;
    }
    // A red cut at 16 of (0, 32] leaves set1 with (0, 16] and set2 with (16, 32].
    set1.volume = (set1.r1 - set1.r0) * (set1.g1 - set1.g0) * (set1.b1 - set1.b0);
    set2.volume = (set2.r1 - set2.r0) * (set2.g1 - set2.g0) * (set2.b1 - set2.b0);
    return true;
}

// Greedily splits into at most min(wanted_, 32768) boxes: each round cuts the box of largest
// variance into the next free slot, and splitting stops early once every box has variance 0.
// Returns the number of boxes made; a count below 1 is returned unchanged, although one box is
// still allocated.
int QA_Wu::partition()
{
    int k = std::min(wanted_, MaxBoxes);
    boxes_.assign(static_cast<std::size_t>(std::max(k, 1)), WuBox());
    std::vector<double> variances(boxes_.size(), 0.0);
    if (k > 1) {
        int next = 0;
        for (int i = 1; i < k; ++i) {
            if (cut(boxes_[next], boxes_[i])) {
                // A one-cell box cannot be cut further, so its variance counts as 0.
                variances[next] = boxes_[next].volume > 1 ? variance(boxes_[next]) : 0.0;
                variances[i] = boxes_[i].volume > 1 ? variance(boxes_[i]) : 0.0;
            } else {
                variances[next] = 0.0;
                // The uncuttable box is retired with variance 0, and the same slot is tried again
                // with the next box.
                --i;
            }
            next = 0;
            double temp = variances[0];
            for (int j = 1; j <= i; ++j)
                if (variances[j] > temp) {
                    temp = variances[j];
                    next = j;
                }
            // No box is left to cut, so the i + 1 boxes made so far are kept.
            if (temp <= 0.0) {
                k = i + 1;
                break;
            }
        }
    }
    if (k >= 1)
        boxes_.resize(static_cast<std::size_t>(k));
    return k;
}

// Gives each box the truncated mean of its cells' pixels (0 for a box without pixels) and records
// in tags_ which box each of its cells belongs to.
QA_Wu::BoxMeans QA_Wu::tagBoxes()
{
    const int k = static_cast<int>(boxes_.size());
    BoxMeans means {std::vector<int>(k), std::vector<int>(k), std::vector<int>(k)};
    for (int b = 0; b < k; ++b) {
        const WuBox& box = boxes_[b];
        const std::int64_t w = volume(box, weights_);
        if (w) {
            means.r[b] = static_cast<int>(volume(box, redMoments_) / w);
            means.g[b] = static_cast<int>(volume(box, greenMoments_) / w);
            means.b[b] = static_cast<int>(volume(box, blueMoments_) / w);
        }
        for (int r = box.r0 + 1; r <= box.r1; ++r)
            for (int g = box.g0 + 1; g <= box.g1; ++g)
                for (int bb = box.b0 + 1; bb <= box.b1; ++bb)
                    tags_[cellIndex(r, g, bb)] = b;
    }
    return means;
}

QA_Wu::BoxTotals QA_Wu::assignColors(const BoxMeans& means) const
{
    const int k = static_cast<int>(means.r.size());
    BoxTotals totals {std::vector<std::uint64_t>(k), std::vector<std::uint64_t>(k),
        std::vector<std::uint64_t>(k), std::vector<std::uint64_t>(k)};
    if (!histogram_)
        return totals;
    // The colours of one octree node only need the boxes that can be nearest
    // to some point of its cube: those whose nearest distance to the cube
    // does not exceed the smallest farthest distance of any box. Every other
    // box is farther than some box from every point of the cube, so it is
    // never nearest, nor tied for nearest; the list is narrowed from the
    // whole cube down, each node from its parent's list, and stays in box
    // order so that ties still go to the lowest box.
    std::vector<std::vector<int>> candidates(SearchDepth + 1);
    for (std::vector<int>& c : candidates)
        c.reserve(std::size_t(k));
    // The whole set of boxes forms the depth-0 candidates for the eight depth-1 nodes. nearest is
    // scratch space indexed by box and shared by every level.
    for (int b = 0; b < k; ++b)
        candidates[0].push_back(b);
    std::vector<int> nearest(static_cast<std::size_t>(k));
    for (std::uint32_t child = 0; child < 8; ++child)
        assignNode(1, child, means, candidates, nearest, totals);
    return totals;
}

void QA_Wu::assignNode(int depth, std::uint32_t prefix, const BoxMeans& means,
    std::vector<std::vector<int>>& candidates, std::vector<int>& nearest, BoxTotals& totals) const
{
    // A node at depth d spans 3 × (8 - d) key bits: at depth 1 that is 2^21 keys and a cube of
    // side 128, at depth 6 it is 64 keys and side 4.
    const int shift = 3 * (8 - depth);
    const std::uint32_t begin = prefix << shift, end = (prefix + 1) << shift;
    // Nodes without colours are skipped: whole blocks by the table's marks,
    // smaller nodes by their entries.
    const SparseTable& table = histogram_->table();
    if (depth <= 5) {
        if (!table.anyBlockTouched(
                begin >> SparseTable::BlockBits, std::uint32_t(1) << (3 * (5 - depth))))
            return;
    } else {
        std::uint32_t any = 0;
        for (std::uint32_t i = begin; i < end; ++i)
            any |= table.get(i);
        if (!any)
            return;
    }

    const std::vector<int>& from = candidates[std::size_t(depth - 1)];
    std::vector<int>& kept = candidates[std::size_t(depth)];
    // The node's first key gives its cube's lowest corner, from which each channel spans side
    // values.
    const std::uint32_t lo = ColorKey::toColor(begin);
    const int side = 256 >> depth;
    const int lr = int((lo >> 16) & 0xFFu), lg = int((lo >> 8) & 0xFFu), lb = int(lo & 0xFFu);
    // Distances from a box mean m to the nearest and the farthest value of [low, high]; with low
    // 8, side 4 and m 5, near is 3 and far is 6.
    auto nearFar = [side](int m, int low, int& nearD, int& farD) {
        const int high = low + side - 1;
        nearD = m < low ? low - m : (m > high ? m - high : 0);
        farD = std::max(std::abs(m - low), std::abs(m - high));
    };
    int bound = std::numeric_limits<int>::max();
    for (const int b : from) {
        int nr, fr, ng, fg, nb, fb;
        nearFar(means.r[std::size_t(b)], lr, nr, fr);
        nearFar(means.g[std::size_t(b)], lg, ng, fg);
        nearFar(means.b[std::size_t(b)], lb, nb, fb);
        nearest[std::size_t(b)] = nr * nr + ng * ng + nb * nb;
        bound = std::min(bound, fr * fr + fg * fg + fb * fb);
    }
    // kept never ends up empty, because the box that set bound has a nearest distance no greater
    // than its own farthest distance, which is bound. Siblings overwrite this level's list in
    // turn, while the parent's list one level up is only read.
    kept.clear();
    for (const int b : from)
        if (nearest[std::size_t(b)] <= bound)
            kept.push_back(b);

    if (kept.size() == 1) {
        // One box is nearest to the whole cube: it takes all its colours.
        const std::size_t box = std::size_t(kept[0]);
        // Runs are at most 512 keys long, so whole runs are passed over when their block is
        // untouched; a depth-6 node is a single run of 64 keys.
        const std::uint32_t run = std::min<std::uint32_t>(end - begin, 512u);
        for (std::uint32_t i = begin; i < end; i += run) {
            if (!table.blockTouched(i >> SparseTable::BlockBits))
                continue;
            const ColorHistogram::RunSums sums = histogram_->sums(i, run);
            totals.r[box] += sums.red;
            totals.g[box] += sums.green;
            totals.b[box] += sums.blue;
            totals.pixels[box] += sums.pixels;
        }
        return;
    }
    // Above SearchDepth the children narrow the list further; at SearchDepth each colour is
    // matched one by one.
    if (depth < SearchDepth) {
        for (std::uint32_t child = 0; child < 8; ++child)
            assignNode(depth + 1, (prefix << 3) | child, means, candidates, nearest, totals);
        return;
    }
    const std::vector<int>&meanR = means.r, &meanG = means.g, &meanB = means.b;
    histogram_->forEachIn(begin, end, [&](std::uint32_t key, std::uint32_t count) {
        const std::uint32_t c = ColorKey::toColor(key);
        const int r = int((c >> 16) & 0xFFu), g = int((c >> 8) & 0xFFu), b = int(c & 0xFFu);
        int best = kept[0];
        int bestD = std::numeric_limits<int>::max();
        for (const int cand : kept) {
            const int db = b - meanB[std::size_t(cand)], dg = g - meanG[std::size_t(cand)],
                      dr = r - meanR[std::size_t(cand)];
            const int d = db * db + dg * dg + dr * dr;
            // The strict < keeps the first of equally near boxes, and kept is in box order.
            if (d < bestD) {
                bestD = d;
                best = cand;
            }
        }
        // The count weights the sums, since each histogram key stands for count pixels.
        totals.r[std::size_t(best)] += std::uint64_t(r) * count;
        totals.g[std::size_t(best)] += std::uint64_t(g) * count;
        totals.b[std::size_t(best)] += std::uint64_t(b) * count;
        totals.pixels[std::size_t(best)] += count;
    });
}

// Adds one entry per box, in box order, even when no colour chose that box; such a box gives
// opaque black. Means are truncated and scaled to 16 bits: a red sum of 600 over 3 pixels gives
// 200, then 51200.
void QA_Wu::appendMeans(const BoxTotals& totals, Palette<unsigned int>& palette)
{
    for (std::size_t b = 0; b < totals.pixels.size(); ++b) {
        const std::uint64_t n = totals.pixels[b];
        if (n == 0) {
            palette.colors.emplace_back(0u, 0u, 0u, 65535u);
            continue;
        }
        palette.colors.emplace_back(static_cast<unsigned int>(totals.r[b] / n) << 8,
            static_cast<unsigned int>(totals.g[b] / n) << 8,
            static_cast<unsigned int>(totals.b[b] / n) << 8, 65535u);
    }
}

// Runs the whole pipeline once per call; when partition returns below 1, the palette is left as it
// was.
void QA_Wu::getPalette(Palette<unsigned int>& palette)
{
    buildMoments();
    cumulate();
    if (partition() < 1)
        boxes_.clear();
    else
        appendMeans(assignColors(tagBoxes()), palette);
    // The colours fed are used up.
    histogram_.reset();
}
