/*
 * Tests each option value type on its own: how text given to set is converted or rejected, what
 * value, value string and type name result, and when an option counts as having a value or a
 * default. Failures are compared by their message through failureOf. One set locks an option until
 * unlock, so each case that sets a value uses a fresh option. A final test checks what copying and
 * assigning carry over.
 */
#include "support/ExceptionChecks.h"
#include "utils/options/Option.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using hmtest::failureOf;

// Only true, t and 1 or false, f and 0 are accepted, in any letter case; the text must match
// whole, so a leading blank, a prefix such as "tru" or other words all fail with "inconvertible".
TEST(OptionBool, AcceptsTheSixSpellingsInAnyCase)
{
    const struct {
        const char* text;
        bool expected;
    } cases[] = {
        {"TRUE", true},
        {"T", true},
        {"true", true},
        {"1", true},
        {"tRuE", true},
        {"0", false},
        {"f", false},
        {"False", false},
        {"F", false},
    };
    for (const auto& c : cases) {
        Option_Bool option;
        option.set(c.text);
        EXPECT_EQ(option.value(), c.expected) << c.text;
        EXPECT_EQ(option.valueString(), c.expected ? "true" : "false");
        EXPECT_FALSE(option.isDefault());
    }
    for (const char* bad : {"yes", "", "2", "tru", " true", "on"}) {
        Option_Bool option;
        EXPECT_EQ(failureOf([&] { option.set(bad); }), "inconvertible") << bad;
    }
}

TEST(OptionBool, AlwaysHasADefaultValue)
{
    Option_Bool option;
    EXPECT_TRUE(option.hasValue());
    EXPECT_TRUE(option.isDefault());
    // Without any set a bool option holds false as its default, so hasValue is true from the
    // start.
    EXPECT_FALSE(option.value());
    EXPECT_EQ(option.typeName(), "bool");
    EXPECT_FALSE(option.isFileName());
}

TEST(OptionInteger, ReadsCNotation)
{
    const struct {
        const char* text;
        int expected;
    } cases[] = {{"0x1F", 31}, {"017", 15}, {" 42", 42}, {"-5", -5}, {"2147483647", 2147483647}};
    for (const auto& c : cases) {
        Option_Integer option;
        option.set(c.text);
        EXPECT_EQ(option.value(), c.expected) << c.text;
    }
    const struct {
        const char* text;
        const char* message;
    } failures[] = {
        {"42abc", "inconvertible"},
        {"", "inconvertible"},
        {"99999999999", "overflow"},
        {"-99999999999", "underflow"},
    };
    // Trailing text or an empty string is "inconvertible", values beyond int range report
    // "overflow" or "underflow", and in each case the default 7 stays in place and the option
    // still counts as default.
    for (const auto& f : failures) {
        Option_Integer option(7);
        EXPECT_EQ(failureOf([&] { option.set(f.text); }), f.message) << f.text;
        EXPECT_EQ(option.value(), 7);
        EXPECT_TRUE(option.isDefault());
    }
    Option_Integer number(-12);
    EXPECT_EQ(number.valueString(), "-12");
    EXPECT_EQ(number.typeName(), "int");
}

TEST(OptionDouble, ParsesDecimalCommaExponentAndSinglePrecisionFraction)
{
    const struct {
        const char* text;
        double expected;
    } cases[] = {{"1,5", 1.5}, {"2e3", 2000.0}, {"-.5", -0.5}, {"0.1", 0.10000000149011612}};
    for (const auto& c : cases) {
        Option_Double option;
        option.set(c.text);
        EXPECT_DOUBLE_EQ(option.value(), c.expected) << c.text;
    }
    for (const char* bad : {"1.2.3", "1x", "1e", ""}) {
        Option_Double option;
        EXPECT_EQ(failureOf([&] { option.set(bad); }), "inconvertible") << bad;
    }
    Option_Double third(1.0 / 3.0);
    // The value string shows six significant digits, so one third becomes "0.333333".
    EXPECT_EQ(third.valueString(), "0.333333");
    EXPECT_EQ(third.typeName(), "double");
}

TEST(OptionString, KeepsTheTextAndKnowsFileNames)
{
    // A string option built without a default has no value until set, and the text given is kept
    // as is, blanks included.
    Option_String text;
    EXPECT_FALSE(text.hasValue());
    text.set(" any text ");
    EXPECT_EQ(text.value(), " any text ");
    EXPECT_EQ(text.valueString(), " any text ");
    EXPECT_TRUE(text.hasValue());
    EXPECT_FALSE(text.isFileName());
    EXPECT_EQ(text.typeName(), "string");

    // A file name option differs from a string option here only in isFileName and its type name.
    Option_FileName file;
    EXPECT_FALSE(file.hasValue());
    EXPECT_TRUE(file.isFileName());
    EXPECT_EQ(file.typeName(), "filename");
    Option_String withDefault("#");
    EXPECT_TRUE(withDefault.hasValue());
    EXPECT_TRUE(withDefault.isDefault());
}

TEST(OptionLock, SecondSetFailsUntilUnlocked)
{
    Option_Integer option(1);
    option.set("5");
    EXPECT_EQ(failureOf([&] { option.set("6"); }), "This option was already set.");
    EXPECT_EQ(option.value(), 5);
    // The conversion is reported first, even for a locked option.
    EXPECT_EQ(failureOf([&] { option.set("x"); }), "inconvertible");
    // unlock lets the option be set again; without it the second set fails as shown above.
    option.unlock();
    option.set("6");
    EXPECT_EQ(option.value(), 6);

    Option_Bool flag;
    flag.set("1");
    EXPECT_EQ(failureOf([&] { flag.set("0"); }), "This option was already set.");
    EXPECT_TRUE(flag.value());

    Option_String text;
    text.set("a");
    EXPECT_EQ(failureOf([&] { text.set("b"); }), "This option was already set.");
    EXPECT_EQ(text.value(), "a");
}

TEST(OptionCopy, CopiesFlagsAndValueButNotTheHelpTexts)
{
    Option_Integer source(3);
    source.setDescription("the source", "<N>");
    source.set("9");

    // The copy takes the value, the non-default state and the lock, but starts with empty
    // description and type label.
    Option_Integer copy(source);
    EXPECT_EQ(copy.value(), 9);
    EXPECT_TRUE(copy.hasValue());
    EXPECT_FALSE(copy.isDefault());
    EXPECT_EQ(copy.description(), "");
    EXPECT_EQ(copy.typeLabel(), "");
    EXPECT_EQ(failureOf([&] { copy.set("1"); }), "This option was already set."); // locked as well

    Option_Integer target;
    target.setDescription("the target", "<M>");
    // Assignment carries the value and flags over while the target keeps its own description and
    // type label.
    target = source;
    EXPECT_EQ(target.value(), 9);
    EXPECT_FALSE(target.isDefault());
    EXPECT_EQ(target.description(), "the target");
    EXPECT_EQ(target.typeLabel(), "<M>");
}

} // namespace
