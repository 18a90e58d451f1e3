/*
 * patternPalette sets a size limit, which is the source size in fixed-size mode and maxSize
 * otherwise, then runs one of five pattern builders. Most builders append through GuardedList,
 * which writes into the result and stops at the limit. Bumped builds its vector directly and
 * checks the limit only between blocks. Afterwards the result is padded, mirrored if there is
 * room, and truncated to the limit.
 */
#include "huemill/algorithms/PatternPalette.h"

#include <algorithm>

namespace {

// Appends that stop once the result holds `limit` entries.
class GuardedList {
public:
    GuardedList(std::vector<Color16>& out, size_t limit) : out_(out), limit_(limit) { }

    // The builders' loops test this to stop early instead of walking the rest of the source.
    bool full() const { return out_.size() >= limit_; }

    // `count` guarded appends of one colour, done at once.
    void add(const Color16& c, int count)
    {
        if (count <= 0 || full())
            return;
        const size_t room = limit_ - out_.size();
        // The run is clipped to the remaining room. For example, limit 10, current size 8 and
        // count 5 insert 2.
        out_.insert(out_.end(), std::min(room, static_cast<size_t>(count)), c);
    }

    // The run s[first] .. s[last] (forward or backward), each entry `width`
    // times; the limit is checked before each entry.
    void addRun(const std::vector<Color16>& s, int first, int last, int width)
    {
        if (width <= 0) // a run of no entries is skipped, not walked
            return;
        const int step = first <= last ? 1 : -1;
        for (int j = first;; j += step) {
            if (full())
                return;
            add(s[j], width);
            if (j == last)
                return;
        }
    }

private:
    std::vector<Color16>& out_;
    size_t limit_;
};

void interlacing(const std::vector<Color16>& s, const PatternParams& p, GuardedList& out)
{
    const int n = static_cast<int>(s.size());
    for (int j = 0; j < n && !out.full(); ++j) {
        out.add(s[j], p.width);
        if (j != n - 1)
            out.add(p.divider, p.dividerSize);
    }
}

void poorMansDithering(const std::vector<Color16>& s, const PatternParams& p, GuardedList& out)
{
    const int n = static_cast<int>(s.size()), w = p.width;
    // The first entry's blocks blend against the divider colour, because there is no earlier
    // entry.
    Color16 previous = p.divider;
    for (int j = 0; j < n && !out.full(); ++j) {
        if (w != 1) {
            // Block m: the new entry takes positions 0..m, the old one the rest.
            for (int m = 0; m <= w - 2 && !out.full(); ++m) {
                // With width 3, the blocks are new-old-old and new-new-old, followed by a full
                // block of three new.
                out.add(s[j], m + 1);
                out.add(previous, w - m - 1);
            }
        }
        out.add(s[j], w);
        previous = s[j];
    }
}

void fullExtrusion(const std::vector<Color16>& s, const PatternParams& p, GuardedList& out,
    std::vector<Color16>& result)
{
    const int n = static_cast<int>(s.size());
    if (n == 0)
        return;
    // The leading pair is not guarded.
    result.push_back(s[0]);
    result.emplace_back(0, 0, 0, 65535);
    for (int m = 1; m <= n && !out.full(); ++m) {
        // Round m walks entries 0..m-1 forward and, except in the last round, back down to 0 and
        // then adds a divider. With width and divider size 1 and n = 3, the guarded part is 0 0 d
        // 0 1 1 0 d 0 1 2.
        out.addRun(s, 0, m - 1, p.width);
        if (m != n) {
            out.addRun(s, m - 1, 0, p.width);
            out.add(p.divider, p.dividerSize);
        }
    }
}

void halfExtrusion(const std::vector<Color16>& s, const PatternParams& p, GuardedList& out)
{
    const int n = static_cast<int>(s.size());
    for (int j = 0; j < n && !out.full(); ++j) {
        // Step j adds the prefix 0..j. With width and divider size 1, n = 3 gives 0 d 0 1 d 0 1 2.
        out.addRun(s, 0, j, p.width);
        if (j != n - 1)
            out.add(p.divider, p.dividerSize);
    }
}

void bumped(const std::vector<Color16>& s, const PatternParams& p, size_t limit,
    std::vector<Color16>& result)
{
    const int n = static_cast<int>(s.size());
    const int k = std::max(p.dividerSize, 0);
    std::vector<Color16> forward; // R: B0 B1 ...
    std::vector<std::vector<Color16>> blocks; // P, built back to front at the end
    size_t backwardSize = 0;
    // Block i is s[i+1], then i - 1 copies of s[i], then s[i-1], followed by k dividers. Blocks 0
    // and 1 are the special cases s[0] and s[1] s[0].
    for (int i = 0; i <= n - 2; ++i) {
        // The limit is checked only before each block, so the last block may run past it; the
        // final resize in patternPalette trims the excess.
        if (forward.size() >= limit || backwardSize >= limit)
            break;
        std::vector<Color16> block;
        if (i == 0) {
            block.push_back(s[0]);
        } else if (i == 1) {
            block.push_back(s[1]);
            block.push_back(s[0]);
        } else {
            block.push_back(s[i + 1]);
            block.insert(block.end(), i - 1, s[i]);
            block.push_back(s[i - 1]);
        }
        block.insert(block.end(), k, p.divider);
        forward.insert(forward.end(), block.begin(), block.end());
        backwardSize += block.size();
        blocks.push_back(std::move(block));
    }
    std::vector<Color16> tail; // Q
    // The tail is s[n-2], n copies of s[n-1], s[n-2] and one divider, so n = 3 gives 6 entries.
    if (n > 2) {
        tail.push_back(s[n - 2]);
        tail.insert(tail.end(), n, s[n - 1]);
        tail.push_back(s[n - 2]);
        tail.push_back(p.divider);
    }
    result = std::move(forward);
    if (p.mirror) {
        result.insert(result.end(), tail.begin(), tail.end());
        for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
            result.insert(result.end(), it->begin(), it->end());
    } else {
        // Without mirror, only the first half of the tail is kept; for n = 3 that is s[1], s[2],
        // s[2].
        result.insert(result.end(), tail.begin(), tail.begin() + tail.size() / 2);
    }
}

} // namespace

