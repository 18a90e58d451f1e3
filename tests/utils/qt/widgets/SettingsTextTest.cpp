// Settings texts without any widget: reading a text into kind, version and
// pairs, and composing one.
#include "utils/qt/widgets/SettingsText.h"

#include <gtest/gtest.h>

namespace {

using SettingsText::KeyValue;
using Pairs = std::vector<KeyValue>;

// kind and version come from the first non-blank line. pairs starts with the rest of that line
// (the version, or empty) whenever a line end follows it, and then holds one pair per later line.
struct SettingsTextCase {
    const char* name;
    QString text;
    QString kind;
    QString version;
    Pairs pairs;
};

// The cases fix the rules. CR LF counts as a line end. Empty lines in the body stay as empty
// pairs, while the piece after the last line end is dropped. A line with a colon keeps its blanks,
// whereas a line without one is trimmed.
TEST(SettingsTextTest, Parse)
{
    const std::vector<SettingsTextCase> cases = {
        {"the first tint preset", "tint 2.0.0\ncolor:#acf9ff\nopacity:25\nsel_only:1\n", "tint",
            "2.0.0", {{"2.0.0", ""}, {"color", "#acf9ff"}, {"opacity", "25"}, {"sel_only", "1"}}},
        {"CR LF and a value with colons", "tint 2.0.0\r\ncolor:#acf9ff\r\na:b:c\r\n", "tint",
            "2.0.0", {{"2.0.0", ""}, {"color", "#acf9ff"}, {"a", "b:c"}}},
        {"empty lines and untrimmed values", "julia 1.5\n\n k : v \n  bare word \n\n", "julia",
            "1.5", {{"1.5", ""}, {"", ""}, {" k ", " v "}, {"bare word", ""}, {"", ""}}},
        {"no line end", "noise 2.0.0\nseed:7", "noise", "2.0.0", {{"2.0.0", ""}, {"seed", "7"}}},
        {"blanks and empty lines before the kind", " \n  noise   2.0.0 \nx:1\n", "noise", "2.0.0",
            {{"2.0.0", ""}, {"x", "1"}}},
        {"kind alone", "noise", "noise", "", {}},
        {"kind without version", "noise\nx:1\n", "noise", "", {{"", ""}, {"x", "1"}}},
        {"UTF-8 text", QString::fromUtf8("tint 2.0.0\nname:Gr\xc3\xbcn \xe2\x9c\x93\n"), "tint",
            "2.0.0", {{"2.0.0", ""}, {"name", QString::fromUtf8("Gr\xc3\xbcn \xe2\x9c\x93")}}},
        {"empty", "", "", "", {}},
        {"blanks only", " \r\n\t ", "", "", {}},
    };
    for (const SettingsTextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SettingsText::Parsed parsed = SettingsText::parse(c.text);
        EXPECT_EQ(parsed.kind, c.kind);
        EXPECT_EQ(parsed.version, c.version);
        EXPECT_EQ(parsed.pairs, c.pairs);
    }
}

// Only the first colon splits, and neither side is trimmed. A line without a colon is trimmed and
// becomes the key, with an empty value.
TEST(SettingsTextTest, SplitKeyValue)
{
    EXPECT_EQ(SettingsText::splitKeyValue("a:b:c"), KeyValue("a", "b:c"));
    EXPECT_EQ(SettingsText::splitKeyValue(" key: value "), KeyValue(" key", " value "));
    EXPECT_EQ(SettingsText::splitKeyValue("  2.0.0 "), KeyValue("2.0.0", ""));
    EXPECT_EQ(SettingsText::splitKeyValue(":x"), KeyValue("", "x"));
    EXPECT_EQ(SettingsText::splitKeyValue("k:"), KeyValue("k", ""));
    EXPECT_EQ(SettingsText::splitKeyValue(""), KeyValue("", ""));
}

TEST(SettingsTextTest, ComposeReadsBack)
{
    // compose writes the kind, a blank, the version (the current one unless another is given) and
    // a line end, then the body as it is. Parsing the result returns the version as the first
    // pair.
    EXPECT_EQ(SettingsText::version(), "2.0.0");
    const QString text = SettingsText::compose("tint", "color:#acf9ff\nopacity:25\n");
    EXPECT_EQ(text, "tint 2.0.0\ncolor:#acf9ff\nopacity:25\n");
    EXPECT_EQ(SettingsText::compose("tint", "", "1.0"), "tint 1.0\n");

    const SettingsText::Parsed parsed = SettingsText::parse(text);
    EXPECT_EQ(parsed.kind, "tint");
    EXPECT_EQ(parsed.version, "2.0.0");
    EXPECT_EQ(parsed.pairs, Pairs({{"2.0.0", ""}, {"color", "#acf9ff"}, {"opacity", "25"}}));
}

} // namespace
