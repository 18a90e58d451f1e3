#include "utils/common/ChannelUtil.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(ChannelUtil, TruncatesToInt64AndKeepsLow32Bits)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        unsigned int expected;
    } cases[] = {
        {0.0, 0u},
        {65535.0, 65535u},
        {0.999 * 65535.0, 65469u},
        {65535.9, 65535u},
        {-0.9, 0u}, // toward zero
        {-1.0, 0xFFFFFFFFu}, // not clamped: low 32 bits of -1
        {-65535.0, 0xFFFF0001u},
        {4294967296.0, 0u}, // 2^32
        {4294967297.5, 1u},
        {1e18, static_cast<unsigned int>(1000000000000000000ull & 0xFFFFFFFFull)},
        {9223372036854775807.0, 0u}, // rounds to 2^63: beyond the range
        {-9223372036854775808.0, 0u}, // -2^63 fits; its low 32 bits are 0
        {-9223372036854777856.0, 0u}, // next double below -2^63
        {1e300, 0u},
        {-1e300, 0u},
        {inf, 0u},
        {-inf, 0u},
        {std::numeric_limits<double>::quiet_NaN(), 0u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChannelUtil::fromDouble(c.value), c.expected) << c.value;
    // The largest double below 2^63 keeps its low bits.
    const double big = 9223372036854774784.0; // 2^63 - 1024
    EXPECT_EQ(ChannelUtil::fromDouble(big),
        static_cast<unsigned int>(9223372036854774784ull & 0xFFFFFFFFull));
}

} // namespace
