#include "utils/quantization/OctreeLeaves.h"

#include "utils/image/LargeMemory.h"

#include <algorithm>
#include <array>

namespace {

// The colours of one node at level 7 (one run of eight keys): up to eight.
struct Octet {
    std::uint32_t parent = 0; // the keys shifted right by 3
    int size = 0;
    std::uint32_t keys[8] = {};
    std::uint32_t counts[8] = {};
};

// Calls f(octet) for each node at level 7 that holds colours, in key order.
template <class F> void forEachOctet(const ColorHistogram& histogram, F f)
{
    Octet octet;
    histogram.forEach([&octet, &f](std::uint32_t key, std::uint32_t count) {
        if (octet.size > 0 && (key >> 3) != octet.parent) {
            f(const_cast<const Octet&>(octet));
            octet.size = 0;
        }
        octet.parent = key >> 3;
        octet.keys[octet.size] = key;
        octet.counts[octet.size] = count;
        ++octet.size;
    });
    if (octet.size > 0)
        f(const_cast<const Octet&>(octet));
}

OctreeLeaves::Leaf exactLeaf(std::uint32_t key, std::uint32_t count)
{
    const std::uint32_t c = ColorKey::toColor(key);
    return OctreeLeaves::Leaf {key, 8, std::uint64_t((c >> 16) & 0xFFu) * count,
        std::uint64_t((c >> 8) & 0xFFu) * count, std::uint64_t(c & 0xFFu) * count, count};
}

// How many octree nodes at each depth (0 to 8) hold colours; depth 8 counts
// the distinct colours. One pass over the table without a branch per colour.
std::array<std::size_t, 9> occupiedNodes(const ColorHistogram& histogram)
{
    const SparseTable& table = histogram.table();
    std::array<std::size_t, 9> nodes {};
    // A depth-5 node is one block of 512 keys; shallower nodes are runs of
    // blocks, counted when their prefix changes from the last block's.
    std::uint32_t lastPrefix[5];
    for (std::uint32_t& p : lastPrefix)
        p = ~0u;
    for (std::uint32_t block = 0; block < SparseTable::Blocks; ++block) {
        if (!table.blockTouched(block))
            continue;
        const std::uint32_t* e = table.data() + (std::size_t(block) << SparseTable::BlockBits);
        std::size_t colors = 0, depth7 = 0, depth6 = 0;
        for (int s = 0; s < 8; ++s) {
            std::uint32_t any6 = 0;
            for (int o = 0; o < 8; ++o) {
                const std::uint32_t* run = e + s * 64 + o * 8;
                std::uint32_t any7 = 0;
                for (int i = 0; i < 8; ++i) {
                    colors += run[i] != 0;
                    any7 |= run[i];
                }
                depth7 += any7 != 0;
                any6 |= any7;
            }
            depth6 += any6 != 0;
        }
        if (colors == 0)
            continue;
        nodes[8] += colors;
        nodes[7] += depth7;
        nodes[6] += depth6;
        ++nodes[5];
        for (int d = 0; d < 5; ++d) {
            const std::uint32_t prefix = block >> (3 * (5 - d));
            if (prefix != lastPrefix[d]) {
                lastPrefix[d] = prefix;
                ++nodes[std::size_t(d)];
            }
        }
    }
    return nodes;
}

// One leaf per node of the given depth (1 to 7) that holds colours, in key
// order, carrying the sums of all its colours: what folding every node of
// every deeper level gives.
std::vector<OctreeLeaves::Leaf> leavesAtDepth(const ColorHistogram& histogram, int depth)
{
    std::vector<OctreeLeaves::Leaf> leaves;
    const int shift = 3 * (8 - depth);
    // Below depth 5 a node spans whole blocks of 512 keys; from depth 5 down
    // a block spans whole nodes.
    const std::uint32_t run = depth >= 5 ? 1u << shift : 512u;
    for (std::uint32_t block = 0; block < SparseTable::Blocks; ++block) {
        if (!histogram.table().blockTouched(block))
            continue;
        const std::uint32_t blockBegin = block << SparseTable::BlockBits;
        for (std::uint32_t begin = blockBegin; begin < blockBegin + 512u; begin += run) {
            const ColorHistogram::RunSums s = histogram.sums(begin, run);
            if (s.pixels == 0)
                continue;
            const std::uint32_t prefix = begin >> shift;
            if (leaves.empty() || leaves.back().key != prefix)
                leaves.push_back(OctreeLeaves::Leaf {prefix, depth, 0, 0, 0, 0});
            OctreeLeaves::Leaf& leaf = leaves.back();
            leaf.redSum += s.red;
            leaf.greenSum += s.green;
            leaf.blueSum += s.blue;
            leaf.pixelCount += s.pixels;
        }
    }
    return leaves;
}

} // namespace

OctreeLeaves::OctreeLeaves(const ColorHistogram& histogram) : exact_(&histogram) { }

