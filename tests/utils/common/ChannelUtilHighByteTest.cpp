// The two rules for the 8-bit value of a 16-bit channel: they agree on every
// channel up to 65535 and differ only beyond it.

#include "utils/common/ChannelUtil.h"

#include <gtest/gtest.h>

TEST(ChannelUtilHighByte, ClampedAndMaskedRules)
{
    struct Case {
        unsigned int channel, clamped, masked;
    };
    const Case cases[] = {
        {0u, 0u, 0u},
        {255u, 0u, 0u},
        {256u, 1u, 1u},
        {0x1234u, 0x12u, 0x12u},
        {65280u, 255u, 255u},
        {65535u, 255u, 255u},
        {65536u, 255u, 0u}, // one past the range: held to 255, or cut to 0
        {0x1AB00u, 255u, 0xABu},
        {0xFFFFFFFFu, 255u, 255u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChannelUtil::highByteClamped(c.channel), c.clamped) << c.channel;
        EXPECT_EQ(ChannelUtil::highByteMasked(c.channel), c.masked) << c.channel;
    }
    for (unsigned int channel = 0; channel <= 65535u; ++channel)
        ASSERT_EQ(ChannelUtil::highByteClamped(channel), ChannelUtil::highByteMasked(channel));
}
