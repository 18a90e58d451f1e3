/*
 * Checks the HexUtil helpers: single digits both ways, digit pairs, and strings read as one byte.
 * Each bad character or input must be rejected with OutOfRangeError.
 */
#include "utils/common/Exceptions.h"
#include "utils/common/HexUtil.h"

#include <gtest/gtest.h>

namespace {

TEST(HexUtil, DigitsBothWays)
{
    const char digits[] = "0123456789abcdef";
    for (int v = 0; v < 16; ++v) {
        EXPECT_EQ(HexUtil::nibbleToChar(v), digits[v]);
        EXPECT_EQ(HexUtil::charToNibble(digits[v]), v);
    }
    EXPECT_EQ(HexUtil::charToNibble('A'), 10);
    EXPECT_EQ(HexUtil::charToNibble('F'), 15);
    // Each bad character sits just outside a digit range in ASCII: '/' before '0', ':' after '9',
    // '@' and '`' before the letters, 'g' and 'G' after them.
    for (char bad : {'g', 'G', ' ', '/', ':', '@', '`', '\0', '\xff'})
        EXPECT_THROW(HexUtil::charToNibble(bad), OutOfRangeError) << int(bad);
    // Out-of-range values do not index past the digit table.
    EXPECT_THROW(HexUtil::nibbleToChar(16), OutOfRangeError);
    EXPECT_THROW(HexUtil::nibbleToChar(-1), OutOfRangeError);
}

TEST(HexUtil, PairsAndBytes)
{
    EXPECT_EQ(HexUtil::pairToByte('f', 'F'), 255);
    EXPECT_EQ(HexUtil::pairToByte('0', '0'), 0);
    EXPECT_EQ(HexUtil::pairToByte('8', '0'), 128);
    EXPECT_THROW(HexUtil::pairToByte('g', '0'), OutOfRangeError);
    EXPECT_THROW(HexUtil::pairToByte('0', ' '), OutOfRangeError);

    EXPECT_EQ(HexUtil::toByte("A"), 10);
    // "1f9" gives 0x1f = 31; the third digit does not reach the result.
    EXPECT_EQ(HexUtil::toByte("1f9"), 31);
    EXPECT_EQ(HexUtil::toByte("ff"), 255);
    EXPECT_THROW(HexUtil::toByte("x"), OutOfRangeError);
    EXPECT_THROW(HexUtil::toByte("1x"), OutOfRangeError);
    EXPECT_THROW(HexUtil::toByte(""), OutOfRangeError);
    EXPECT_THROW(HexUtil::toByte(nullptr), OutOfRangeError);
}

} // namespace
