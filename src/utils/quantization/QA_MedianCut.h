#pragma once
#include "utils/quantization/ColorHistogram.h"
#include "utils/quantization/QuantizationAlgorithm.h"
#include "utils/quantization/WeightedColor.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

// A box of the median cut: a run [begin, end) of the quantiser's colour list
// with the bounds of its channels.
class MedianCutBox {
public:
    MedianCutBox(std::size_t begin, std::size_t end) : begin_(begin), end_(end) { }

    std::size_t begin() const { return begin_; }
    std::size_t end() const { return end_; }
    std::size_t size() const { return end_ - begin_; }

    std::uint8_t redRange() const { return static_cast<std::uint8_t>(redMax_ - redMin_); }
    std::uint8_t greenRange() const { return static_cast<std::uint8_t>(greenMax_ - greenMin_); }
    std::uint8_t blueRange() const { return static_cast<std::uint8_t>(blueMax_ - blueMin_); }

    // From the packed colours of the list (see QA_MedianCut).
    void computeBounds(const std::uint64_t* colors);
    // Per channel the pixel-weighted mean, truncated; black when the counts
    // add up to 0.
    std::uint32_t meanColor(const std::uint64_t* colors) const;

private:
    std::size_t begin_, end_;
    std::uint8_t redMin_ = 255, redMax_ = 0, greenMin_ = 255, greenMax_ = 0, blueMin_ = 255,
                 blueMax_ = 0;
};

// Median cut over weighted colours: the boxes are split oldest first, each at
// the weighted median of its widest channel, until there are as many boxes as
// wanted or every box holds a single colour.
//
// The colours live in one list, each packed into 64 bits (the pixel count
// above the 24-bit colour), and a box is a run of it: a split sorts its run in
// place, so an image of millions of colours needs 8 bytes a colour and one
// scratch list instead of a copy per box.
class QA_MedianCut : public QuantizationAlgorithm {
public:
    // The highest pixel count a colour can have.
    static constexpr std::uint64_t MaxCount = (std::uint64_t(1) << 40) - 1;

    // The top byte of each colour is ignored. Throws std::length_error when a
    // count exceeds MaxCount.
    explicit QA_MedianCut(const WeightedColorList& colors);
    // The histogram's colours in its (octree) order; the same as the list
    // weightedColorsFromHistogram makes of it.
    explicit QA_MedianCut(const ColorHistogram& histogram);

    void* addColor(unsigned int) override { return nullptr; }
    void reduce(int count) override;
    // One mean per box; a box without colours gives none.
    void getPalette(Palette<unsigned int>& palette) override;

private:
    void split(MedianCutBox box);

    std::vector<std::uint64_t> colors_;
    std::deque<MedianCutBox> boxes_;
    std::unique_ptr<std::uint64_t[]> scratch_; // as long as colors_, while splitting
};
