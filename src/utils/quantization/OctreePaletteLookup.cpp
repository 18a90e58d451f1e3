#include "utils/quantization/OctreePaletteLookup.h"

#include "utils/image/ColorKey.h"

#include "utils/image/LargeMemory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>

namespace {
// Cells of 8x8x8 colours: the subtrees of the octree's level 5. A search's
// range is a subtree of level 0 to 5, so it holds the whole cell.
constexpr int CellKeyBits = 9; // a cell: the keys sharing all but their last 9 bits
constexpr std::size_t CellCount = std::size_t(1) << (24 - CellKeyBits);
constexpr int Levels = 6;
// Ranges up to this size are measured whole; a cell with more candidates too.
constexpr std::size_t SmallRange = 16;
constexpr std::uint32_t MaxCandidates = 64;
constexpr std::uint32_t Scan = 0xFFFFFFFFu;
// The answer tables' sizes in entries: every block, every sub-block and every
// colour at most, and the mapping holding them, with room to start the
// tables on a 2 MiB boundary.
constexpr std::size_t BlockEntries = std::size_t(1) << 18, SubBlockEntries = std::size_t(1) << 21,
                      ColorEntries = std::size_t(1) << 24;
constexpr std::size_t HugePage = std::size_t(2) << 20;
constexpr std::size_t TableBytes
    = HugePage + (BlockEntries + SubBlockEntries + ColorEntries) * sizeof(std::uint32_t);

// Regions of 32x32x32 colours: the subtrees of the octree's level 3. The
// ranges of levels 0 to 3 hold the whole region, so the leaves that can be
// nearest somewhere in it are worked out once per region and level, and its
// cells choose their candidates among those.
constexpr int RegionKeyBits = 15;
constexpr std::size_t RegionCount = std::size_t(1) << (24 - RegionKeyBits);
constexpr int RegionLevels = 4;

// The squared distance from a channel value to the farthest value of
// [low, low + side].
inline std::int32_t farSquare(std::int32_t v, std::int32_t low, std::int32_t side)
{
    const std::int32_t d = std::max(v - low, low + side - v);
    return d * d;
}
} // namespace

OctreePaletteLookup::OctreePaletteLookup() = default;

OctreePaletteLookup::~OctreePaletteLookup() { forgetAnswers(); }

void OctreePaletteLookup::forgetAnswers()
{
    LargeMemory::release(tables_, TableBytes);
    tables_ = nullptr;
    blocks_ = subBlocks_ = colorAnswers_ = nullptr;
    searches_ = 0;
}

void OctreePaletteLookup::addPaletteColor(std::uint32_t color, std::uint32_t index)
{
    color &= 0xFFFFFFu;
    // Answers worked out for the smaller palette would otherwise go on being
    // given for the colours asked before, and only for those.
    if (searched_) {
        forgetAnswers();
        searched_ = false;
    }
    const std::uint32_t slot = index & 0xFFFFFFu;
    if (slot >= colorTable_.size())
        colorTable_.resize(static_cast<std::size_t>(slot) + 1, 0xFFFFFFFFu);
    colorTable_[slot] = color;
    pending_.push_back(Pending {ColorKey::fromColor(color), color, index});
}

void OctreePaletteLookup::prepare()
{
    // Merge the new entries into the key-ordered leaves; a later entry of the
    // same colour replaces the earlier one.
    std::vector<Pending> all;
    all.reserve(leafKeys_.size() + pending_.size());
    for (std::size_t i = 0; i < leafKeys_.size(); ++i)
        all.push_back(Pending {leafKeys_[i], leafColors_[i], leafIndexes_[i]});
    all.insert(all.end(), pending_.begin(), pending_.end());
    pending_.clear();
    std::stable_sort(
        all.begin(), all.end(), [](const Pending& a, const Pending& b) { return a.key < b.key; });
    leafKeys_.clear();
    leafColors_.clear();
    leafIndexes_.clear();
    leafRed_.clear();
    leafGreen_.clear();
    leafBlue_.clear();
    leafSquare_.clear();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i + 1 < all.size() && all[i + 1].key == all[i].key)
            continue;
        leafKeys_.push_back(all[i].key);
        leafColors_.push_back(all[i].color);
        leafIndexes_.push_back(all[i].index);
        leafRed_.push_back(std::int32_t((all[i].color >> 16) & 0xFFu));
        leafGreen_.push_back(std::int32_t((all[i].color >> 8) & 0xFFu));
        leafBlue_.push_back(std::int32_t(all[i].color & 0xFFu));
        leafSquare_.push_back(leafRed_.back() * leafRed_.back()
            + leafGreen_.back() * leafGreen_.back() + leafBlue_.back() * leafBlue_.back());
    }
    distances_.resize(leafKeys_.size());
    cells_.clear();
    cellBounds_.clear();
    candidates_.clear();
    regions_.clear();
    regionCandidates_.clear();
    forgetAnswers();
}

