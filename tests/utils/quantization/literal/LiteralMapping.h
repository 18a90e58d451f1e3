#pragma once
// Plain versions of the quantisation framework, of the palette lookup (an octree of palette colours
// with an 8-ary trie as answer cache, searched recursively with square-root distances) and of the
// dithering kinds (an accumulator per pixel, output through a 32-bit indexed image and Qt's
// conversion), to check the library.

#include "utils/image/HMImage.h"
#include "utils/palette/Palette.h"
#include "utils/quantization/QA_Octree.h"

#include <cstdint>
#include <vector>

namespace literal {

// The colours fed for an image, in feeding order (last row first, each row
// from its last pixel).
std::vector<std::uint32_t> feed(const HMImage& image);

// The whole quantisation, fed pixel by pixel through the algorithm objects.
Palette<unsigned int> quantize(const HMImage& image, int count, int method);

class ColorIndexTrie {
public:
    ColorIndexTrie();
    ~ColorIndexTrie();
    ColorIndexTrie(const ColorIndexTrie&) = delete;
    ColorIndexTrie& operator=(const ColorIndexTrie&) = delete;
    void set(std::uint32_t key, int value);
    int get(std::uint32_t key) const; // -1 when absent

private:
    ColorIndexTrie* children_[8] = {};
    int value_ = -1;
};

class Lookup {
public:
    void addPaletteColor(std::uint32_t color, std::uint32_t index);
    std::uint32_t colorOfIndex(std::uint32_t index) const;
    std::uint32_t nearestIndex(std::uint32_t color);

private:
    using Node = QA_Octree<unsigned int>::Node;
    const Node* descend(const Node* node, int level, std::uint32_t color, int& budget) const;
    const Node* nearestBelow(const Node* node, std::uint32_t color, double& best) const;
    QA_Octree<unsigned int> octree_;
    ColorIndexTrie cache_;
    ColorIndexTrie colors_;
};

// Maps the image onto the palette with dithering `type` (0..12) into `format`.
HMImage* dither(const HMImage& image, const Palette<unsigned int>& palette, int format, int type);

// The per-pixel indexes the kind chooses (rows top down).
std::vector<std::uint32_t> ditherIndexes(
    const HMImage& image, const Palette<unsigned int>& palette, int type);

} // namespace literal
