/*
 * Tests the option container: long names, one-character abbreviations and aliases registered for
 * Option objects the container owns and deletes, typed getters and setters with their error
 * messages, the listing written by operator<<, and the help screen built from helpLine and
 * writeHelp. Registration rejects taken or unknown names without changing what is registered, and
 * CountedOption counts deletions to check ownership. The help tests trace how the longest help
 * line sets the description column and how descriptions wrap at blanks within the width.
 */
#include "support/ExceptionChecks.h"
#include "utils/options/OptionsCont.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

using hmtest::failureOf;

// Counts destructions, to check that the container deletes each option once.
struct CountedOption : Option_Bool {
    // Keeps a reference to the caller's counter, so the counter must outlive every option made
    // with it.
    explicit CountedOption(int& deaths) : deaths_(deaths) { }
    ~CountedOption() override { ++deaths_; }
    int& deaths_;
};

TEST(OptionsContRegistration, NamesAbbreviationsAndAliasesLeadToOneOption)
{
    OptionsCont options;
    // The three addOption forms register a long name with an abbreviation, an abbreviation alone,
    // or a long name alone.
    options.addOption("input", 'i', new Option_FileName());
    options.addOption("alpha", 'z', new Option_Integer(2));
    options.addOption('q', new Option_Bool());
    options.addOption("long", new Option_String("x"));
    // addAlias accepts the registered name in either position: "long" comes first here, while for
    // "l" it comes second.
    options.addAlias("long", "lengthy");
    options.addAlias("l", "long");

    EXPECT_EQ(options.findOption("i"), options.findOption("input"));
    EXPECT_EQ(options.findOption("lengthy"), options.findOption("long"));
    EXPECT_EQ(options.findOption("l"), options.findOption("long"));
    EXPECT_TRUE(options.contains("q"));
    EXPECT_FALSE(options.contains("missing"));
    EXPECT_EQ(options.findOption("missing"), nullptr);

    // aliasesOf gives every name of the option in byte order, whichever of its names is asked for.
    EXPECT_EQ(options.aliasesOf("input"), (Names {"i", "input"}));
    EXPECT_EQ(options.aliasesOf("i"), (Names {"i", "input"}));
    EXPECT_EQ(options.aliasesOf("alpha"), (Names {"alpha", "z"}));
    EXPECT_EQ(options.aliasesOf("long"), (Names {"l", "lengthy", "long"}));
    EXPECT_EQ(options.namesOf(options.findOption("q")), (Names {"q"}));
    EXPECT_EQ(
        failureOf([&] { options.aliasesOf("missing"); }), "The option 'missing' is not known.");
}

TEST(OptionsContRegistration, TakenNamesFailAndChangeNothing)
{
    int deaths = 0;
    {
        OptionsCont options;
        options.addOption("name", 'n', new CountedOption(deaths));
        Option* first = options.findOption("name");

        // A second option under a taken name: a plain std::exception, not a
        // runtime_error, and the first option stays in place.
        bool plain = false;
        try {
            // The second option is rejected, and the container deletes it, which raises deaths to
            // 1.
            options.addOption("name", new CountedOption(deaths));
        } catch (const std::runtime_error&) {
        } catch (const std::exception&) {
            plain = true;
        }
        EXPECT_TRUE(plain);
        EXPECT_EQ(options.findOption("name"), first);
        EXPECT_EQ(deaths, 1); // the rejected option does not leak

        // A long name that is free with an abbreviation that is taken
        // registers neither.
        EXPECT_THROW(options.addOption("other", 'n', new CountedOption(deaths)), std::exception);
        EXPECT_FALSE(options.contains("other"));
        EXPECT_EQ(options.findOption("n"), first);
        // Long name and abbreviation both "x" collide with each other, so nothing is registered
        // and the option is deleted (deaths 3).
        EXPECT_THROW(options.addOption("x", 'x', new CountedOption(deaths)), std::exception);
        EXPECT_FALSE(options.contains("x"));
        EXPECT_EQ(deaths, 3);

        // Aliases need exactly one registered name.
        EXPECT_THROW(options.addAlias("name", "n"), std::exception);
        EXPECT_THROW(options.addAlias("a", "b"), std::exception);
        EXPECT_FALSE(options.contains("a"));

        // Another name for an option already registered only adds the name.
        options.addOption("nom", first);
        EXPECT_EQ(options.aliasesOf("nom"), (Names {"n", "name", "nom"}));
        EXPECT_THROW(options.addOption("nom", first), std::exception);
        EXPECT_EQ(options.findOption("nom"), first); // still owned, not deleted
    }
    // Three rejected options plus the one registered, deleted once although it holds three names.
    EXPECT_EQ(deaths, 4); // each registered option deleted once, whatever its names
}

