/*
 * Sums colours into the cells of a grid with 6 bits a channel, and getPalette emits the truncated
 * means of the fullest cells, as many as the last reduce call asked for. Cells are made on first
 * use: slots_ maps a key to its bucket's place plus one, while buckets_ and keys_ grow together in
 * creation order. Until reduce sets a count of at least 1, getPalette adds nothing.
 */
#include "utils/quantization/QA_Popularity.h"

#include <algorithm>

// 2^18 slots, one for each possible bucketKey (three 6-bit fields), all 0 for no bucket yet.
QA_Popularity::QA_Popularity() : slots_(1u << 18, 0) { }

PopularityBucket& QA_Popularity::bucket(std::uint32_t key)
{
    std::uint32_t& slot = slots_[key];
    if (slot == 0) {
        buckets_.emplace_back();
        keys_.push_back(key);
        // Stored one past the new bucket's place, so that 0 keeps meaning absent.
        slot = static_cast<std::uint32_t>(buckets_.size());
    }
    return buckets_[slot - 1];
}

void* QA_Popularity::addColor(unsigned int color)
{
    PopularityBucket& b = bucket(bucketKey(color));
    b.redSum += (color >> 16) & 0xFFu;
    b.greenSum += (color >> 8) & 0xFFu;
    b.blueSum += color & 0xFFu;
    ++b.pixelCount;
    return nullptr;
}

void QA_Popularity::addColors(const std::uint32_t* colors, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        QA_Popularity::addColor(colors[i]);
}

void QA_Popularity::addHistogram(const ColorHistogram& histogram)
{
    histogram.forEach([this](std::uint32_t key, std::uint32_t count) {
        const std::uint32_t c = ColorKey::toColor(key);
        PopularityBucket& b = bucket(bucketKey(c));
        b.redSum += std::uint64_t((c >> 16) & 0xFFu) * count;
        b.greenSum += std::uint64_t((c >> 8) & 0xFFu) * count;
        b.blueSum += std::uint64_t(c & 0xFFu) * count;
        b.pixelCount += count;
    });
}

void QA_Popularity::getPalette(Palette<unsigned int>& palette)
{
    if (wanted_ < 1)
        return;
    // Sorting a copy leaves keys_ in creation order for later calls.
    std::vector<std::uint32_t> keys = keys_;
    const std::size_t take = std::min(keys.size(), static_cast<std::size_t>(wanted_));
    auto fuller = [this](std::uint32_t a, std::uint32_t b) {
        const std::uint64_t ca = buckets_[slots_[a] - 1].pixelCount,
                            cb = buckets_[slots_[b] - 1].pixelCount;
        return ca != cb ? ca > cb : a < b;
    };
    std::partial_sort(
        keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(take), keys.end(), fuller);
    for (std::size_t i = 0; i < take; ++i) {
        const PopularityBucket& b = buckets_[slots_[keys[i]] - 1];
        auto mean = [&b](std::uint64_t sum) {
            // Truncated mean scaled to 16 bits: red sums of 250 + 251 over 2 pixels give 250, then
            // 64000.
            return static_cast<unsigned int>(std::min<std::uint64_t>(sum / b.pixelCount, 255)) << 8;
        };
        palette.colors.emplace_back(mean(b.redSum), mean(b.greenSum), mean(b.blueSum), 65535u);
    }
}
