#pragma once
#include "utils/quantization/ColorHistogram.h"
#include "utils/quantization/QuantizationAlgorithm.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

// One distinct value fed to QA_DistinctHSB, with its hue, saturation and value
// scaled by 5,000,000.
struct DistinctHSBEntry {
    std::uint32_t color = 0;
    std::uint64_t count = 0;
    double hue = 0, saturation = 0, value = 0;

    DistinctHSBEntry() = default;
    DistinctHSBEntry(std::uint32_t color, std::uint64_t count);
};

// Picks up to n of the colours that occur, preferring colours that differ in
// value, then saturation, then hue, and among those the most frequent. The
// whole 32-bit value counts: two values that differ only in the top byte are
// two entries. Draws from the standard library's rand() for its shuffle.
//
// The work is done on the bare 32-bit values (4 bytes each), their counts and
// components looked up when needed, so that an image of millions of distinct
// colours is not copied into a list of entries of 40 bytes each.
class QA_DistinctHSB : public QuantizationAlgorithm {
public:
    QA_DistinctHSB();
    ~QA_DistinctHSB() override;

    void* addColor(unsigned int color) override;
    void addColors(const std::uint32_t* colors, std::size_t count) override;
    void reduce(int count) override { wanted_ = count; }
    void getPalette(Palette<unsigned int>& palette) override;

    // The distinct values fed so far in ascending order, with their counts.
    std::vector<DistinctHSBEntry> entries() const;

private:
    // The distinct values fed so far in ascending order.
    std::vector<std::uint32_t> values() const;
    std::uint64_t countOf(std::uint32_t value) const;

    // Values whose top byte equals the first value's are counted in a flat
    // table over their low 24 bits; the others (images with varying alpha)
    // in a map.
    std::unique_ptr<SparseTable> flat_;
    std::uint32_t topByte_ = 0;
    std::unordered_map<std::uint32_t, std::uint64_t> others_;
    int wanted_ = 0;
};
