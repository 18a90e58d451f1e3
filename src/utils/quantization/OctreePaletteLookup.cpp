#include "OctreePaletteLookup.h"

#include "utils/image/ColorKey.h"
#include "LargeMemory.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>

namespace {
constexpr std::size_t CacheBytes = std::size_t(1) << 26; // 2^24 entries of 32 bits
}

OctreePaletteLookup::OctreePaletteLookup() = default;

OctreePaletteLookup::~OctreePaletteLookup() { LargeMemory::release(cache_, CacheBytes); }

void OctreePaletteLookup::ensureCache()
{
    if (cache_)
        return;
    cache_ = static_cast<std::uint32_t*>(LargeMemory::allocateZeroed(CacheBytes));
}

void OctreePaletteLookup::addPaletteColor(std::uint32_t color, std::uint32_t index)
{
    color &= 0xFFFFFFu;
    ensureCache();
    // An index of 0xFFFFFFFF cannot be cached (index + 1 wraps to "unknown");
    // it is then searched each time, with the same answer.
    cache_[color] = index + 1;
    const std::uint32_t slot = index & 0xFFFFFFu;
    if (slot >= colorTable_.size())
        colorTable_.resize(static_cast<std::size_t>(slot) + 1, 0xFFFFFFFFu);
    colorTable_[slot] = color;
    pending_.push_back(Pending {ColorKey::fromColor(color), color, index});
}

std::uint32_t OctreePaletteLookup::colorOfIndex(std::uint32_t index) const
{
    const std::uint32_t slot = index & 0xFFFFFFu;
    return slot < colorTable_.size() ? colorTable_[slot] : 0xFFFFFFFFu;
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
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i + 1 < all.size() && all[i + 1].key == all[i].key)
            continue;
        leafKeys_.push_back(all[i].key);
        leafColors_.push_back(all[i].color);
        leafIndexes_.push_back(all[i].index);
        leafRed_.push_back(std::int32_t((all[i].color >> 16) & 0xFFu));
        leafGreen_.push_back(std::int32_t((all[i].color >> 8) & 0xFFu));
        leafBlue_.push_back(std::int32_t(all[i].color & 0xFFu));
    }
    distances_.resize(leafKeys_.size());
}

std::uint32_t OctreePaletteLookup::search(std::uint32_t color)
{
    if (!pending_.empty())
        prepare();
    if (leafKeys_.empty())
        return 0;
    const std::uint32_t key = ColorKey::fromColor(color);
    const std::size_t size = leafKeys_.size();
    const std::size_t at = static_cast<std::size_t>(
        std::lower_bound(leafKeys_.begin(), leafKeys_.end(), key) - leafKeys_.begin());

    // The depth where the colour's path leaves the palette's paths: the
    // longest prefix it shares with a leaf, found next to its sorted place.
    int depth = 0;
    if (at < size)
        depth = ColorKey::commonLevels(key, leafKeys_[at]);
    if (at > 0)
        depth = std::max(depth, ColorKey::commonLevels(key, leafKeys_[at - 1]));

    std::uint32_t found;
    if (depth == 8) {
        found = leafIndexes_[at];
    } else {
        const int level = std::max(0, depth - 2);
        const int shift = 3 * (8 - level);
        std::size_t begin = 0, end = size;
        if (level > 0) {
            const std::uint32_t first = (key >> shift) << shift;
            const std::uint32_t last = first + (1u << shift);
            begin = static_cast<std::size_t>(
                std::lower_bound(
                    leafKeys_.begin(), leafKeys_.begin() + static_cast<std::ptrdiff_t>(at), first)
                - leafKeys_.begin());
            end = static_cast<std::size_t>(
                std::lower_bound(
                    leafKeys_.begin() + static_cast<std::ptrdiff_t>(at), leafKeys_.end(), last)
                - leafKeys_.begin());
        }
        // Squared distances order the leaves as the distances do; the first
        // smallest one wins.
        const std::int32_t r = std::int32_t((color >> 16) & 0xFFu),
                           g = std::int32_t((color >> 8) & 0xFFu), b = std::int32_t(color & 0xFFu);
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
        found = leafIndexes_[best];
    }
    ensureCache();
    cache_[color] = found + 1;
    return found;
}
