#pragma once
// Hexadecimal digits. Every function throws OutOfRangeError for a character
// that is not a hex digit (or a value that is not a nibble).
namespace HexUtil {

// The value of a hex digit (either case), or -1 for any other character.
// Inline and without an exception, for callers that parse many digits.
inline int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The lower-case digit of a value 0 to 15.
char nibbleToChar(int value);

// '0'-'9' give 0-9, 'a'-'f' and 'A'-'F' give 10-15.
int charToNibble(char c);

// 16 x high digit + low digit (0 to 255); the high character is tested first.
int pairToByte(char high, char low);

// One character: that digit's value; two or more: the byte of the first two
// (the rest is ignored).
int toByte(const char* text);

} // namespace HexUtil
