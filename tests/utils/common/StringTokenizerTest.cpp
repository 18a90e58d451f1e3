/*
 * Checks how StringTokenizer splits text: at one separator character given as a char or a
 * one-character string, at a separator string, at runs of bytes 0 to 32, and into lines. Each
 * split is compared as a whole token vector, so empty tokens count. The last test walks the cursor
 * calls and expects OutOfRangeException for any read past the end.
 */
#include "utils/common/Exceptions.h"
#include "utils/common/StringTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

using Tokens = std::vector<std::string>;

TEST(StringTokenizer, SplitsAtOneCharacter)
{
    // Empty text gives no tokens; otherwise n commas always give n + 1 tokens, so a comma at
    // either end yields an empty token there.
    const struct {
        std::string text;
        Tokens expected;
    } cases[] = {
        {"a,,b,", {"a", "", "b", ""}},
        {"", {}},
        {",", {"", ""}},
        {",a", {"", "a"}},
        {"abc", {"abc"}},
        {"a,b", {"a", "b"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringTokenizer(c.text, ",").tokens(), c.expected) << c.text;
        // The char overload must agree with the one-character string.
        EXPECT_EQ(StringTokenizer(c.text, ',').tokens(), c.expected) << c.text << " (mode)";
    }
    // A separator byte above 127 given as a (negative) char code.
    EXPECT_EQ(StringTokenizer("a\xe9"
                              "b",
                  '\xe9')
                  .tokens(),
        (Tokens {"a", "b"}));
}

TEST(StringTokenizer, SplitsAtSeparatorText)
{
    // A trailing "::" adds one empty token, and four colons are two separators, hence three empty
    // tokens.
    EXPECT_EQ(StringTokenizer("a::b::", "::").tokens(), (Tokens {"a", "b", ""}));
    EXPECT_EQ(StringTokenizer("::::", "::").tokens(), (Tokens {"", "", ""}));
    EXPECT_EQ(StringTokenizer("a:b", "::").tokens(), (Tokens {"a:b"}));
    EXPECT_EQ(StringTokenizer("", "::").tokens(), Tokens {});
    // An empty separator splits nothing: the whole text is the single token.
    EXPECT_EQ(StringTokenizer("a b", ""s).tokens(), (Tokens {"a b"}));
}

TEST(StringTokenizer, SplitsAtWhitespaceCodes0To32)
{
    EXPECT_EQ(
        StringTokenizer("  255\t0  0 Gr\xfcn  ").tokens(), (Tokens {"255", "0", "0", "Gr\xfcn"}));
    EXPECT_EQ(StringTokenizer("  255\t0  0 Gr\xfcn  ", StringTokenizer::WHITESPACE).tokens(),
        (Tokens {"255", "0", "0", "Gr\xfcn"}));
    // The s suffix keeps the embedded zero byte in the string; 0x01, 0x1f, form feed and 0 all
    // separate.
    EXPECT_EQ(StringTokenizer("a\x01"
                              "b\x1f"
                              "c\fd\0e"s)
                  .tokens(),
        (Tokens {"a", "b", "c", "d", "e"}));
    // Bytes 127, 128 and 255 lie outside 0 to 32 and stay inside the token.
    EXPECT_EQ(StringTokenizer("\x7f\x80\xff").tokens(), (Tokens {"\x7f\x80\xff"}));
    EXPECT_EQ(StringTokenizer(" \t ").tokens(), Tokens {});
    EXPECT_EQ(StringTokenizer("").tokens(), Tokens {});
}

TEST(StringTokenizer, SplitsIntoLines)
{
    // \r and \n each end a line, so "a\r\nb" has an empty line between. A run of line ends before
    // text keeps one empty token each, but a run at the end gives only one: "a\n\n" yields a and
    // "".
    const struct {
        std::string text;
        Tokens expected;
    } cases[] = {
        {"a\nb", {"a", "b"}},
        {"a\r\nb", {"a", "", "b"}},
        {"a\n", {"a", ""}},
        {"a\n\n", {"a", ""}},
        {"\na", {"", "a"}},
        {"\r\n\na", {"", "", "", "a"}},
        {"\n", {""}},
        {"", {}},
        {"a\rb", {"a", "b"}},
        {"a\n\n\nb", {"a", "", "", "b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringTokenizer(c.text, StringTokenizer::NEWLINE).tokens(), c.expected) << c.text;
}

TEST(StringTokenizer, HandsTokensOutInOrderAndThrowsPastTheEnd)
{
    StringTokenizer t("a b c");
    EXPECT_EQ(t.tokenCount(), 3u);
    EXPECT_EQ(t.firstToken(), "a");
    EXPECT_EQ(t.tokenAt(2), "c");
    EXPECT_THROW(t.tokenAt(3), OutOfRangeException);
    // The largest index, size_t(-1), throws like any other index past the end.
    EXPECT_THROW(t.tokenAt(static_cast<std::size_t>(-1)), OutOfRangeException);
    Tokens seen;
    while (t.hasMoreTokens())
        seen.push_back(t.nextToken());
    EXPECT_EQ(seen, (Tokens {"a", "b", "c"}));
    EXPECT_THROW(t.nextToken(), OutOfRangeException);
    EXPECT_FALSE(t.hasMoreTokens());
    // restart rewinds the cursor to the first token.
    t.restart();
    EXPECT_TRUE(t.hasMoreTokens());
    EXPECT_EQ(t.nextToken(), "a");

    StringTokenizer empty("", ",");
    EXPECT_FALSE(empty.hasMoreTokens());
    EXPECT_THROW(empty.firstToken(), OutOfRangeException);
    EXPECT_THROW(empty.nextToken(), OutOfRangeException);
}

} // namespace
