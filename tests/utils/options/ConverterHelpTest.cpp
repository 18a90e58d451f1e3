// The converter's own option table (compiled into this test from the
// converter's source), and the help screen and listing the container makes
// of it.
#include "huepress/HuepressOptions.h"
#include "support/ExceptionChecks.h"
#include "utils/options/OptionsCont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using hmtest::throwsMessage;

// The whole screen for the converter's table: the head, a blank, " Options:", a blank, each
// section title with one leading blank followed by its options, then the placeholder text. Within
// a help line the names follow byte order, so "-i, --input" puts the abbreviation first ("i" is a
// prefix of "input"), "--cell-width, -w" puts the long name first ('c' sorts before 'w'), and "-?"
// comes before "--help" because '?' sorts before the letters.
const char* const expectedHelp
    = "Usage: huepress [option]+\n"
      "\n"
      " Options:\n"
      "\n"
      " File Options:\n"
      "  -i, --input <PATH>[;<PATH>]*    The files to read; Paths are accepted, too\n"
      "  -f, --fromformat <FORMAT>       Which input format is assumed\n"
      "  -o, --output <PATH>             The name of the output file\n"
      "  -t, --toformat <FORMAT>         Which format shall be used for output\n"
      "  -r, --recurse                   Enable recursion into subfolders\n"
      " Image Export Options:\n"
      "  --cell-width, -w <PIXEL>        The width of a cell in the image (default:1)\n"
      "  --cell-height, -h <PIXEL>       The height of a cell in the image (default:1)\n"
      "  --columns <INTEGER>             The number of columns; a flat line if not\n"
      "                                    given\n"
      " CSS Export Options:\n"
      "  --css.name <FORMAT_STRING>      A format string that defines how the names of\n"
      "                                    the css-entries are generated\n"
      "  --css.attribute <NAME>          The name of the attribute to assign the color\n"
      "                                    to\n"
      " JavaScript Export Options:\n"
      "  --js.name <FORMAT_STRING>       A format string that defines the variable name\n"
      "  --js.type <ENTRY_TYPE>          The wanted representation type ['hex',\n"
      "                                    'triplet']\n"
      " Operators:\n"
      "  -m, --max-colors <INTEGER>      Limits the palette to this size\n"
      "  -n, --name <STRING>             Names the palette\n"
      " Report Options:\n"
      "  -v, --verbose                   Enable verbose reporting\n"
      "  --print-files                   Prints the files that are processed\n"
      "  --print-files.prefix <STRING>   Defines the prefix to be used\n"
      "  --print-files.divider <STRING>  Defines the divider between files\n"
      "  --print-set-options             Prints option values before processing\n"
      "  --print-summary                 Prints a summary after processing\n"
      " Help and Version Options:\n"
      "  -?, --help                      Prints this screen\n"
      "  --version                       Prints the version\n"
      "\n"
      "Format String Placeholders:\n"
      "   %f: input file name (without extension)\n"
      "   %n: palette name (from the --name option, the information within the file, or\n"
      "        the filename (without the extension)\n"
      "   %i: current entry's index\n";

TEST(ConverterHelp, HelpScreenMatchesTheLayoutByteForByte)
{
    OptionsCont options;
    registerHuepressOptions(options);
    std::ostringstream out;
    // The longest help line, "--print-files.divider <STRING>" at 30 characters, sets the
    // description column: 2 leading blanks + 30 + 2 separating blanks = column 34, leaving 46
    // columns up to the width of 80.
    options.writeHelp(out, 80, 2, 2, 1);
    EXPECT_EQ(out.str(), expectedHelp);
}

