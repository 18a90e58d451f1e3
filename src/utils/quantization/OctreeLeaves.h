#pragma once
#include "ColorHistogram.h"
#include "WeightedColor.h"
#include "utils/palette/Palette.h"

#include <cstdint>
#include <vector>

// The leaves of a QA_Octree<char> fed with a whole image, kept as a flat list
// in octree order instead of a tree of nodes: the distinct colours come
// straight out of a ColorHistogram, and reducing works on runs of the list.
// The results equal those of QA_Octree (same leaves, same order, same means).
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

    const std::vector<Leaf>& leaves() const { return leaves_; }

private:
    std::vector<Leaf> leaves_;
};

// As octreeLeavesToWeightedColors of an octree fed with the histogram's colours.
WeightedColorList weightedColorsFromHistogram(const ColorHistogram& histogram);
