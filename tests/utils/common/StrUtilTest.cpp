/*
 * Pins down StrUtil's text helpers through table-driven cases. It covers integer and
 * floating-point parsing with their failures, template substitution, wildcard matching, case
 * mapping, whitespace, searching, splitting and replacing, escaping of control bytes, and number
 * formatting. Each case lists an input beside the exact expected output or exception. Failures
 * that share one exception type are told apart by message text through throwsMessage. Several
 * cases fix edge behaviour such as 32-bit wraparound, single-precision fractions and the cut at
 * zero bytes.
 */
#include "support/ExceptionChecks.h"
#include "utils/common/Exceptions.h"
#include "utils/common/StrUtil.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

using namespace std::string_literals;

namespace {

using hmtest::throwsMessage;

struct IntCase {
    const char* text;
    int expected;
};

TEST(StrUtilParseInt, ReadsSignedDecimalAndWrapsModulo32Bits)
{
    // parseInt keeps the low 32 bits: 2147483648 is 2^31 and wraps to INT_MIN, 4294967297 is 2^32
    // + 1 and leaves 1, and a lone sign reads as 0.
    const IntCase cases[] = {
        {"0", 0}, {"+", 0}, {"-", 0}, {"-42", -42}, {"+17", 17}, {"007", 7},
        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN}, {"2147483648", INT_MIN}, // wraps
        {"4294967297", 1}, {"4294967295", -1},
        {"99999999999999999999", static_cast<int>(1661992959u)}, // 10^20-1 mod 2^32
    };
    for (const IntCase& c : cases)
        EXPECT_EQ(StrUtil::parseInt(c.text), c.expected) << c.text;
}

TEST(StrUtilParseInt, RejectsEmptyAndNonDigits)
{
    EXPECT_THROW(StrUtil::parseInt(""), EmptyData);
    EXPECT_THROW(StrUtil::parseInt(static_cast<const char*>(nullptr)), EmptyData);
    // A length of zero counts as empty, just like an empty or null text.
    EXPECT_THROW(StrUtil::parseInt("12", 0), EmptyData);
    // Only an optional sign followed by digits is accepted; spaces at either end, a second sign, a
    // hex prefix and a decimal point all fail.
    for (const char* bad : {"12a", "1 2", "+-3", " 7", "7 ", "--1", "0x10", "1.0"})
        EXPECT_THROW(StrUtil::parseInt(bad), NumberFormatException) << bad;
}

TEST(StrUtilParseInt, BoundedFormStopsAtLengthOrZeroByte)
{
    // The length cuts the text: "123" with length 2 reads 12, and a zero byte stops reading even
    // earlier than the length.
    EXPECT_EQ(StrUtil::parseInt("123", 2), 12);
    const char withZero[] = {'1', '2', '\0', '9', '9'};
    EXPECT_EQ(StrUtil::parseInt(withZero, 5), 12);
    EXPECT_EQ(StrUtil::parseInt("-5x", 2), -5);
    EXPECT_THROW(StrUtil::parseInt("-5x", 3), NumberFormatException);
}

TEST(StrUtilStrToInt, ReadsCNotationWithin32Bits)
{
    // C notation applies: "0x1F" is 31, a leading zero makes "017" octal 15, and leading blanks
    // are skipped.
    const IntCase cases[] = {
        {"0x1F", 31},
        {"017", 15},
        {" 42", 42},
        {"-5", -5},
        {"+0", 0},
        {"0x10", 16},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-0x80000000", INT_MIN},
    };
    for (const IntCase& c : cases)
        EXPECT_EQ(StrUtil::strToInt(c.text), c.expected) << c.text;
}

