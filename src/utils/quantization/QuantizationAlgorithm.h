#pragma once
#include "utils/palette/Palette.h"

#include <cstddef>
#include <cstdint>

// A colour quantiser. It is fed colours as 0x00RRGGBB values (the top byte may
// hold anything, a display image's alpha for example), told once how many
// colours are wanted and then asked once for its palette, which it appends to
// the given one: each 8-bit channel shifted left by 8, alpha 65535.
class QuantizationAlgorithm {
public:
    virtual ~QuantizationAlgorithm() = default;

    // Feeds one colour. Returns the leaf reached for the octree, null otherwise.
    virtual void* addColor(unsigned int color) = 0;
    // The wanted number of colours; called once, after the last colour.
    virtual void reduce(int count) = 0;
    // Appends the result; called once, after reduce.
    virtual void getPalette(Palette<unsigned int>& palette) = 0;

    // Feeds a run of colours in order, as addColor would one by one. Quantisers
    // override it to keep the per-pixel work free of virtual calls.
    virtual void addColors(const std::uint32_t* colors, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            addColor(colors[i]);
    }

protected:
    QuantizationAlgorithm() = default;
    QuantizationAlgorithm(const QuantizationAlgorithm&) = default;
    QuantizationAlgorithm& operator=(const QuantizationAlgorithm&) = default;
};
