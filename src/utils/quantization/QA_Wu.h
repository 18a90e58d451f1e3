#pragma once
#include "utils/quantization/ColorHistogram.h"
#include "utils/quantization/QuantizationAlgorithm.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// A box of Wu cells: r0 < r <= r1, g0 < g <= g1, b0 < b <= b1.
struct WuBox {
    int r0 = 0, r1 = 32, g0 = 0, g1 = 32, b0 = 0, b1 = 32;
    int volume = 32 * 32 * 32;
};

// Wu's colour quantiser: cumulative moments over a 32x32x32 grid (5 bits a
// channel), greedy cuts of the box with the largest variance, then each
// colour fed goes to the box whose mean is nearest, and the palette holds the
// means of those colours.
//
// The colours fed are kept as a histogram of exact colours, so that the final
// assignment costs one search per distinct colour rather than per pixel. All
// moments and totals are 64-bit, and the boxes are sized by the wanted count.
class QA_Wu : public QuantizationAlgorithm {
public:
    // pixelCount: how many colours the caller means to feed (a size hint).
    explicit QA_Wu(std::size_t pixelCount = 0);
    ~QA_Wu() override;

    void* addColor(unsigned int color) override;
    void addColors(const std::uint32_t* colors, std::size_t count) override;
    // Takes over a histogram of the colours to quantise (adds to any fed).
    void addHistogram(std::unique_ptr<ColorHistogram> histogram);
    void reduce(int count) override { wanted_ = count; }
    void getPalette(Palette<unsigned int>& palette) override;

    // The boxes of the last partition (valid after getPalette).
    const std::vector<WuBox>& boxes() const { return boxes_; }

    static constexpr int Side = 33;
    static constexpr int Cells = Side * Side * Side;
    static int cellIndex(int r, int g, int b) { return r * 1089 + g * 33 + b; }

private:
    void buildMoments();
    void cumulate();
    std::int64_t volume(const WuBox& box, const std::vector<std::int64_t>& m) const;
    std::int64_t bottom(const WuBox& box, int dir, const std::vector<std::int64_t>& m) const;
    std::int64_t top(const WuBox& box, int dir, int pos, const std::vector<std::int64_t>& m) const;
    double variance(const WuBox& box) const;
    double maximize(const WuBox& box, int dir, int first, int last, int& cut, std::int64_t wr,
        std::int64_t wg, std::int64_t wb, std::int64_t ww) const;
    bool cut(WuBox& set1, WuBox& set2) const;

    // The stages of getPalette, in order (after buildMoments and cumulate).
    struct BoxMeans {
        std::vector<int> r, g, b; // per box, truncated
    };
    struct BoxTotals {
        std::vector<std::uint64_t> r, g, b, pixels; // per box, of the colours assigned
    };
    // Cuts the box of largest variance until the wanted count is reached or
    // no box can be cut; boxes_ holds the result. The number of boxes.
    int partition();
    // Each box's mean colour; tags every cell with its box.
    BoxMeans tagBoxes();
    // Every colour fed goes to the box whose mean is nearest (lowest box on
    // ties); the sums of the colours each box received.
    BoxTotals assignColors(const BoxMeans& means) const;
    // assignColors for the colours of one octree node (a cube of keys), given
    // the boxes that can be nearest to some point of its parent.
    void assignNode(int depth, std::uint32_t prefix, const BoxMeans& means,
        std::vector<std::vector<int>>& candidates, std::vector<int>& nearest,
        BoxTotals& totals) const;
    // One entry per box: the mean of its colours, black for a box without any.
    static void appendMeans(const BoxTotals& totals, Palette<unsigned int>& palette);

    std::vector<std::int64_t> weights_, redMoments_, greenMoments_, blueMoments_;
    std::vector<double> squares_;
    std::vector<int> tags_;
    std::vector<WuBox> boxes_;
    std::unique_ptr<ColorHistogram> histogram_;
    int wanted_ = 0;
};
