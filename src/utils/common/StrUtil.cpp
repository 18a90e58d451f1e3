/*
 * Helpers on 8-bit byte strings for searching, cutting around separators, case mapping, wildcard
 * matching, and number parsing and formatting. findFirst drives the four find functions. upToZero
 * makes the case mappings and removeWhitespace stop at the first zero byte. Both wildcardMatch
 * overloads end in wildcardMatchSpan, which hands each non-star pattern element to matchElement.
 * strToDouble reads its exponent with strToInt, so that function's exceptions pass straight
 * through. parseInt builds its value in unsigned arithmetic and turns it into an int with
 * wrapToInt.
 */
#include "utils/common/StrUtil.h"

#include "utils/common/Exceptions.h"
#include "utils/common/HexUtil.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <stdexcept>

namespace StrUtil {

namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The text up to its first zero byte.
std::string upToZero(const std::string& text)
{
    const std::size_t zero = text.find('\0');
    return zero == std::string::npos ? text : text.substr(0, zero);
}

// Maps each byte through the table function, on unsigned char.
template <typename Map> std::string mapBytes(const std::string& text, Map map)
{
    std::string result = upToZero(text);
    for (char& c : result)
        c = static_cast<char>(map(static_cast<unsigned char>(c)));
    return result;
}

// Reinterprets the low 32 bits as a signed int without relying on
// implementation-defined narrowing.
int wrapToInt(std::uint32_t bits)
{
    if (bits <= static_cast<std::uint32_t>(INT_MAX))
        return static_cast<int>(bits);
    // The high bit is set here, so ~bits fits in an int. For 0xFFFFFFFF, ~bits is 0 and the result
    // is -1. For 0x80000000, ~bits is INT_MAX and the result is INT_MIN.
    return -static_cast<int>(~bits) - 1;
}

// A single pattern element that matches exactly one character.
enum class StepResult { Match, NoMatch, Broken };

// Matches one text character against the pattern element at pi (not a star)
// and moves pi behind the element. Broken means a set without closing "]",
// which never matches anything.
StepResult matchElement(const char* p, std::size_t pn, std::size_t& pi, unsigned char ch)
{
    const char c = p[pi];
    if (c == '?') {
        ++pi;
        return StepResult::Match;
    }
    // A backslash as the pattern's last character has nothing to escape, so it matches a literal
    // backslash and pi moves by one instead of two.
    if (c == '\\') {
        unsigned char literal = '\\';
        if (pi + 1 < pn) {
            literal = static_cast<unsigned char>(p[pi + 1]);
            pi += 2;
        } else {
            pi += 1;
        }
        return literal == ch ? StepResult::Match : StepResult::NoMatch;
    }
    if (c == '[') {
        std::size_t q = pi + 1;
        bool negate = false;
        if (q < pn && p[q] == '^') {
            negate = true;
            ++q;
        }
        // first lets a "]" directly behind "[" or "[^" count as a member of the set rather than
        // closing it. So "[]a]" matches "]" and "a".
        bool first = true;
        bool inSet = false;
        for (;;) {
            // Running off the pattern before a closing "]" gives Broken. The caller treats this
            // like NoMatch, so it only backtracks to an earlier star.
            if (q >= pn)
                return StepResult::Broken;
            const unsigned char m = static_cast<unsigned char>(p[q]);
            if (m == ']' && !first) {
                ++q;
                break;
            }
            first = false;
            if (q + 2 < pn && p[q + 1] == '-') {
                const unsigned char hi = static_cast<unsigned char>(p[q + 2]);
                if (hi == ']') {
                    // An open range: everything from m upwards; the bracket closes the set.
                    if (ch >= m)
                        inSet = true;
                    q += 3;
                    break;
                }
                // A range written backwards is swapped first, so "z-a" covers the same bytes as
                // "a-z".
                const unsigned char lo = m < hi ? m : hi;
                const unsigned char top = m < hi ? hi : m;
                if (ch >= lo && ch <= top)
                    inSet = true;
                // The upper end is read again as the start of the next member.
                q += 2;
                continue;
            }
            if (ch == m)
                inSet = true;
            ++q;
        }
        pi = q;
        return inSet != negate ? StepResult::Match : StepResult::NoMatch;
    }
    // Any other byte, including "]" and "-" outside a set, matches only itself.
    ++pi;
    return static_cast<unsigned char>(c) == ch ? StepResult::Match : StepResult::NoMatch;
}

// Matching with one backtrack point (the last star): every other element
// matches exactly one character, so this finds a match whenever one exists,
// in time bounded by pattern length times text length.
bool wildcardMatchSpan(const char* p, std::size_t pn, const char* t, std::size_t tn)
{
    std::size_t pi = 0;
    std::size_t ti = 0;
    std::size_t starP = std::string::npos;
    std::size_t starT = 0;
    while (ti < tn) {
        // A run of stars collapses into one. A star at the pattern's end accepts the rest of the
        // text at once. starP is the element behind the star, and starT is where the star began
        // absorbing text.
        if (pi < pn && p[pi] == '*') {
            while (pi < pn && p[pi] == '*')
                ++pi;
            if (pi == pn)
                return true;
            starP = pi;
            starT = ti;
            continue;
        }
        if (pi < pn) {
            std::size_t next = pi;
            const StepResult r = matchElement(p, pn, next, static_cast<unsigned char>(t[ti]));
            if (r == StepResult::Match) {
                pi = next;
                ++ti;
                continue;
            }
        }
        // On a mismatch the last star absorbs one more text character and the pattern restarts
        // behind it. Example: pattern "*b" on "ab": 'b' fails against 'a', starT becomes 1, 'b'
        // matches 'b', and the text is used up with the pattern done.
        if (starP == std::string::npos)
            return false;
        pi = starP;
        ti = ++starT;
    }
    // Once the text is consumed, only trailing stars may remain, because they can match an empty
    // rest.
    while (pi < pn && p[pi] == '*')
        ++pi;
    return pi == pn;
}

template <typename Pred> std::size_t findFirst(const std::string& text, std::size_t pos, Pred pred)
{
    for (std::size_t i = pos; i < text.size(); ++i) {
        if (pred(text[i]))
            return i;
    }
    return std::string::npos;
}

} // namespace

