#pragma once
#include "utils/quantization/ColorHistogram.h"
#include "utils/quantization/QuantizationAlgorithm.h"

#include <cstdint>
#include <vector>

// The sums of the colours that fall into one popularity bucket.
struct PopularityBucket {
    std::uint64_t redSum = 0, greenSum = 0, blueSum = 0, pixelCount = 0;
};

// Keeps the most populated cells of a grid of 6 bits a channel; each palette
// colour is the mean of one cell's colours.
class QA_Popularity : public QuantizationAlgorithm {
public:
    QA_Popularity();

    // (R >> 2) << 12 | (G >> 2) << 6 | (B >> 2).
    static std::uint32_t bucketKey(std::uint32_t color)
    {
        return (((color >> 18) & 0x3Fu) << 12) | (((color >> 10) & 0x3Fu) << 6)
            | ((color >> 2) & 0x3Fu);
    }

    void* addColor(unsigned int color) override;
    void addColors(const std::uint32_t* colors, std::size_t count) override;
    // Adds every colour of the histogram as often as it occurs.
    void addHistogram(const ColorHistogram& histogram);
    void reduce(int count) override { wanted_ = count; }
    // The n fullest buckets, fullest first (equal counts in key order).
    void getPalette(Palette<unsigned int>& palette) override;

private:
    PopularityBucket& bucket(std::uint32_t key);

    // Bucket key -> place in buckets_ + 1 (0: no bucket yet).
    std::vector<std::uint32_t> slots_;
    std::vector<PopularityBucket> buckets_;
    std::vector<std::uint32_t> keys_;
    int wanted_ = 0;
};
