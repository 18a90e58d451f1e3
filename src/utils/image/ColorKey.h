#pragma once
#include <array>
#include <cstdint>

// The 24-bit octree key of a colour: the bits of red, green and blue
// interleaved from the most significant down (R7 G7 B7 R6 G6 B6 ... B0). Its
// top three bits are the root's child index, the next three the child index
// one level down, and so on, so ascending keys are the octree's depth-first
// order, and every octree node is one contiguous range of keys. The image's
// list of distinct colours and the quantisers' histograms both walk colours
// in this order.
namespace ColorKey {

namespace detail {
// Bit i of a byte goes to bit 3i.
constexpr std::array<std::uint32_t, 256> makeSpread()
{
    std::array<std::uint32_t, 256> t {};
    for (std::uint32_t v = 0; v < 256; ++v) {
        std::uint32_t s = 0;
        for (int i = 0; i < 8; ++i)
            s |= ((v >> i) & 1u) << (3 * i);
        t[v] = s;
    }
    return t;
}
// 12 key bits (four per channel) back to 0x000R0G0B nibbles.
constexpr std::array<std::uint32_t, 4096> makeCompact()
{
    std::array<std::uint32_t, 4096> t {};
    for (std::uint32_t k = 0; k < 4096; ++k) {
        std::uint32_t r = 0, g = 0, b = 0;
        for (int i = 0; i < 4; ++i) {
            b |= ((k >> (3 * i)) & 1u) << i;
            g |= ((k >> (3 * i + 1)) & 1u) << i;
            r |= ((k >> (3 * i + 2)) & 1u) << i;
        }
        t[k] = (r << 16) | (g << 8) | b;
    }
    return t;
}
inline constexpr std::array<std::uint32_t, 256> spread = makeSpread();
inline constexpr std::array<std::uint32_t, 4096> compact = makeCompact();
} // namespace detail

// Key of a packed colour 0x??RRGGBB (the top byte is ignored).
inline std::uint32_t fromColor(std::uint32_t color)
{
    return (detail::spread[(color >> 16) & 0xFFu] << 2)
        | (detail::spread[(color >> 8) & 0xFFu] << 1) | detail::spread[color & 0xFFu];
}

// The packed colour 0x00RRGGBB of a 24-bit key.
inline std::uint32_t toColor(std::uint32_t key)
{
    return (detail::compact[(key >> 12) & 0xFFFu] << 4) | detail::compact[key & 0xFFFu];
}

// How many leading levels (3-bit groups) two keys share, 0 to 8.
inline int commonLevels(std::uint32_t a, std::uint32_t b)
{
    const std::uint32_t x = (a ^ b) & 0xFFFFFFu;
    if (x == 0)
        return 8;
    const int highBit = 31 - __builtin_clz(x);
    return (23 - highBit) / 3;
}

} // namespace ColorKey