bool isWhitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v'; }

char* toCString(const std::string& text)
{
    // memcpy also copies zero bytes inside the text, but C-string readers of the result stop at
    // the first one.
    char* result = new char[text.size() + 1];
    std::memcpy(result, text.data(), text.size());
    result[text.size()] = '\0';
    return result;
}

std::string fromChar(char c) { return std::string(1, c); }

std::size_t countChar(const std::string& text, char c)
{
    std::size_t n = 0;
    for (char x : text) {
        if (x == c)
            ++n;
    }
    return n;
}

bool matchesAt(const std::string& text, std::size_t pos, const std::string& other, std::size_t off)
{
    while (pos < text.size() && off < other.size()) {
        if (text[pos] != other[off])
            return false;
        ++pos;
        ++off;
    }
    return true;
}

std::size_t findNonLetter(const std::string& text, std::size_t pos)
{
    return findFirst(text, pos, [](char c) { return !isAsciiLetter(c); });
}

std::size_t findNonAlnum(const std::string& text, std::size_t pos)
{
    return findFirst(text, pos, [](char c) { return !isAsciiLetter(c) && !isDigit(c); });
}

std::size_t findNonWhitespace(const std::string& text, std::size_t pos)
{
    return findFirst(text, pos, [](char c) { return !isWhitespace(c); });
}

std::size_t findWhitespace(const std::string& text, std::size_t pos)
{
    return findFirst(text, pos, [](char c) { return isWhitespace(c); });
}

std::string substitute(const std::string& templ, const std::map<char, std::string>& keys)
{
    std::string result;
    result.reserve(templ.size());
    for (std::size_t i = 0; i < templ.size(); ++i) {
        const char c = templ[i];
        if (c != '%') {
            result += c;
            continue;
        }
        if (i + 1 >= templ.size())
            break; // a lone '%' at the end is dropped
        const char key = templ[++i];
        if (key == '%') {
            result += '%';
            continue;
        }
        // An unknown key drops both the "%" and the key. Example: "%n-%x" with n mapped to "a"
        // gives "a-".
        const auto found = keys.find(key);
        if (found != keys.end())
            result += found->second;
    }
    return result;
}

std::string after(const std::string& text, const std::string& separator)
{
    const std::size_t at = text.find(separator);
    return at == std::string::npos ? std::string() : text.substr(at + separator.size());
}

std::string before(const std::string& text, const std::string& separator)
{
    const std::size_t at = text.find(separator);
    return at == std::string::npos ? std::string() : text.substr(0, at);
}

