#include "OctreeLeaves.h"

#include <algorithm>

OctreeLeaves::OctreeLeaves(const ColorHistogram& histogram)
{
    histogram.forEach([this](std::uint32_t key, std::uint32_t count) {
        const std::uint32_t c = ColorKey::toColor(key);
        leaves_.push_back(Leaf {key, 8, std::uint64_t((c >> 16) & 0xFFu) * count,
            std::uint64_t((c >> 8) & 0xFFu) * count, std::uint64_t(c & 0xFFu) * count, count});
    });
}

void OctreeLeaves::reduce(int count)
{
    if (count < 1) {
        leaves_.clear();
        return;
    }
    const std::size_t n = static_cast<std::size_t>(count);
    // Every pass starts with all leaves one level below `level`; each run of
    // leaves that share their parent is one node to fold.
    struct Group {
        std::size_t begin, end;
        std::uint64_t pixels;
    };
    for (int level = 7; level >= 0 && leaves_.size() > n; --level) {
        std::vector<Group> groups;
        for (std::size_t i = 0; i < leaves_.size();) {
            const std::uint32_t parent = leaves_[i].key >> 3;
            Group g {i, i, 0};
            while (g.end < leaves_.size() && (leaves_[g.end].key >> 3) == parent)
                g.pixels += leaves_[g.end++].pixelCount;
            groups.push_back(g);
            i = g.end;
        }
        std::vector<std::uint32_t> order(groups.size());
        for (std::uint32_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&groups](std::uint32_t a, std::uint32_t b) {
            return groups[a].pixels < groups[b].pixels;
        });

        // How many leading children each group merges: all of them, or (for
        // the last group touched) just enough to land on n leaves.
        std::vector<std::size_t> merge(groups.size(), 0);
        std::size_t leafCount = leaves_.size();
        bool done = false;
        for (std::uint32_t gi : order) {
            if (leafCount <= n) {
                done = true;
                break;
            }
            const std::size_t c = groups[gi].end - groups[gi].begin;
            if (leafCount - (c - 1) >= n) {
                merge[gi] = c;
                leafCount -= c - 1;
            } else {
                merge[gi] = leafCount - n + 1;
                leafCount = n;
                done = true;
                break;
            }
        }

        std::vector<Leaf> next;
        next.reserve(leafCount);
        for (std::size_t gi = 0; gi < groups.size(); ++gi) {
            const Group& g = groups[gi];
            const std::size_t k = merge[gi];
            if (k == 0) {
                next.insert(next.end(), leaves_.begin() + g.begin, leaves_.begin() + g.end);
                continue;
            }
            const std::size_t c = g.end - g.begin;
            Leaf m = leaves_[g.begin + k - 1];
            if (k == c)
                m = Leaf {leaves_[g.begin].key >> 3, level, 0, 0, 0, 0};
            m.redSum = m.greenSum = m.blueSum = m.pixelCount = 0;
            for (std::size_t i = g.begin; i < g.begin + k; ++i) {
                m.redSum += leaves_[i].redSum;
                m.greenSum += leaves_[i].greenSum;
                m.blueSum += leaves_[i].blueSum;
                m.pixelCount += leaves_[i].pixelCount;
            }
            next.push_back(m);
            next.insert(next.end(), leaves_.begin() + g.begin + k, leaves_.begin() + g.end);
        }
        leaves_.swap(next);
        if (done)
            break;
    }
}

void OctreeLeaves::collectLeaves(Palette<unsigned int>& palette) const
{
    palette.colors.reserve(palette.colors.size() + leaves_.size());
    for (const Leaf& leaf : leaves_) {
        const double n = static_cast<double>(leaf.pixelCount);
        auto mean = [n](std::uint64_t sum) {
            return static_cast<unsigned int>(static_cast<double>(sum) / n + 0.5) << 8;
        };
        palette.colors.emplace_back(
            mean(leaf.redSum), mean(leaf.greenSum), mean(leaf.blueSum), 65535u);
    }
}

WeightedColorList weightedColorsFromHistogram(const ColorHistogram& histogram)
{
    WeightedColorList list;
    histogram.forEach([&list](std::uint32_t key, std::uint32_t count) {
        list.push_back(WeightedColor {ColorKey::toColor(key), count});
    });
    return list;
}
