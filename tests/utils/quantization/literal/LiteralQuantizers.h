/*
 * Declares six quantisers behind the QuantizationAlgorithm interface of addColor, reduce and
 * getPalette. MedianCut receives its weighted colours at construction and ignores addColor.
 * Uniform and NQuant ignore reduce: Uniform always yields 256 colours, and NQuant's size is fixed
 * by its constructor. Popularity, DistinctHSB and Wu only store the size in reduce and use it when
 * building the palette.
 */
#pragma once
// Plain, unoptimised versions of the quantisers: per-pixel feeding, maps and
// lists, full pixel lists and per-pixel searches, written to read like the
// algorithms' descriptions. The tests hold the library's fast paths to the
// same results.

#include "utils/palette/Palette.h"
#include "utils/quantization/QuantizationAlgorithm.h"
#include "utils/quantization/WeightedColor.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

namespace literal {

class MedianCut : public QuantizationAlgorithm {
public:
    explicit MedianCut(const WeightedColorList& colors);
    void* addColor(unsigned int) override { return nullptr; }
    void reduce(int n) override;
    void getPalette(Palette<unsigned int>& palette) override;

private:
    // Holds a set of weighted colours and the channel bounds they span, which decide the split
    // axis.
    struct Box {
        WeightedColorList colors;
        int rMin = 255, rMax = 0, gMin = 255, gMax = 0, bMin = 255, bMax = 0;
        explicit Box(WeightedColorList c);
    };
    // Works as a first-in, first-out queue of owned boxes.
    std::list<std::unique_ptr<Box>> boxes_;
};

class Popularity : public QuantizationAlgorithm {
public:
    void* addColor(unsigned int color) override;
    void reduce(int n) override { n_ = n; }
    void getPalette(Palette<unsigned int>& palette) override;

private:
    struct Bucket {
        std::uint64_t r = 0, g = 0, b = 0, count = 0;
    };
    // Keyed by the 18-bit bucket number. The map's key order fixes which bucket comes first among
    // equal counts.
    std::map<int, Bucket> buckets_;
    int n_ = 0;
};

class Uniform : public QuantizationAlgorithm {
public:
    void* addColor(unsigned int color) override;
    void reduce(int) override { }
    void getPalette(Palette<unsigned int>& palette) override;

private:
    // Holds the sums (s) and counts (c) per bin: 8 bins each for red and green, 4 for blue.
    std::uint64_t rs_[8] = {}, rc_[8] = {}, gs_[8] = {}, gc_[8] = {}, bs_[4] = {}, bc_[4] = {};
};

class DistinctHSB : public QuantizationAlgorithm {
public:
    void* addColor(unsigned int color) override;
    void reduce(int n) override { n_ = n; }
    void getPalette(Palette<unsigned int>& palette) override;

private:
    struct Entry {
        std::uint32_t color;
        std::uint64_t count;
        double hue, saturation, value;
    };
    // Keyed by packed colour, so repeated colours only raise count.
    std::map<std::uint32_t, Entry> entries_;
    int n_ = 0;
};

class Wu : public QuantizationAlgorithm {
public:
    explicit Wu(std::size_t capacity);
    void* addColor(unsigned int color) override;
    void reduce(int n) override { k_ = n; }
    void getPalette(Palette<unsigned int>& palette) override;

private:
    struct Box {
        // Cell bounds run from the exclusive lower value to the inclusive upper value, in 0..32.
        // The default covers the whole histogram, 32^3 = 32768 cells.
        int r0 = 0, r1 = 32, g0 = 0, g1 = 32, b0 = 0, b1 = 32, vol = 32768;
    };
    std::int64_t vol(const Box& c, const std::vector<std::int64_t>& m) const;
    std::int64_t bottom(const Box& c, int dir, const std::vector<std::int64_t>& m) const;
    std::int64_t top(const Box& c, int dir, int pos, const std::vector<std::int64_t>& m) const;
    double var(const Box& c) const;
    double maximize(const Box& c, int dir, int first, int last, int* cut, std::int64_t wr,
        std::int64_t wg, std::int64_t wb, std::int64_t ww) const;
    bool cut(Box& a, Box& b) const;
    // Flat index into the 33^3 arrays, with strides 1089 (33^2) for red and 33 for green.
    static int at(int r, int g, int b) { return r * 1089 + g * 33 + b; }

    // Per-cell weight, channel sums and sum of squares. They are raw counts until getPalette makes
    // them cumulative.
    std::vector<std::int64_t> wt_, mr_, mg_, mb_;
    std::vector<double> m2_;
    std::vector<int> sq_;
    std::vector<std::uint32_t> cells_, values_;
    int k_ = 0;
};

class NQuant : public QuantizationAlgorithm {
public:
    explicit NQuant(int n);
    void* addColor(unsigned int color) override;
    void reduce(int) override { }
    void getPalette(Palette<unsigned int>& palette) override;

private:
    void learn(std::uint32_t color);
    void radPower();
    int n_;
    // Channels stay scaled by 16 until getPalette.
    std::vector<std::vector<int>> net_; // blue, green, red, index
    std::vector<int> bias_, freq_, radpower_;
    // alpha_ is a learning rate out of 1024. radius_ is rad_ times 64. factor_ sets the sampling
    // rate in addColor.
    int alpha_ = 1024, radius_ = 0, rad_ = 0, alphadec_ = 39, factor_ = 10;
};

} // namespace literal