TEST(StrUtilStrToInt, ReportsConversionAndRangeFailures)
{
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "inconvertible"},
        {"42abc", "inconvertible"},
        {"42 ", "inconvertible"},
        {"abc", "inconvertible"},
        {"+", "inconvertible"},
        {" ", "inconvertible"},
        {"2147483648", "overflow"},
        {"99999999999", "overflow"},
        {"0x80000000", "overflow"},
        {"99999999999999999999999", "overflow"}, // beyond long as well
        {"-2147483649", "underflow"},
        {"-99999999999999999999999", "underflow"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(throwsMessage([&] { StrUtil::strToInt(c.text); }, c.message)) << c.text;
    }
    // A null text throws std::runtime_error or a type derived from it.
    EXPECT_THROW(StrUtil::strToInt(static_cast<const char*>(nullptr)), std::runtime_error);
}

TEST(StrUtilStrToDouble, ParsesByHandWithSinglePrecisionFraction)
{
    // A comma works as the decimal point just like a dot. The expected values carry float
    // rounding: "0.1" gives the double of 0.1f, 0.10000000149011612.
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"1,5", 1.5},
        {"1.5", 1.5},
        {"2e3", 2000.0},
        {"2E3", 2000.0},
        {"-.5", -0.5},
        {"+7", 7.0},
        {"0.1", 0.10000000149011612},
        {"1.5e-1", 1.5 * static_cast<double>(static_cast<float>(0.1))},
        {"12", 12.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(StrUtil::strToDouble(c.text), c.expected) << c.text;
    // Exact equality, not EXPECT_DOUBLE_EQ's few-ulp tolerance, shows the result is bit for bit
    // the widened float.
    EXPECT_EQ(StrUtil::strToDouble("0.1"), static_cast<double>(0.1f));
}

TEST(StrUtilStrToDouble, RejectsMalformedTexts)
{
    // A second separator, an exponent without digits and a fractional exponent are all rejected,
    // with a comma treated the same as a dot.
    for (const char* bad : {"", "1.2.3", "1x", "1e", "x", "1,2,3", "--1", "1e1.5"}) {
        EXPECT_TRUE(throwsMessage([&] { StrUtil::strToDouble(bad); }, "inconvertible")) << bad;
    }
    EXPECT_TRUE(throwsMessage([&] { StrUtil::strToDouble("1e99999999999"); }, "overflow"));
}

TEST(StrUtilStrToDouble, HugeExponentBecomesInfinityWithoutUndefinedConversion)
{
    // 1e300 becomes infinity and 1e-300 zero instead of failing, while 1e99999999999 above is
    // reported as overflow.
    EXPECT_TRUE(std::isinf(StrUtil::strToDouble("1e300")));
    EXPECT_EQ(StrUtil::strToDouble("1e-300"), 0.0);
}

