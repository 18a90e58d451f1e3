#pragma once
#include <cstdint>
#include <vector>

// A distinct colour 0x00RRGGBB with the number of pixels that have it.
struct WeightedColor {
    std::uint32_t color;
    std::uint64_t count;

    bool operator==(const WeightedColor& o) const { return color == o.color && count == o.count; }
};

using WeightedColorList = std::vector<WeightedColor>;
