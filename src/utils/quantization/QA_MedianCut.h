#pragma once
#include "QuantizationAlgorithm.h"
#include "WeightedColor.h"

#include <cstdint>
#include <deque>
#include <memory>

// A box of weighted colours with the bounds of its channels.
class MedianCutBox {
public:
    explicit MedianCutBox(WeightedColorList colors);

    // Adds a further list: known colours grow by its counts, new ones are
    // appended; the bounds follow.
    void absorb(const WeightedColorList& colors);

    const WeightedColorList& colors() const { return colors_; }
    WeightedColorList& colors() { return colors_; }

    std::uint8_t redMin() const { return redMin_; }
    std::uint8_t redMax() const { return redMax_; }
    std::uint8_t greenMin() const { return greenMin_; }
    std::uint8_t greenMax() const { return greenMax_; }
    std::uint8_t blueMin() const { return blueMin_; }
    std::uint8_t blueMax() const { return blueMax_; }
    std::uint8_t redRange() const { return static_cast<std::uint8_t>(redMax_ - redMin_); }
    std::uint8_t greenRange() const { return static_cast<std::uint8_t>(greenMax_ - greenMin_); }
    std::uint8_t blueRange() const { return static_cast<std::uint8_t>(blueMax_ - blueMin_); }

    // Per channel the pixel-weighted mean, truncated; black when the counts
    // add up to 0.
    std::uint32_t meanColor() const;

    void computeBounds();

private:
    std::uint8_t redMin_ = 255, redMax_ = 0, greenMin_ = 255, greenMax_ = 0, blueMin_ = 255,
                 blueMax_ = 0;
    WeightedColorList colors_;
};

// Median cut over weighted colours: the boxes are split oldest first, each at
// the weighted median of its widest channel, until there are as many boxes as
// wanted or every box holds a single colour.
class QA_MedianCut : public QuantizationAlgorithm {
public:
    explicit QA_MedianCut(WeightedColorList colors);

    void* addColor(unsigned int) override { return nullptr; }
    void reduce(int count) override;
    // One mean per box; a box without colours gives none.
    void getPalette(Palette<unsigned int>& palette) override;

    const std::deque<std::unique_ptr<MedianCutBox>>& boxes() const { return boxes_; }

private:
    void split(std::unique_ptr<MedianCutBox> box);

    std::deque<std::unique_ptr<MedianCutBox>> boxes_;
    WeightedColorList scratch_;
};
