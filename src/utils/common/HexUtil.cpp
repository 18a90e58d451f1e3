/*
 * Converts hex digits to and from values, throwing OutOfRangeError for any non-digit.
 */
#include "utils/common/HexUtil.h"

#include "utils/common/Exceptions.h"

namespace HexUtil {

char nibbleToChar(int value)
{
    if (value < 0 || value > 15)
        throw OutOfRangeError();
    return "0123456789abcdef"[value];
}

int charToNibble(char c)
{
    const int value = digitValue(c);
    if (value < 0)
        throw OutOfRangeError();
    return value;
}

int pairToByte(char high, char low)
{
    const int h = charToNibble(high);
    return h * 16 + charToNibble(low);
}

int toByte(const char* text)
{
    if (text == nullptr)
        throw OutOfRangeError();
    // One character gives just that digit ("f" is 15, not 240); an empty text passes '\0' to
    // charToNibble, which throws.
    if (text[0] == '\0' || text[1] == '\0')
        return charToNibble(text[0]);
    return pairToByte(text[0], text[1]);
}

} // namespace HexUtil