std::string quoted(const std::string& text)
{
    // The first quote of either kind decides which character closes the span. "'a "b" c'" gives a
    // "b" c, and say "hi" gives hi.
    const std::size_t open = text.find_first_of("\"'");
    if (open == std::string::npos)
        return std::string();
    // With only one quote of that kind, rfind finds the opening quote itself, so close equals
    // open.
    const std::size_t close = text.rfind(text[open]);
    if (close == open)
        return std::string();
    return text.substr(open + 1, close - open - 1);
}

std::string fromBuffer(const char* bytes, std::size_t length)
{
    if (bytes == nullptr)
        return std::string();
    std::size_t n = 0;
    while (n < length && bytes[n] != '\0')
        ++n;
    return std::string(bytes, n);
}

std::string visibleControls(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    const auto escape = [&out](unsigned char b) {
        out += "\\x";
        out += HexUtil::nibbleToChar(b >> 4);
        out += HexUtil::nibbleToChar(b & 15);
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        // Example: the C1 control NEL, bytes 0xC2 0x85, is written as two escapes. A 0xC2 that is
        // followed by any other byte is kept as it is.
        if (b < 0x20 || b == 0x7F) {
            escape(b);
        } else if (b == 0xC2 && i + 1 < text.size()
            && static_cast<unsigned char>(text[i + 1]) >= 0x80
            && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            escape(b);
            escape(static_cast<unsigned char>(text[++i]));
        } else {
            out += text[i];
        }
    }
    return out;
}

bool wildcardMatch(const std::string& pattern, const std::string& text)
{
    return wildcardMatchSpan(pattern.data(), pattern.size(), text.data(), text.size());
}

bool wildcardMatch(const char* pattern, const char* text)
{
    // Null pointers are read as empty texts, so two nulls match, and a null text matches only a
    // pattern made of stars.
    const char* p = pattern ? pattern : "";
    const char* t = text ? text : "";
    return wildcardMatchSpan(p, std::strlen(p), t, std::strlen(t));
}

std::string removeWhitespace(const std::string& text)
{
    std::string result;
    for (char c : upToZero(text)) {
        if (!isWhitespace(c))
            result += c;
    }
    return result;
}

std::string replaceAll(
    const std::string& text, const std::string& search, const std::string& replacement)
{
    // An empty search would be found at every position without from ever advancing.
    if (search.empty())
        return text;
    std::string result;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(search, from);
        if (at == std::string::npos)
            break;
        // from jumps past each hit, so hits never overlap. Example: replaceAll("aaa", "aa", "b")
        // gives "ba".
        result.append(text, from, at - from);
        result += replacement;
        from = at + search.size();
    }
    result.append(text, from, std::string::npos);
    return result;
}

std::string replaceChar(const std::string& text, char from, char to)
{
    std::string result = text;
    for (char& c : result) {
        if (c == from)
            c = to;
    }
    return result;
}

std::string toLower(const std::string& text)
{
    return mapBytes(text, [](unsigned char c) -> unsigned char {
        if (c >= 'A' && c <= 'Z')
            return static_cast<unsigned char>(c - 'A' + 'a');
        // The Latin-1 capital umlauts lie exactly 0x20 below their small forms, like the ASCII
        // letters.
        if (c == 0xC4 || c == 0xD6 || c == 0xDC)
            return static_cast<unsigned char>(c + 0x20);
        return c;
    });
}

std::string toUpper(const std::string& text)
{
    return mapBytes(text, [](unsigned char c) -> unsigned char {
        if (c >= 'a' && c <= 'z')
            return static_cast<unsigned char>(c - 'a' + 'A');
        if (c == 0xE4 || c == 0xF6 || c == 0xFC)
            return static_cast<unsigned char>(c - 0x20);
        return c;
    });
}

std::string trim(const std::string& text)
{
    const std::size_t first = findNonWhitespace(text, 0);
    if (first == std::string::npos)
        return std::string();
    // A non-white character exists at first, so this backward scan stops at or before it and can
    // never run below index 0.
    std::size_t last = text.size() - 1;
    while (isWhitespace(text[last]))
        --last;
    return text.substr(first, last - first + 1);
}

