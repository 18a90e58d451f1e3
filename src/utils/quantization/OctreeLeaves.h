#pragma once
#include "utils/quantization/ColorHistogram.h"
#include "utils/quantization/WeightedColor.h"
#include "utils/palette/Palette.h"

#include <cstdint>
#include <vector>

// The leaves of a QA_Octree<char> fed with a whole image, kept as a flat list
// in octree order instead of a tree of nodes: the distinct colours come
// straight out of a ColorHistogram, and reducing works on runs of the list.
// The results equal those of QA_Octree (same leaves, same order, same means).
//
// The exact colours (the leaves before any reduction) are read from the
// histogram itself rather than copied: an image of millions of colours would
// need 40 bytes a colour for them. The histogram must therefore stay alive
// until the first reduce or collectLeaves.
class OctreeLeaves {
public:
    struct Leaf {
        std::uint32_t key; // the leaf's path: 3 bits a level, `depth` levels
        int depth;
        std::uint64_t redSum, greenSum, blueSum, pixelCount;
    };

    explicit OctreeLeaves(const ColorHistogram& histogram);

    // As QA_Octree::reduceNode.
    void reduce(int count);
    // As QA_Octree::collectLeaves.
    void collectLeaves(Palette<unsigned int>& palette) const;

private:
    // The first pass, level 7, from the histogram's colours to leaves_.
    // Whether the wanted count was reached within the pass.
    bool reduceExact(std::size_t n);
    // One pass over leaves_, all at depth level + 1. The same result.
    bool reduceLevel(int level, std::size_t n);

    const ColorHistogram* exact_; // until the first pass has read it
    std::vector<Leaf> leaves_;
};

// As octreeLeavesToWeightedColors of an octree fed with the histogram's colours.
WeightedColorList weightedColorsFromHistogram(const ColorHistogram& histogram);
