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
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    throw OutOfRangeError();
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
    if (text[0] == '\0' || text[1] == '\0')
        return charToNibble(text[0]);
    return pairToByte(text[0], text[1]);
}

} // namespace HexUtil
