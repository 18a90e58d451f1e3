#pragma once
// The pixel count of an image's sides, shared by the image and its operations.

#include <cstddef>
#include <cstdint>

// w * h pixels, 0 when a side is not positive.
inline std::size_t pixelCount(std::int64_t w, std::int64_t h)
{
    return w > 0 && h > 0 ? std::size_t(w) * std::size_t(h) : 0;
}
