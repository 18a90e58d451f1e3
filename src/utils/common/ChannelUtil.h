#pragma once
#include <cmath>
#include <cstdint>

namespace ChannelUtil {

// Turns a computed channel value into a 32-bit channel: truncated toward zero
// to a signed 64-bit integer whose low 32 bits form the channel. Channels are
// not clamped (-1.0 gives 0xFFFFFFFF). A value that is not a finite number, or
// lies beyond the signed 64-bit range, gives 0. Casting such a value directly
// would be undefined behaviour, which is why every conversion goes through here.
inline unsigned int fromDouble(double value)
{
    // -2^63 is the smallest int64; 2^63 is the first double above the range.
    constexpr double lowest = -9223372036854775808.0;
    constexpr double beyond = 9223372036854775808.0;
    if (!std::isfinite(value) || value < lowest || value >= beyond)
        return 0;
    const std::int64_t whole = static_cast<std::int64_t>(value);
    return static_cast<unsigned int>(static_cast<std::uint64_t>(whole) & 0xFFFFFFFFu);
}

// The 8-bit value of a 16-bit channel is its high byte. Channels normally stay
// within 0..65535, but unclamped colour-model conversions can push them
// beyond, and two rules for such a channel are in use; each caller keeps the
// one it has always had, since it decides the colours of stored files and
// images.

// The high byte, held to 255: 65536 and above give 255. Used where colours
// are packed for images and GIF colour maps.
inline unsigned int highByteClamped(unsigned int channel)
{
    const unsigned int v = channel >> 8;
    return v > 255u ? 255u : v;
}

// The high byte, cut to 8 bits: bits above 16 are dropped (65536 gives 0).
// Used where colours are shown in widgets and read for dithering.
inline unsigned int highByteMasked(unsigned int channel) { return (channel >> 8) & 0xFFu; }

} // namespace ChannelUtil