TEST(OptionsContValues, TypedGettersCheckKindAndValue)
{
    OptionsCont options;
    options.addOption("flag", 'f', new Option_Bool());
    options.addOption("count", new Option_Integer());
    options.addOption("size", new Option_Integer(4));
    options.addOption("ratio", new Option_Double(0.5));
    options.addOption("text", new Option_String());
    options.addOption("file", new Option_FileName());

    EXPECT_FALSE(options.boolValue("f"));
    EXPECT_EQ(options.intValue("size"), 4);
    EXPECT_DOUBLE_EQ(options.doubleValue("ratio"), 0.5);
    EXPECT_TRUE(options.hasValue("flag"));
    EXPECT_FALSE(options.hasValue("count"));
    EXPECT_FALSE(options.hasValue("file"));

    const struct {
        std::function<void()> call;
        const char* message;
    } failures[] = {
        {[&] { options.boolValue("count"); }, "This is not a bool option!"},
        {[&] { options.boolValue("missing"); }, "This is not a bool option!"},
        {[&] { options.intValue("flag"); }, "This is not an integer option!"},
        {[&] { options.intValue("missing"); }, "This is not an integer option!"},
        {[&] { options.doubleValue("size"); }, "This is not a double option!"},
        {[&] { options.stringValue("size"); }, "This is not a string option!"},
        {[&] { options.stringValue("missing"); }, "This is not a string option!"},
        {[&] { options.intValue("count"); }, "The option is not set!"},
        {[&] { options.stringValue("text"); }, "The option is not set!"},
        {[&] { options.stringValue("file"); }, "The option is not set!"},
        {[&] { options.setBool("size", true); }, "This is not a boolean option"},
        {[&] { options.setBool("missing", true); }, "This is not a boolean option"},
        {[&] { options.setValue("missing", "1"); }, "The option 'missing' is not known."},
        {[&] { options.describe("missing", "d", "l"); }, "The option 'missing' is not known."},
        {[&] { options.hasValue("missing"); }, "The option 'missing' is not known."},
        {[&] { options.requireOption("missing"); }, "The option 'missing' is not known."},
        {[&] { options.setValue("size", "x"); }, "inconvertible"},
    };
    for (const auto& f : failures)
        EXPECT_EQ(failureOf(f.call), f.message);

    EXPECT_TRUE(options.isBoolOption("f"));
    EXPECT_TRUE(options.isBoolOption("flag"));
    EXPECT_FALSE(options.isBoolOption("size"));
    EXPECT_FALSE(options.isBoolOption("missing"));

    options.setBool("f", true);
    options.setValue("count", "0x10");
    options.setValue("file", "a.gpl");
    // An empty string set on a string option counts as a value and reads back as "".
    options.setValue("text", "");
    EXPECT_TRUE(options.boolValue("flag"));
    EXPECT_EQ(options.intValue("count"), 16);
    EXPECT_EQ(options.stringValue("file"), "a.gpl");
    EXPECT_EQ(options.stringValue("text"), "");
}

TEST(OptionsContValues, SetTwiceFailsUntilUnlockAll)
{
    OptionsCont options;
    options.addOption("verbose", 'v', new Option_Bool());
    options.addOption("max-colors", 'm', new Option_Integer());
    options.setBool("v", true);
    options.setValue("m", "8");
    EXPECT_EQ(failureOf([&] { options.setBool("verbose", true); }), "This option was already set.");
    EXPECT_EQ(
        failureOf([&] { options.setValue("max-colors", "8"); }), "This option was already set.");
    // Even a locked option reports the conversion failure first.
    EXPECT_EQ(failureOf([&] { options.setValue("m", "x"); }), "inconvertible");
    // unlockAll releases the lock of every option, so both can be set again.
    options.unlockAll();
    options.setBool("verbose", true);
    options.setValue("max-colors", "9");
    EXPECT_EQ(options.intValue("m"), 9);
    EXPECT_TRUE(options.boolValue("v"));
}

TEST(OptionsContListing, WritesOptionsWithValuesUnderTheirFirstName)
{
    OptionsCont options;
    options.addOption("input", 'i', new Option_FileName());
    options.addOption("alpha", 'z', new Option_Integer(3));
    options.addOption("quiet", new Option_Bool());
    options.addOption("unset", new Option_String());
    options.addOption("label", new Option_String("x"));
    options.setValue("input", "a.gpl");

    std::ostringstream out;
    out << options;
    // "unset" has no value and is left out; the others are sorted by their byte-smallest name, so
    // "alpha" comes before "z" and "i" before "input".
    EXPECT_EQ(out.str(),
        "alpha (z): 3 (default)\n"
        "i (input): a.gpl\n"
        "label: x (default)\n"
        "quiet: false (default)\n");
}

TEST(OptionsContHelp, HelpLineOrdersNamesByByte)
{
    OptionsCont options;
    options.addOption("output", 'o', new Option_FileName());
    options.addOption("alpha", 'z', new Option_Integer(1));
    options.addOption("cell-width", 'w', new Option_Integer(1));
    options.addOption("plain", new Option_Bool());
    options.describe("output", "", "<PATH>");
    options.describe("cell-width", "", "<PIXEL>");
    // One-character names are written with "-", longer ones with "--", joined by ", " in byte
    // order and followed by the type label after a blank: "o" sorts before "output", but "alpha"
    // before "z".
    EXPECT_EQ(options.helpLine(options.findOption("o")), "-o, --output <PATH>");
    EXPECT_EQ(options.helpLine(options.findOption("z")), "--alpha, -z");
    EXPECT_EQ(options.helpLine(options.findOption("w")), "--cell-width, -w <PIXEL>");
    EXPECT_EQ(options.helpLine(options.findOption("plain")), "--plain");
}