void OctreeLeaves::reduce(int count)
{
    if (count < 1) {
        exact_ = nullptr;
        leaves_.clear();
        return;
    }
    const std::size_t n = static_cast<std::size_t>(count);
    // Every pass starts with all leaves one level below `level`.
    int level = 7;
    if (exact_) {
        // A pass over a level with more nodes than wanted folds every node of
        // it, whatever their order, and leaves more than wanted: so all passes
        // down to the deepest level with at most n nodes fold everything, and
        // that level's pass starts from the sums of the nodes one below it.
        const std::array<std::size_t, 9> nodes = occupiedNodes(*exact_);
        if (nodes[8] <= n)
            return; // nothing to fold: the exact colours stay the leaves
        int first = 7;
        while (first > 0 && nodes[std::size_t(first)] > n)
            --first;
        if (first == 7) {
            if (reduceExact(n))
                return;
            level = 6;
        } else {
            leaves_ = leavesAtDepth(*exact_, first + 1);
            exact_ = nullptr;
            level = first;
        }
    }
    for (; level >= 0 && leaves_.size() > n; --level)
        if (reduceLevel(level, n))
            break;
}

bool OctreeLeaves::reduceExact(std::size_t n)
{
    const ColorHistogram& histogram = *exact_;
    // One value per node: its pixel count above its key and its number of
    // colours less one, so sorting the values orders the nodes by pixel count
    // and equal counts in key order, as the stable sort of the other levels.
    // (A node holds fewer than 2^35 pixels: eight 32-bit counts.)
    std::vector<std::uint64_t> nodes;
    std::size_t leafCount = 0;
    forEachOctet(histogram, [&nodes, &leafCount](const Octet& o) {
        std::uint64_t pixels = 0;
        for (int i = 0; i < o.size; ++i)
            pixels += o.counts[i];
        nodes.push_back(
            (pixels << 24) | (std::uint64_t(o.parent) << 3) | std::uint64_t(o.size - 1));
        leafCount += std::size_t(o.size);
    });
    if (leafCount <= n)
        return true; // nothing to fold: the exact colours stay the leaves
    std::sort(nodes.begin(), nodes.end());

    // How many leading colours each node merges (0: none), as reduceLevel.
    std::vector<std::uint8_t> merge(std::size_t(1) << 21, 0);
    bool done = false;
    for (const std::uint64_t node : nodes) {
        if (leafCount <= n) {
            done = true;
            break;
        }
        const std::uint32_t parent = std::uint32_t(node >> 3) & 0x1FFFFFu;
        const std::size_t c = std::size_t(node & 7u) + 1;
        if (leafCount - (c - 1) >= n) {
            merge[parent] = std::uint8_t(c);
            leafCount -= c - 1;
        } else {
            merge[parent] = std::uint8_t(leafCount - n + 1);
            leafCount = n;
            done = true;
            break;
        }
    }
    std::vector<std::uint64_t>().swap(nodes);

    std::vector<Leaf> next;
    next.reserve(leafCount);
    LargeMemory::adviseHugePages(next.data(), next.capacity() * sizeof(Leaf));
    forEachOctet(histogram, [&next, &merge](const Octet& o) {
        const int k = merge[o.parent];
        int i = 0;
        if (k > 0) {
            Leaf m = k == o.size ? Leaf {o.parent, 7, 0, 0, 0, 0}
                                 : Leaf {o.keys[k - 1], 8, 0, 0, 0, 0};
            for (; i < k; ++i) {
                const Leaf e = exactLeaf(o.keys[i], o.counts[i]);
                m.redSum += e.redSum;
                m.greenSum += e.greenSum;
                m.blueSum += e.blueSum;
                m.pixelCount += e.pixelCount;
            }
            next.push_back(m);
        }
        for (; i < o.size; ++i)
            next.push_back(exactLeaf(o.keys[i], o.counts[i]));
    });
    leaves_.swap(next);
    exact_ = nullptr;
    return done;
}

bool OctreeLeaves::reduceLevel(int level, std::size_t n)
{
    // Each run of leaves that share their parent is one node to fold.
    struct Group {
        std::size_t begin, end;
        std::uint64_t pixels;
    };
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
    return done;
}

void OctreeLeaves::collectLeaves(Palette<unsigned int>& palette) const
{
    if (exact_) {
        // Unreduced, each leaf is one colour and its mean that colour exactly.
        palette.colors.reserve(palette.colors.size() + exact_->distinct());
        exact_->forEach([&palette](std::uint32_t key, std::uint32_t) {
            const std::uint32_t c = ColorKey::toColor(key);
            palette.colors.emplace_back(
                ((c >> 16) & 0xFFu) << 8, ((c >> 8) & 0xFFu) << 8, (c & 0xFFu) << 8, 65535u);
        });
        return;
    }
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