Palette<unsigned int> patternPalette(
    const Palette<unsigned int>& source, const PatternParams& params)
{
    const std::vector<Color16>& s = source.colors;
    const size_t limit
        = params.fixedSize ? s.size() : static_cast<size_t>(std::max(params.maxSize, 0));
    Palette<unsigned int> palette;
    std::vector<Color16>& result = palette.colors;
    GuardedList out(result, limit);
    switch (params.pattern) {
    case PATTERN_INTERLACING:
        interlacing(s, params, out);
        break;
    case PATTERN_POOR_MANS_DITHERING:
        poorMansDithering(s, params, out);
        break;
    case PATTERN_FULL_EXTRUSION:
        fullExtrusion(s, params, out, result);
        break;
    case PATTERN_HALF_EXTRUSION:
        halfExtrusion(s, params, out);
        break;
    case PATTERN_BUMPED:
        bumped(s, params, limit, result);
        break;
    default:
        break;
    }
    // A short fixed-size result is padded with the divider up to the source size, which is also
    // the limit.
    if (params.fixedSize && result.size() < s.size())
        result.resize(s.size(), params.divider);
    // The mirrored half only shows when the result is still below the limit.
    if (params.mirror && params.pattern != PATTERN_BUMPED && result.size() < limit) {
        const std::vector<Color16> reversed(result.rbegin(), result.rend());
        result.insert(result.end(), reversed.begin(), reversed.end());
    }
    // This trim also cuts Full extrusion's unguarded leading pair, Bumped's overshoot and the
    // mirrored half down to the limit.
    if (result.size() > limit)
        result.resize(limit);
    return palette;
}