std::size_t OctreePaletteLookup::nearestLeaf(
    std::int32_t r, std::int32_t g, std::int32_t b, std::size_t begin, std::size_t end)
{
    // Squared distances order the leaves as the distances do; the first
    // smallest one wins.
    const std::int32_t *lr = leafRed_.data(), *lg = leafGreen_.data(), *lb = leafBlue_.data();
    std::int32_t* d = distances_.data();
    for (std::size_t i = begin; i < end; ++i) {
        const std::int32_t dr = r - lr[i], dg = g - lg[i], db = b - lb[i];
        d[i] = dg * dg + dr * dr + db * db;
    }
    std::int32_t smallest = std::numeric_limits<std::int32_t>::max();
    for (std::size_t i = begin; i < end; ++i)
        smallest = std::min(smallest, d[i]);
    std::size_t best = begin;
    while (d[best] != smallest)
        ++best;
    return best;
}

OctreePaletteLookup::CellLevel& OctreePaletteLookup::cellLevel(
    std::uint32_t key, int level, std::int32_t r, std::int32_t g, std::int32_t b)
{
    const std::size_t size = leafKeys_.size();
    CellLevel& entry = cells_[std::size_t(key >> CellKeyBits) * Levels + std::size_t(level)];
    if (entry.start != 0)
        return entry;
    // The range searched: the leaves below the colour's ancestor at `level`,
    // the same for every colour of the cell.
    std::size_t begin = 0, end = size;
    if (level > 0) {
        const int shift = 3 * (8 - level);
        const std::uint32_t first = (key >> shift) << shift;
        const std::uint32_t last = first + (1u << shift);
        begin = static_cast<std::size_t>(
            std::lower_bound(leafKeys_.begin(), leafKeys_.end(), first) - leafKeys_.begin());
        end = static_cast<std::size_t>(
            std::lower_bound(leafKeys_.begin(), leafKeys_.end(), last) - leafKeys_.begin());
    }
    entry.begin = static_cast<std::uint32_t>(begin);
    entry.end = static_cast<std::uint32_t>(end);
    entry.start = Scan;
    entry.count = 0;
    scratch_.clear();
    if (end - begin <= SmallRange) {
        // Few enough to measure all of them.
        for (std::size_t i = begin; i < end; ++i)
            scratch_.push_back(static_cast<std::uint32_t>(i));
    } else {
        const std::int32_t r0 = r & ~7, g0 = g & ~7, b0 = b & ~7;
        if (level < RegionLevels) {
            // Among the candidates of the cell's region: a leaf that is none
            // is farther than another leaf from every colour of the region,
            // so of the cell; it can neither be the nearest there nor have
            // the nearest farthest point of the cell. The cell's ruler and
            // candidates are therefore those the whole range would give.
            const RegionLevel& region = regionLevel(key, level, begin, end, r, g, b);
            const std::uint32_t* list = regionCandidates_.data() + (region.start - 1);
            appendCandidates(
                region.count, [list](std::size_t k) { return list[k]; }, r0, g0, b0, 7, scratch_);
        } else {
            appendCandidates(
                end - begin, [begin](std::size_t k) { return std::uint32_t(begin + k); }, r0, g0,
                b0, 7, scratch_);
        }
        if (scratch_.size() > MaxCandidates)
            return entry;
    }
    entry.start = static_cast<std::uint32_t>(candidates_.size() + 1);
    entry.count = static_cast<std::uint32_t>(scratch_.size());
    for (const std::uint32_t i : scratch_)
        candidates_.push_back(
            Candidate {leafRed_[i], leafGreen_[i], leafBlue_[i], leafSquare_[i], i});
    return entry;
}

