#pragma once
#include "utils/quantization/ColorHistogram.h"
#include "utils/quantization/QuantizationAlgorithm.h"

#include <array>
#include <cstdint>

// One bin of one channel's histogram.
struct UniformBin {
    std::uint64_t sum = 0;
    std::uint64_t count = 0;

    // The mean of the values in the bin, truncated; 0 when empty.
    std::uint32_t mean() const { return count ? static_cast<std::uint32_t>(sum / count) : 0; }
};

// Fixed bins per channel (8 red, 8 green, 4 blue); the palette combines the
// bins' means: always 8 x 8 x 4 = 256 colours, whatever count is wanted.
class QA_Uniform : public QuantizationAlgorithm {
public:
    void* addColor(unsigned int color) override;
    void addColors(const std::uint32_t* colors, std::size_t count) override;
    void addHistogram(const ColorHistogram& histogram);
    void reduce(int) override { }
    void getPalette(Palette<unsigned int>& palette) override;

private:
    std::array<UniformBin, 8> red_ {}, green_ {};
    std::array<UniformBin, 4> blue_ {};
};