TEST(OptionsContHelp, WrapsDescriptionsAtBlanksWithinTheWidth)
{
    OptionsCont options;
    options.setHelpTexts("Usage: tool\n", "tail");
    // An option added before any beginSection is written with no heading above it.
    options.addOption("plain", new Option_Bool()); // no section: no heading
    options.describe("plain", "", "");
    options.beginSection("Section:");
    options.addOption(
        "wide-option-name-of-thirty", new Option_String("")); // "--" + 26 + " <P>" = 32
    options.describe("wide-option-name-of-thirty", "short", "<P>");
    options.addOption("long", new Option_String(""));
    const std::string words75
        = "A format string that defines how the names of the css-entries are generated";
    ASSERT_EQ(words75.size(), 75u);
    options.describe("long", words75, "");
    options.beginSection("Other:");
    options.addOption("x", new Option_Bool());
    options.describe("x", "d", "");

    std::ostringstream out;
    options.writeHelp(out, 80, 2, 2, 1);
    // Longest help line 32: descriptions begin at column 36 with 44 columns of room.
    EXPECT_EQ(out.str(),
        "Usage: tool\n"
        "\n"
        "  --plain\n"
        " Section:\n"
        "  --wide-option-name-of-thirty <P>  short\n"
        "  --long                            A format string that defines how the names\n"
        "                                      of the css-entries are generated\n"
        " Other:\n"
        "  -x                                d\n"
        "tail\n");
}

TEST(OptionsContHelp, ThirtyCharacterHelpLinesPutDescriptionsAtColumn34)
{
    OptionsCont options;
    options.addOption("print-files.divider", new Option_String(";"));
    options.describe("print-files.divider", "Defines the divider between files", "<STRING>");
    options.addOption("long", new Option_String(""));
    options.describe(
        "long", "A format string that defines how the names of the css-entries are generated", "");
    ASSERT_EQ(options.helpLine(options.findOption("long")).size(), 6u);
    ASSERT_EQ(options.helpLine(options.findOption("print-files.divider")).size(), 30u);

    std::ostringstream out;
    options.writeHelp(out, 80, 2, 2, 1);
    // Here the longest help line is 30, so descriptions start at column 34 with 46 columns of
    // room: the same text now fits up to "of" (45 characters), while adding " the" would need 49.
    EXPECT_EQ(out.str(),
        "  --print-files.divider <STRING>  Defines the divider between files\n"
        "  --long                          A format string that defines how the names of\n"
        "                                    the css-entries are generated\n");
}

TEST(OptionsContHelp, WordsWithoutABlankInReachAreWrittenWholeAndTheLayoutEnds)
{
    const std::string word(60, 'w');
    OptionsCont options;
    options.addOption("a", new Option_Bool());
    options.describe("a", word, ""); // no blank at all
    options.addOption("b", new Option_Bool());
    options.describe(
        "b", "one " + word + " two", ""); // a continuation line holding only the long word
    options.addOption("c", new Option_Bool());
    options.describe("c", " " + word, ""); // the only blank is at the start
    options.addOption("d", new Option_Bool());
    options.describe("d", "next", "");

    std::ostringstream out;
    options.writeHelp(out, 20, 2, 2, 1);
    // At width 20 the column is 2 + 2 + 2 = 6, leaving 14 columns. A word with no blank in reach
    // goes out whole past the width, and after it the rest of that description stays on the same
    // line (" two" for b). A blank only at the start is not used as a break (c). The next option
    // (d) is laid out as usual again.
    EXPECT_EQ(out.str(),
        "  -a  " + word
            + "\n"
              "  -b  one\n"
              "       "
            + " " + word
            + " two\n"
              "  -c   "
            + word
            + "\n"
              "  -d  next\n");
}

TEST(OptionsContHelp, ColumnBeyondTheWidthWritesDescriptionsOnOneLine)
{
    OptionsCont options;
    options.addOption("an-option-name", new Option_Bool());
    options.describe("an-option-name", "a description with several blanks in it", "");
    std::ostringstream out;
    // "--an-option-name" is 16 characters, so descriptions start at column 2 + 16 + 2 = 20, beyond
    // width 10, and each description is written on one line.
    options.writeHelp(out, 10, 2, 2, 1);
    EXPECT_EQ(out.str(), "  --an-option-name  a description with several blanks in it\n");

    // The column exactly at the width: no room, no blank in reach.
    std::ostringstream exact;
    options.writeHelp(exact, 20, 2, 2, 1);
    EXPECT_EQ(exact.str(), "  --an-option-name  a description with several blanks in it\n");
}

} // namespace