std::string toString(float value, int precision)
{
    std::ostringstream out;
    if (precision <= 0) {
        // The value is cut toward zero, so -2.7 gives "-2" and 2.7 gives "2".
        const double whole = std::trunc(static_cast<double>(value));
        // A NaN fails both comparisons and goes to the else branch.
        if (whole >= static_cast<double>(INT_MIN) && whole <= static_cast<double>(INT_MAX)) {
            out << static_cast<int>(whole);
        } else {
            // Beyond the int range (or not a number): written as it is rather
            // than through an undefined conversion.
            out << std::fixed << std::setprecision(0) << whole;
        }
        return out.str();
    }
    // Example: 3.14159f with precision 2 gives "3.14", and 2.5f with precision 3 gives "2.500".
    out << std::fixed << std::setprecision(precision) << value;
    return out.str();
}

std::string toString(std::size_t value) { return std::to_string(value); }

int parseInt(const char* text, std::size_t length)
{
    // The emptiness check comes before the sign, so "-" alone is not empty data: the loop below
    // runs zero times and the result is 0.
    if (text == nullptr || length == 0 || text[0] == '\0')
        throw EmptyData();
    std::size_t i = 0;
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        i = 1;
    }
    // Unsigned arithmetic wraps modulo 2^32 as the format requires, without
    // the undefined behaviour of signed overflow.
    std::uint32_t value = 0;
    for (; i < length && text[i] != '\0'; ++i) {
        if (!isDigit(text[i]))
            throw NumberFormatException();
        value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
    }
    if (negative)
        value = 0u - value;
    return wrapToInt(value);
}

int parseInt(const char* text)
{
    if (text == nullptr)
        throw EmptyData();
    return parseInt(text, std::strlen(text));
}

int strToInt(const char* text)
{
    if (text == nullptr || text[0] == '\0')
        throw std::runtime_error("inconvertible");
    char* end = nullptr;
    errno = 0;
    // Base 0 lets strtol pick decimal, "0x" hexadecimal or leading-zero octal from the prefix.
    const long value = std::strtol(text, &end, 0);
    // end equal to text means strtol consumed no digits at all, as for "abc" or a lone sign.
    if (end == text)
        throw std::runtime_error("inconvertible");
    // long has 64 bits here, so the int range is checked explicitly.
    if ((errno == ERANGE && value == LONG_MAX) || value > INT_MAX)
        throw std::runtime_error("overflow");
    if ((errno == ERANGE && value == LONG_MIN) || value < INT_MIN)
        throw std::runtime_error("underflow");
    // The trailing-character check runs after the range checks. So an out-of-range number followed
    // by junk reports "overflow" or "underflow" rather than "inconvertible".
    if (*end != '\0')
        throw std::runtime_error("inconvertible");
    return static_cast<int>(value);
}

int strToInt(const std::string& text) { return strToInt(text.c_str()); }

double strToDouble(const char* text)
{
    if (text == nullptr || text[0] == '\0')
        throw std::runtime_error("inconvertible");
    const char* c = text;
    double sign = 1.0;
    if (*c == '+' || *c == '-') {
        if (*c == '-')
            sign = -1.0;
        ++c;
    }
    double whole = 0.0;
    while (isDigit(*c)) {
        whole = whole * 10.0 + (*c - '0');
        ++c;
    }
    // A plain integer text such as "12" returns here without any fraction or exponent handling.
    if (*c == '\0')
        return sign * whole;
    double fraction = 0.0;
    // A comma is accepted as the decimal separator as well as a point.
    if (*c == '.' || *c == ',') {
        ++c;
        float divisor = 1.0f;
        while (isDigit(*c)) {
            divisor *= 10.0f;
            // Each digit is divided by a growing power of ten. Example: "0.25" gives 2/10 + 5/100.
            fraction += static_cast<float>(*c - '0') / divisor;
            ++c;
        }
        if (*c == '\0')
            return sign * (whole + fraction);
    }
    // Example: "1.5e3" reads exponent 3 through strToInt and gives 1500. "1e" and "1e3x" throw
    // from strToInt, and "1e0x2" reads a hexadecimal exponent and gives 100.
    if (*c != 'E' && *c != 'e')
        throw std::runtime_error("inconvertible");
    const int exponent = strToInt(c + 1);
    const double power = std::pow(10.0, exponent);
    // The factor is taken in single precision; beyond its range it becomes
    // infinity (or zero) instead of an undefined conversion.
    const float factor
        = power > static_cast<double>(FLT_MAX) ? HUGE_VALF : static_cast<float>(power);
    return sign * (whole + fraction) * static_cast<double>(factor);
}

double strToDouble(const std::string& text) { return strToDouble(text.c_str()); }

} // namespace StrUtil