OctreePaletteLookup::RegionLevel& OctreePaletteLookup::regionLevel(std::uint32_t key, int level,
    std::size_t begin, std::size_t end, std::int32_t r, std::int32_t g, std::int32_t b)
{
    RegionLevel& entry
        = regions_[std::size_t(key >> RegionKeyBits) * RegionLevels + std::size_t(level)];
    if (entry.start == 0) {
        const std::size_t start = regionCandidates_.size();
        appendCandidates(
            end - begin, [begin](std::size_t k) { return std::uint32_t(begin + k); }, r & ~31,
            g & ~31, b & ~31, 31, regionCandidates_);
        entry.start = static_cast<std::uint32_t>(start + 1);
        entry.count = static_cast<std::uint32_t>(regionCandidates_.size() - start);
    }
    return entry;
}

template <class At>
void OctreePaletteLookup::appendCandidates(std::size_t count, At at, std::int32_t r0,
    std::int32_t g0, std::int32_t b0, std::int32_t side, std::vector<std::uint32_t>& out) const
{
    // The leaf whose farthest point of the box is nearest rules out every
    // leaf that is farther than it from every colour of the box. The
    // difference of two squared distances is linear in the colour, so its
    // largest value over the box lies on a corner, chosen per channel; a leaf
    // stays when it comes at least as near somewhere (an equal distance can
    // make it the first nearest).
    const std::int32_t *lr = leafRed_.data(), *lg = leafGreen_.data(), *lb = leafBlue_.data();
    std::int32_t bound = std::numeric_limits<std::int32_t>::max();
    std::uint32_t ruler = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t i = at(k);
        const std::int32_t far
            = farSquare(lr[i], r0, side) + farSquare(lg[i], g0, side) + farSquare(lb[i], b0, side);
        if (far < bound) {
            bound = far;
            ruler = i;
        }
    }
    const std::int32_t wr = lr[ruler], wg = lg[ruler], wb = lb[ruler];
    const std::int32_t wSquare = leafSquare_[ruler];
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t i = at(k);
        const std::int32_t er = lr[i] - wr, eg = lg[i] - wg, eb = lb[i] - wb;
        // d(ruler, x) - d(i, x) = |ruler|^2 - |i|^2 + 2 x.(i - ruler)
        const std::int32_t most = wSquare - leafSquare_[i]
            + 2
                * (er * (er > 0 ? r0 + side : r0) + eg * (eg > 0 ? g0 + side : g0)
                    + eb * (eb > 0 ? b0 + side : b0));
        if (most >= 0)
            out.push_back(i);
    }
}

std::size_t OctreePaletteLookup::placeOf(std::uint32_t key)
{
    // The key's sorted place among the leaves lies between those of its
    // cell's first and last keys, kept per cell.
    std::uint32_t* bounds = &cellBounds_[std::size_t(key >> CellKeyBits) * 2];
    if (bounds[0] == 0) {
        const std::uint32_t first = (key >> CellKeyBits) << CellKeyBits;
        bounds[0] = 1
            + static_cast<std::uint32_t>(
                std::lower_bound(leafKeys_.begin(), leafKeys_.end(), first) - leafKeys_.begin());
        bounds[1] = static_cast<std::uint32_t>(
            std::lower_bound(leafKeys_.begin(), leafKeys_.end(), first + (1u << CellKeyBits))
            - leafKeys_.begin());
    }
    return static_cast<std::size_t>(
        std::lower_bound(leafKeys_.begin() + (bounds[0] - 1), leafKeys_.begin() + bounds[1], key)
        - leafKeys_.begin());
}