TEST(StrUtilSubstitute, ExpandsKeysAndDropsUnknownOnes)
{
    // "%" with a known key becomes its value and "%%" a single percent; an unknown key or a
    // trailing lone "%" vanishes. Thus "a%%b%nc%zd%" gives a, %, b, X, c, d.
    const std::map<char, std::string> keys {{'n', "X"}, {'i', "7"}};
    const struct {
        const char* templ;
        const char* expected;
    } cases[] = {
        {"a%%b%nc%zd%", "a%bXcd"},
        {"%n_%i", "X_7"},
        {"%N", ""}, // case-sensitive
        {"%", ""},
        {"%%%", "%"},
        {"plain", "plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrUtil::substitute(c.templ, keys), c.expected) << c.templ;
}

TEST(StrUtilWildcard, MatchesWholeTextByPattern)
{
    // ? takes exactly one character and * any run, including none. A ] right after [ or [^ is a
    // set member. An open range such as [a-] reaches the top byte, so z and \xff match while [b-]
    // rejects a. An unclosed bracket fails the whole pattern, even against its own text.
    const struct {
        const char* pattern;
        const char* text;
        bool expected;
    } cases[] = {
        {"*.gpl", "sky.gpl", true},
        {"*.gpl", "sky.GPL", false},
        {"*", "", true},
        {"?", "", false},
        {"?", "a", true},
        {"?", "ab", false},
        {"a*", "a", true},
        {"a**b", "ab", true},
        {"*a*b*", "xxaxxbxx", true},
        {"*a*b", "xxaxxbx", false},
        {"[abc]x", "bx", true},
        {"[^abc]x", "bx", false},
        {"[^abc]x", "dx", true},
        {"[a-]", "z", true},
        {"[a-]", "\xff", true},
        {"[b-]", "a", false},
        {"[]a]", "]", true},
        {"[]a]", "a", true},
        {"[^]a]", "]", false},
        {"[a-c-e]", "d", true},
        {"[a-c-e]", "f", false},
        {"[a-z]", "m", true},
        {"[a-z]", "M", false},
        {"[\xe0-\xff]", "\xe9", true}, // compared as unsigned bytes
        {"[\xe0-\xff]", "a", false},
        {"\\*", "*", true},
        {"\\*", "a", false},
        {"a\\", "a\\", true},
        {"[ab", "a", false},
        {"[ab", "[ab", false},
        {"*[ab", "x[ab", false},
        {"", "", true},
        {"", "a", false},
        {"*.*", "fire.tar.gpl", true},
        {"f?re.[gm][pa][lp]", "fire.map", true},
    };
    for (const auto& c : cases) {
        // The std::string and C-string overloads must agree on every case.
        EXPECT_EQ(StrUtil::wildcardMatch(std::string(c.pattern), std::string(c.text)), c.expected)
            << "'" << c.pattern << "' on '" << c.text << "'";
        EXPECT_EQ(StrUtil::wildcardMatch(c.pattern, c.text), c.expected)
            << "'" << c.pattern << "' on '" << c.text << "' (C strings)";
    }
}

TEST(StrUtilWildcard, ManyStarsStayFast)
{
    // Naive backtracking over every star would take exponential time here.
    const std::string pattern = "*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b";
    // Without a 'b' every placement of the stars fails. No timeout is set, so a slow matcher shows
    // only as a long-running test.
    const std::string text(5000, 'a');
    EXPECT_FALSE(StrUtil::wildcardMatch(pattern, text));
    EXPECT_TRUE(StrUtil::wildcardMatch(pattern, text + "b"));
}

TEST(StrUtilCase, MapsAsciiAndLatin1UmlautsOnly)
{
    // Only ASCII letters and the umlaut pairs change case; other bytes, including other accented
    // Latin-1 letters, pass through unchanged.
    EXPECT_EQ(StrUtil::toLower("\xC4\xD6\xDC-ABC"), "\xE4\xF6\xFC-abc");
    EXPECT_EQ(StrUtil::toLower("\xDF\xC9"), "\xDF\xC9"); // sharp s and E acute stay
    EXPECT_EQ(StrUtil::toUpper("\xE4\xF6\xFC-abc"), "\xC4\xD6\xDC-ABC");
    EXPECT_EQ(StrUtil::toUpper("\xDF\xE9"), "\xDF\xE9");
    EXPECT_EQ(StrUtil::toLower("GiMp"), "gimp");
    // Results end at the first zero byte.
    EXPECT_EQ(StrUtil::toLower("AB\0CD"s), "ab");
    EXPECT_EQ(StrUtil::toUpper("ab\0cd"s), "AB");
}

TEST(StrUtilWhitespace, IsExactlyFiveCharacters)
{
    // Form feed is not whitespace here, so "\fa b\f" survives trim untouched and removeWhitespace
    // keeps its \f.
    EXPECT_EQ(StrUtil::trim(" \t\v\r\n"), "");
    EXPECT_EQ(StrUtil::trim(""), "");
    EXPECT_EQ(StrUtil::trim("\fa b\f"), "\fa b\f");
    EXPECT_EQ(StrUtil::trim(" \ta b\r\n"), "a b");
    EXPECT_EQ(StrUtil::removeWhitespace(" a\tb\nc\rd\ve\ff "), "abcde\ff");
    // removeWhitespace also stops at the first zero byte, so "a b\0c d" gives "ab".
    EXPECT_EQ(StrUtil::removeWhitespace("a b\0c d"s), "ab");
    // All 256 byte values are checked, so adding or dropping any whitespace character fails this
    // loop.
    for (int c = 0; c < 256; ++c) {
        const bool expected = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v';
        EXPECT_EQ(StrUtil::isWhitespace(static_cast<char>(c)), expected) << c;
    }
}

TEST(StrUtilFind, FindsFromPositionAndReportsNotFound)
{
    const std::size_t npos = std::string::npos;
    const std::string text = "ab1 \tz";
    // In "ab1 \tz" the digit at 2 is the first non-letter, the space at 3 the first
    // non-alphanumeric and first whitespace, and z at 5 the first non-whitespace from 3. Starting
    // at or past the end gives npos.
    EXPECT_EQ(StrUtil::findNonLetter(text, 0), 2u);
    EXPECT_EQ(StrUtil::findNonAlnum(text, 0), 3u);
    EXPECT_EQ(StrUtil::findWhitespace(text, 0), 3u);
    EXPECT_EQ(StrUtil::findNonWhitespace(text, 3), 5u);
    EXPECT_EQ(StrUtil::findNonLetter("abc", 0), npos);
    EXPECT_EQ(StrUtil::findNonLetter(text, 6), npos);
    EXPECT_EQ(StrUtil::findNonLetter(text, 100), npos);
    EXPECT_EQ(StrUtil::findWhitespace("abc", 1), npos);
    EXPECT_EQ(StrUtil::findNonWhitespace("  ", 0), npos);
    EXPECT_EQ(StrUtil::findNonLetter("a\xe9", 0), 1u); // Latin-1 letters are not letters here
}

TEST(StrUtilMatchesAt, ComparesWhileBothHaveCharacters)
{
    // Characters are compared from the two offsets only while both strings have some left. "pal"
    // from 1 against "alpha" matches on "al", and an offset past either end compares nothing and
    // gives true.
    EXPECT_TRUE(StrUtil::matchesAt("palette", 3, "ette", 0));
    EXPECT_FALSE(StrUtil::matchesAt("palette", 3, "etta", 0));
    EXPECT_TRUE(StrUtil::matchesAt("pal", 1, "alpha", 0));
    EXPECT_TRUE(StrUtil::matchesAt("pal", 9, "xyz", 0));
    EXPECT_TRUE(StrUtil::matchesAt("pal", 0, "xyz", 3));
    EXPECT_TRUE(StrUtil::matchesAt("palette", 1, "xale", 1));
}

TEST(StrUtilText, SplitsReplacesAndConverts)
{
    // after and before split at the first separator; without one both return an empty string.
    EXPECT_EQ(StrUtil::after("key:value:more", ":"), "value:more");
    EXPECT_EQ(StrUtil::before("key:value:more", ":"), "key");
    EXPECT_EQ(StrUtil::after("key", ":"), "");
    EXPECT_EQ(StrUtil::before("key", ":"), "");
    EXPECT_EQ(StrUtil::after("a::b", "::"), "b");

    // Inserted text is not rescanned: "\r\n" becomes "\r\r\n", and "aaaa" with "aa" to "a" gives
    // "aa", not "a". An empty pattern leaves the text as it is.
    EXPECT_EQ(StrUtil::replaceAll("a\nb\r\n", "\n", "\r\n"), "a\r\nb\r\r\n");
    EXPECT_EQ(StrUtil::replaceAll("aaaa", "aa", "a"), "aa");
    EXPECT_EQ(StrUtil::replaceAll("xyz", "", "-"), "xyz");
    EXPECT_EQ(StrUtil::replaceAll("abc", "abc", ""), "");
    EXPECT_EQ(StrUtil::replaceChar("a.b.c", '.', '/'), "a/b/c");
    EXPECT_EQ(StrUtil::countChar("a,b,,c", ','), 3u);
    EXPECT_EQ(StrUtil::fromChar('?'), "?");

    // fromBuffer stops at the first zero byte or at the length, whichever comes first, and a null
    // buffer gives an empty string.
    EXPECT_EQ(StrUtil::fromBuffer("abc\0def", 7), "abc");
    EXPECT_EQ(StrUtil::fromBuffer("abcdef", 4), "abcd");
    EXPECT_EQ(StrUtil::fromBuffer(nullptr, 4), "");

    // The caller owns the returned array; unique_ptr<char[]> releases it with delete[].
    std::unique_ptr<char[]> c(StrUtil::toCString("pal"));
    EXPECT_STREQ(c.get(), "pal");

    // The first quote character found, double or single, opens the text, which runs to that
    // character's last occurrence. So "it's 'x'" starts at the apostrophe and gives "s 'x", and
    // one lone quote gives an empty string.
    EXPECT_EQ(StrUtil::quoted("name = \"Sky 'blue'\" end"), "Sky 'blue'");
    EXPECT_EQ(StrUtil::quoted("it's 'x'"), "s 'x");
    EXPECT_EQ(StrUtil::quoted("none"), "");
    EXPECT_EQ(StrUtil::quoted("one \" only"), "");
}

TEST(StrUtilVisibleControls, EscapesControlBytesAndKeepsTextAndUtf8)
{
    // Bytes below 32 and 127 become lowercase \xNN escapes, while text that already reads like an
    // escape passes unchanged.
    const struct {
        std::string text, shown;
    } cases[] = {
        {"GIMP Palette", "GIMP Palette"},
        {"", ""},
        {"C:\\pal\\x1b 'q'", "C:\\pal\\x1b 'q'"},
        {"GIMP\033]0;x\007Pal", "GIMP\\x1b]0;x\\x07Pal"},
        {"\x01\x02GIMP\r\n\t", "\\x01\\x02GIMP\\x0d\\x0a\\x09"},
        {"a\0b\x1f\x7f ~"s, "a\\x00b\\x1f\\x7f ~"},
        // UTF-8 stays, its C1 controls (CSI as U+009B) do not; a lone lead
        // byte at the end and Latin-1 bytes are kept.
        {"Farbt\xc3\xb6ne \xe2\x82\xac", "Farbt\xc3\xb6ne \xe2\x82\xac"},
        {"\xc2\x9b"
         "2J\xc2\xa0\xc2\x80",
            "\\xc2\\x9b"
            "2J\xc2\xa0\\xc2\\x80"},
        {"\xc2", "\xc2"},
        {"\x9b\xe4", "\x9b\xe4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrUtil::visibleControls(c.text), c.shown) << c.text;
}

TEST(StrUtilToString, FormatsFloatsAndSizes)
{
    // Decimals are fixed by the count, and the fraction is cut, not rounded: -2.7 with 0 digits
    // gives "-2", and a negative count acts as 0.
    EXPECT_EQ(StrUtil::toString(2.5f, 2), "2.50");
    EXPECT_EQ(StrUtil::toString(-2.7f, 0), "-2");
    EXPECT_EQ(StrUtil::toString(2.7f, -3), "2");
    EXPECT_EQ(StrUtil::toString(1.0f / 3.0f, 3), "0.333");
    // 3e9 is exact in float, so all ten digits print; the size_t form prints the full 20-digit
    // maximum.
    EXPECT_EQ(StrUtil::toString(3e9f, 0), "3000000000");
    EXPECT_EQ(StrUtil::toString(std::size_t(0)), "0");
    EXPECT_EQ(StrUtil::toString(std::size_t(18446744073709551615u)), "18446744073709551615");
}

} // namespace