TEST(ConverterHelp, LayoutFactsOfTheTable)
{
    OptionsCont options;
    registerHuepressOptions(options);
    std::ostringstream out;
    options.writeHelp(out, 80, 2, 2, 1);
    std::istringstream lines(out.str());
    std::string line;
    std::vector<std::string> titles;
    int continuations = 0;
    bool sawJsName = false;
    while (std::getline(lines, line)) {
        EXPECT_LE(line.size(), 80u) << line;
        if (line.rfind("  --js.name", 0) == 0) {
            // The js.name description is 46 characters, exactly the room from column 34 to 80, so
            // it must fit without a break and without going past the width.
            EXPECT_EQ(line.size(), 80u); // fills its line exactly
            sawJsName = true;
        }
        // Titles are the lines with exactly one leading blank; the fixed " Options:" heading is
        // left out, and neither "Usage:" nor the placeholder lines, which start with three blanks,
        // match.
        if (line.size() > 2 && line[0] == ' ' && line[1] != ' ' && line != " Options:")
            titles.push_back(line);
        // Any line starting with 35 blanks is a wrapped description; the screen has four: columns,
        // css.name, css.attribute and js.type.
        if (line.rfind(std::string(35, ' '), 0) == 0) {
            EXPECT_EQ(
                line.compare(0, 36, std::string(36, ' ')), 0); // 35 blanks and the breaking blank
            EXPECT_NE(line[36], ' ');
            ++continuations;
        }
        // Options with a description put it at column 34.
        if (line.rfind("  -", 0) == 0) {
            // Every option in this table has a description, so each option line, including those
            // starting "  --", has text at column 34.
            EXPECT_NE(line[34], ' ') << line;
        }
    }
    EXPECT_TRUE(sawJsName);
    // Each section title once, in table order, after one blank.
    EXPECT_EQ(titles,
        (std::vector<std::string> {" File Options:", " Image Export Options:",
            " CSS Export Options:", " JavaScript Export Options:", " Operators:",
            " Report Options:", " Help and Version Options:"}));
    EXPECT_EQ(continuations, 4);

    // The widest help line over the option names on the screen must be 30, the figure the column
    // 34 above rests on.
    std::size_t longest = 0;
    for (const char* name : {"input", "fromformat", "output", "toformat", "recurse", "cell-width",
             "cell-height", "columns", "css.name", "css.attribute", "js.name", "js.type",
             "max-colors", "name", "verbose", "print-files", "print-files.prefix",
             "print-files.divider", "print-set-options", "print-summary", "help", "version"})
        longest = std::max(longest, options.helpLine(options.findOption(name)).size());
    EXPECT_EQ(longest, 30u);
    EXPECT_EQ(options.helpLine(options.findOption("print-files.divider")),
        "--print-files.divider <STRING>");
}

TEST(ConverterHelp, ListingShowsEachOptionWithAValueOnceUnderItsFirstName)
{
    OptionsCont options;
    registerHuepressOptions(options);
    options.setValue("i", "a.gpl");
    options.setBool("v", true);
    options.setValue("t", "gimp");
    std::ostringstream out;
    out << options;
    // Only options holding a value are listed, so output, columns, max-colors and name, which have
    // neither a default nor a set value, are missing. Each appears once under its byte-smallest
    // name with its other names in brackets ("?" before "help", "cell-height" before "h", "f"
    // before "fromformat"). fromformat's empty default leaves two blanks after the colon; the
    // values set above show without "(default)".
    EXPECT_EQ(out.str(),
        "? (help): false (default)\n"
        "cell-height (h): 1 (default)\n"
        "cell-width (w): 1 (default)\n"
        "css.attribute: background-color (default)\n"
        "css.name: .pal_%n_%i (default)\n"
        "f (fromformat):  (default)\n"
        "i (input): a.gpl\n"
        "js.name: %f (default)\n"
        "js.type: hex (default)\n"
        "print-files: false (default)\n"
        "print-files.divider: ; (default)\n"
        "print-files.prefix: # (default)\n"
        "print-set-options: false (default)\n"
        "print-summary: false (default)\n"
        "r (recurse): false (default)\n"
        "t (toformat): gimp\n"
        "v (verbose): true\n"
        "version: false (default)\n");
}

TEST(ConverterHelp, SwitchGivenByAbbreviationAndLongNameIsReported)
{
    OptionsCont options;
    registerHuepressOptions(options);
    options.setBool("v", true);
    // "v" and "verbose" name the same option, so setting it through the long name after the
    // abbreviation hits the lock.
    EXPECT_TRUE(
        throwsMessage([&] { options.setBool("verbose", true); }, "This option was already set."));
    // The integer option reads C notation, so "0x10" is 16 and can be read back through the
    // abbreviation "m".
    options.setValue("max-colors", "0x10");
    EXPECT_EQ(options.intValue("m"), 16);
    // fromformat holds an empty-string default, which still counts as a value; columns has none.
    EXPECT_TRUE(options.hasValue("fromformat"));
    EXPECT_EQ(options.stringValue("fromformat"), "");
    EXPECT_FALSE(options.hasValue("columns"));
}

} // namespace