std::uint32_t OctreePaletteLookup::blockAnswer(std::uint32_t key, int keyBits)
{
    const std::uint32_t first = key & ~((1u << keyBits) - 1);
    const std::size_t size = leafKeys_.size();
    const std::size_t at = placeOf(first);
    if (at < size && leafKeys_[at] - first < (1u << keyBits))
        return Mixed; // a palette colour lies in the block
    // No leaf shares the block's leading levels, so every colour of the block
    // leaves the palette's paths at the same depth, which the block's first
    // key shows, and is searched among the same leaves.
    const std::uint32_t low = ColorKey::toColor(first);
    const std::int32_t r0 = std::int32_t((low >> 16) & 0xFFu),
                       g0 = std::int32_t((low >> 8) & 0xFFu), b0 = std::int32_t(low & 0xFFu);
    const int level = std::max(0, depthOf(first, at) - 2);
    const std::uint32_t shared
        = sharedAnswer(cellLevel(first, level, r0, g0, b0), r0, g0, b0, (1 << (keyBits / 3)) - 1);
    return shared ? shared : MixedAt + std::uint32_t(level);
}

std::uint32_t OctreePaletteLookup::sharedAnswer(const CellLevel& entry, std::int32_t r0,
    std::int32_t g0, std::int32_t b0, std::int32_t side) const
{
    if (entry.start == Scan)
        return 0; // too many leaves can be nearest somewhere in the cell
    const Candidate* list = candidates_.data() + (entry.start - 1);
    const std::uint32_t count = entry.count;
    if (count == 1) // the one leaf that can be nearest anywhere in the cell
        return blockEntry(leafIndexes_[list[0].leaf]);
    // The answer for the box's first colour, chosen as the search chooses.
    std::uint32_t best = 0;
    std::int32_t smallest = std::numeric_limits<std::int32_t>::max();
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::int32_t dr = r0 - list[k].red, dg = g0 - list[k].green, db = b0 - list[k].blue;
        const std::int32_t d = dg * dg + dr * dr + db * db;
        if (d < smallest) {
            smallest = d;
            best = k;
        }
    }
    // It answers the whole box when no other leaf comes nearer anywhere in
    // it (nor as near, for a leaf before it in octree order). The difference
    // of two squared distances is linear in the colour, so its largest value
    // over the box lies on a corner, chosen per channel.
    const Candidate& w = list[best];
    for (std::uint32_t k = 0; k < count; ++k) {
        if (k == best)
            continue;
        const std::int32_t er = list[k].red - w.red, eg = list[k].green - w.green,
                           eb = list[k].blue - w.blue;
        // d(best, x) - d(k, x) = |best|^2 - |k|^2 + 2 x.(k - best)
        const std::int32_t most = w.square - list[k].square
            + 2
                * (er * (er > 0 ? r0 + side : r0) + eg * (eg > 0 ? g0 + side : g0)
                    + eb * (eb > 0 ? b0 + side : b0));
        if (most > 0 || (most == 0 && k < best))
            return 0;
    }
    return blockEntry(leafIndexes_[w.leaf]);
}

OctreePaletteLookup::CellLevel& OctreePaletteLookup::cellOf(std::uint32_t key, int level)
{
    return cells_[std::size_t(key >> CellKeyBits) * Levels + std::size_t(level)];
}

