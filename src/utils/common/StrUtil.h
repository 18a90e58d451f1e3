#pragma once
#include <cstddef>
#include <map>
#include <string>

// Free functions on 8-bit byte strings. Positions are std::string indices;
// "not found" is std::string::npos. White space means exactly space, tab,
// line feed, carriage return and vertical tab (form feed is not white space).
namespace StrUtil {

// True for space, tab, line feed, carriage return and vertical tab.
bool isWhitespace(char c);

// A newly allocated (array new) copy of the text with a terminating zero; the
// caller releases it with delete[].
char* toCString(const std::string& text);

// The one-character text holding c.
std::string fromChar(char c);

std::size_t countChar(const std::string& text, char c);

// Compares text[pos..] with other[off..] for as long as both have characters
// left: false at the first difference, true otherwise (also when either side
// has nothing left from the start).
bool matchesAt(const std::string& text, std::size_t pos, const std::string& other, std::size_t off);

// First position at or after pos whose character is not an ASCII letter
// (findNonLetter), not an ASCII letter or digit (findNonAlnum), not white
// space (findNonWhitespace) or is white space (findWhitespace); npos when
// there is none or pos lies outside the text.
std::size_t findNonLetter(const std::string& text, std::size_t pos);
std::size_t findNonAlnum(const std::string& text, std::size_t pos);
std::size_t findNonWhitespace(const std::string& text, std::size_t pos);
std::size_t findWhitespace(const std::string& text, std::size_t pos);

// Expands a template: "%%" gives "%", "%k" gives keys[k] when the map holds k
// (case-sensitive) and nothing otherwise; a trailing lone "%" is dropped.
std::string substitute(const std::string& templ, const std::map<char, std::string>& keys);

// The text behind / in front of the first occurrence of the separator; ""
// when the separator does not occur.
std::string after(const std::string& text, const std::string& separator);
std::string before(const std::string& text, const std::string& separator);

// The text between the first double or single quote and the last occurrence
// of that same quote character, without the quotes; "" when the text has no
// quote or only one of that kind.
std::string quoted(const std::string& text);

// The first length bytes, ending early at the first zero byte.
std::string fromBuffer(const char* bytes, std::size_t length);

// The text with every control character written as a visible "\xNN" (two
// lower-case hex digits per byte): the bytes below 0x20, 0x7F, and the C1
// controls U+0080..U+009F as UTF-8 (0xC2 0x80..0x9F), which terminals also
// obey. Everything else, printable text and other UTF-8 alike, is kept, so a
// file's bytes quoted in a message cannot drive the terminal that shows it.
std::string visibleControls(const std::string& text);

// True when the whole text matches the pattern: "*" any run, "?" one
// character, "[...]" a set (with "^" negation and "a-z" ranges), "\" makes
// the next character literal; everything else compares exactly.
bool wildcardMatch(const std::string& pattern, const std::string& text);
bool wildcardMatch(const char* pattern, const char* text);

// The text without any white-space character (ends at the first zero byte).
std::string removeWhitespace(const std::string& text);

// Every non-overlapping occurrence of search, left to right, replaced; the
// inserted text is never searched again. An empty search changes nothing.
std::string replaceAll(
    const std::string& text, const std::string& search, const std::string& replacement);

std::string replaceChar(const std::string& text, char from, char to);

// ASCII letters and the Latin-1 umlauts (0xC4 0xD6 0xDC <-> 0xE4 0xF6 0xFC);
// every other byte is kept. The result ends at the first zero byte.
std::string toLower(const std::string& text);
std::string toUpper(const std::string& text);

// The text without leading and trailing white space.
std::string trim(const std::string& text);

// precision <= 0: the value cut toward zero, in decimal; otherwise fixed-point
// notation with exactly precision digits behind the point.
std::string toString(float value, int precision);

// The value in decimal.
std::string toString(std::size_t value);

// Strict decimal integer: an optional sign, then digits only. Throws
// EmptyData for a null or empty text and NumberFormatException at the first
// character that is not a digit. The value wraps modulo 2^32 ("4294967297"
// gives 1); a sign alone gives 0.
int parseInt(const char* text);
// The same over at most length characters, stopping early at a zero byte.
int parseInt(const char* text, std::size_t length);

// The whole text as an int in C notation (leading white space, a sign, "0x"
// hexadecimal, leading-zero octal). Throws std::runtime_error "inconvertible"
// for a null or empty text, a text without a number or characters left after
// it, and "overflow" / "underflow" beyond the 32-bit int range.
int strToInt(const char* text);
int strToInt(const std::string& text);

// A real number: optional sign, digits, then "." or "," and fraction digits
// (taken in single precision), then "E"/"e" and an exponent read by strToInt.
// Throws std::runtime_error "inconvertible" on any other character, an empty
// text or an empty exponent.
double strToDouble(const char* text);
double strToDouble(const std::string& text);

} // namespace StrUtil