std::uint32_t OctreePaletteLookup::search(std::uint32_t color, std::uint32_t key)
{
    if (!pending_.empty())
        prepare();
    if (leafKeys_.empty())
        return 0;
    if (cells_.empty()) {
        cells_.assign(CellCount * Levels, CellLevel {0, 0, 0, 0});
        cellBounds_.assign(CellCount * 2, 0);
        regions_.assign(RegionCount * RegionLevels, RegionLevel {0, 0});
    }
    if (!blocks_) {
        tables_ = LargeMemory::allocateZeroed(TableBytes);
        const std::uintptr_t start
            = (reinterpret_cast<std::uintptr_t>(tables_) + HugePage - 1) & ~(HugePage - 1);
        narrow_ = *std::max_element(leafIndexes_.begin(), leafIndexes_.end()) < NarrowLimit;
        const std::size_t width = narrow_ ? sizeof(std::int16_t) : sizeof(std::uint32_t);
        blocks_ = reinterpret_cast<void*>(start);
        subBlocks_ = reinterpret_cast<void*>(start + BlockEntries * width);
        colorAnswers_ = reinterpret_cast<void*>(start + (BlockEntries + SubBlockEntries) * width);
    }
    searched_ = true;
    std::uint32_t where = Mixed;
    if (byBlocks_) {
        std::uint32_t block = entry(blocks_, key >> BlockKeyBits);
        if (block == 0) {
            block = blockAnswer(key, BlockKeyBits);
            setEntry(blocks_, key >> BlockKeyBits, block);
        }
        if (block < MixedAt)
            return block - 1;
        std::uint32_t sub = entry(subBlocks_, key >> SubBlockKeyBits);
        if (sub == 0) {
            if (block == Mixed) {
                sub = blockAnswer(key, SubBlockKeyBits);
            } else {
                // The block's cell level serves its sub-blocks as it is.
                const std::uint32_t shared = sharedAnswer(cellOf(key, int(block - MixedAt)),
                    std::int32_t((color >> 16) & 0xFEu), std::int32_t((color >> 8) & 0xFEu),
                    std::int32_t(color & 0xFEu), 1);
                sub = shared ? shared : block;
            }
            setEntry(subBlocks_, key >> SubBlockKeyBits, sub);
        }
        if (sub < MixedAt)
            return sub - 1;
        where = sub;
    }
    std::uint32_t found;
    if (where != Mixed) {
        // No palette colour in its block: searched at the level the block's entry holds.
        found = leafIndexes_[nearestCandidate(cellOf(key, int(where - MixedAt)),
            std::int32_t((color >> 16) & 0xFFu), std::int32_t((color >> 8) & 0xFFu),
            std::int32_t(color & 0xFFu))];
    } else {
        found = searchLeaves(key, color);
    }
    // An index of 0xFFFFFFFF cannot be kept (index + 1 wraps to "unknown");
    // it is then searched each time, with the same answer.
    setEntry(colorAnswers_, key, found + 1);
    if (++searches_ == DenseColors)
        byBlocks_ = true;
    return found;
}

int OctreePaletteLookup::depthOf(std::uint32_t key, std::size_t at) const
{
    // The longest prefix the key shares with a leaf, found next to its sorted
    // place.
    int depth = 0;
    if (at < leafKeys_.size())
        depth = ColorKey::commonLevels(key, leafKeys_[at]);
    if (at > 0)
        depth = std::max(depth, ColorKey::commonLevels(key, leafKeys_[at - 1]));
    return depth;
}

std::size_t OctreePaletteLookup::nearestCandidate(
    const CellLevel& entry, std::int32_t r, std::int32_t g, std::int32_t b)
{
    if (entry.start == Scan)
        return nearestLeaf(r, g, b, entry.begin, entry.end);
    const Candidate* list = candidates_.data() + (entry.start - 1);
    if (entry.count == 1)
        return list[0].leaf;
    std::int32_t smallest = std::numeric_limits<std::int32_t>::max();
    std::uint32_t best = 0;
    for (std::uint32_t k = 0; k < entry.count; ++k) {
        const std::int32_t dr = r - list[k].red, dg = g - list[k].green, db = b - list[k].blue;
        const std::int32_t d = dg * dg + dr * dr + db * db;
        if (d < smallest) {
            smallest = d;
            best = k;
        }
    }
    return list[best].leaf;
}

std::uint32_t OctreePaletteLookup::searchLeaves(std::uint32_t key, std::uint32_t color)
{
    // The depth where the colour's path leaves the palette's paths.
    const std::size_t at = placeOf(key);
    const int depth = depthOf(key, at);
    if (depth == 8)
        return leafIndexes_[at];
    const std::int32_t r = std::int32_t((color >> 16) & 0xFFu),
                       g = std::int32_t((color >> 8) & 0xFFu), b = std::int32_t(color & 0xFFu);
    return leafIndexes_[nearestCandidate(cellLevel(key, std::max(0, depth - 2), r, g, b), r, g, b)];
}
