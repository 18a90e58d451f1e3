// The entry of huepress: no arguments, help screen, version line, listing of
// option values, and every message of the command-line parser, each with its
// exit code. The program runs as a user would run it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Sandbox.h"

namespace {

const std::string VERSION_LINE = "huepress 2.0.0\n";
const std::string ATTRIBUTION
    = "Converts colour palettes between file formats, in batches.\n"
      "Free software of the huemill project; see its licence and credits.\n"
      "\n";

const std::string HELP_SCREEN = VERSION_LINE + ATTRIBUTION +
    R"HELP(Usage: huepress [option]+

 Options:

 File Options:
  -i, --input <PATH>[;<PATH>]*    The files to read; Paths are accepted, too
  -f, --fromformat <FORMAT>       Which input format is assumed
  -o, --output <PATH>             The name of the output file
  -t, --toformat <FORMAT>         Which format shall be used for output
  -r, --recurse                   Enable recursion into subfolders
 Image Export Options:
  --cell-width, -w <PIXEL>        The width of a cell in the image (default:1)
  --cell-height, -h <PIXEL>       The height of a cell in the image (default:1)
  --columns <INTEGER>             The number of columns; a flat line if not
                                    given
 CSS Export Options:
  --css.name <FORMAT_STRING>      A format string that defines how the names of
                                    the css-entries are generated
  --css.attribute <NAME>          The name of the attribute to assign the color
                                    to
 JavaScript Export Options:
  --js.name <FORMAT_STRING>       A format string that defines the variable name
  --js.type <ENTRY_TYPE>          The wanted representation type ['hex',
                                    'triplet']
 Operators:
  -m, --max-colors <INTEGER>      Limits the palette to this size
  -n, --name <STRING>             Names the palette
 Report Options:
  -v, --verbose                   Enable verbose reporting
  --print-files                   Prints the files that are processed
  --print-files.prefix <STRING>   Defines the prefix to be used
  --print-files.divider <STRING>  Defines the divider between files
  --print-set-options             Prints option values before processing
  --print-summary                 Prints a summary after processing
 Help and Version Options:
  -?, --help                      Prints this screen
  --version                       Prints the version

Format String Placeholders:
   %f: input file name (without extension)
   %n: palette name (from the --name option, the information within the file, or
        the filename (without the extension)
   %i: current entry's index
)HELP";

TEST(HuepressEntry, NoArgumentsPointsToHelpAndEndsWithOne)
{
    Sandbox box;
    const RunResult r = box.run({});
    EXPECT_EQ(r.out, VERSION_LINE + ATTRIBUTION);
    EXPECT_EQ(r.err, "Error: No options given.\n Use --help for further information.\n" + QUIT);
    EXPECT_EQ(r.code, 1);
}

TEST(HuepressEntry, HelpScreenByteForByte)
{
    Sandbox box;
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>> {
             {"--help"}, {"-?"}, {"--help", "--version"}, {"--version", "-?"}, {"-v?"}}) {
        SCOPED_TRACE(args.back());
        const RunResult r = box.run(args);
        EXPECT_EQ(r.out, HELP_SCREEN);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.code, 0);
    }
}

TEST(HuepressEntry, VersionLineAlone)
{
    Sandbox box;
    const RunResult r = box.run({"--version"});
    EXPECT_EQ(r.out, VERSION_LINE);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.code, 0);
}

TEST(HuepressEntry, VersionDoesNotConvert)
{
    Sandbox box;
    box.write("a.gpl", gimpPalette("A", {{1, 2, 3}}));
    const RunResult r = box.run({"--version", "-i", "a.gpl", "-t", "map"});
    EXPECT_EQ(r.out, VERSION_LINE);
    EXPECT_EQ(r.code, 0);
    EXPECT_FALSE(box.exists("a.map"));
}

TEST(HuepressEntry, ListingOfSetOptionsComesBeforeTheConversion)
{
    Sandbox box;
    box.write("a.gpl", gimpPalette("A", {{1, 2, 3}}));
    const RunResult r
        = box.run({"--print-set-options", "-i", "a.gpl", "--toformat=map", "-w", "0x10", "-v"});
    EXPECT_EQ(r.out,
        "Currently set options:\n"
        "? (help): false (default)\n"
        "cell-height (h): 1 (default)\n"
        "cell-width (w): 16\n"
        "css.attribute: background-color (default)\n"
        "css.name: .pal_%n_%i (default)\n"
        "f (fromformat):  (default)\n"
        "i (input): a.gpl\n"
        "js.name: %f (default)\n"
        "js.type: hex (default)\n"
        "print-files: false (default)\n"
        "print-files.divider: ; (default)\n"
        "print-files.prefix: # (default)\n"
        "print-set-options: true\n"
        "print-summary: false (default)\n"
        "r (recurse): false (default)\n"
        "t (toformat): map\n"
        "v (verbose): true\n"
        "version: false (default)\n"
        "\n" + std::string(66, '-')
            + "\n"
              "Scanning for files...\n"
              " 1 files found.\n"
              "Converted 'a.gpl' to 'a.map'.\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(box.exists("a.map"));
}

TEST(HuepressEntry, ListingShowsGivenOptionalValues)
{
    Sandbox box;
    // No input: the listing is printed, then the run stops for want of files.
    const RunResult r = box.run({"--print-set-options", "-t", "gif", "--columns", "4", "-m", "8",
        "-n", "Blue", "-o", "x.gif"});
    EXPECT_NE(r.out.find("\ncolumns: 4\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nm (max-colors): 8\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nn (name): Blue\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\no (output): x.gif\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("(input)"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "Error: No files to process given.\n" + QUIT);
    EXPECT_EQ(r.code, 1);
}

// Errors of the command line and of option values: the message, then
// "Quitting (on error).", exit code 3, and nothing else of the run.
struct CommandLineError {
    std::vector<std::string> args;
    std::string message;
};

class HuepressCommandLineError : public ::testing::TestWithParam<CommandLineError> { };

TEST_P(HuepressCommandLineError, ReportsTheMessageAndEndsWithThree)
{
    Sandbox box;
    box.write("a.gpl", gimpPalette("A", {{1, 2, 3}}));
    const RunResult r = box.run(GetParam().args);
    EXPECT_EQ(r.err, GetParam().message + "\n" + QUIT);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.code, 3);
    EXPECT_FALSE(box.exists("a.map"));
}

INSTANTIATE_TEST_SUITE_P(Parser, HuepressCommandLineError,
    ::testing::Values(CommandLineError {{"a.gpl"}, "Unrecognized option 'a.gpl'."},
        CommandLineError {{"-"}, "Unrecognized option '-'."},
        CommandLineError {{"-t", "map", "x"}, "Unrecognized option 'x'."},
        CommandLineError {{"--verbose", "x"}, "Unrecognized option 'x'."},
        CommandLineError {
            {"-r", "-v", "x"}, "Unrecognized option 'x'.\n Propably forgot a parameter for '-r'."},
        // The long "output" takes "--verbose" as its value; the file name is left over.
        CommandLineError {{"-t", "map", "--output", "--verbose", "a.gpl"},
            "Unrecognized option 'a.gpl'.\n Propably forgot a parameter for '--output'."},
        CommandLineError {{"-i", "-v", "a.gpl"},
            "Unrecognized option 'a.gpl'.\n Propably forgot a parameter for '-i'."},
        CommandLineError {{"--verbose=yes"}, "Option 'verbose' does not need a value."},
        CommandLineError {{"--verbose=", "--help=1"}, "Option 'help' does not need a value."},
        CommandLineError {{"-t", "map", "--input"}, "Parameter 'input' needs a value."},
        CommandLineError {{"-t", "map", "--input="}, "Parameter 'input' needs a value."},
        CommandLineError {{"--unknown"}, "Parameter 'unknown' needs a value."},
        CommandLineError {{"--unknown=1"}, "The option 'unknown' is not known."},
        CommandLineError {{"--unknown", "1", "--help"}, "The option 'unknown' is not known."},
        CommandLineError {{"--help", "-x", "1"}, "The option 'x' is not known."},
        CommandLineError {{"-t", "map", "-vi"}, "Option 'i' needs a value."},
        CommandLineError {{"-t", "map", "-i="}, "Option 'i' needs a value."},
        CommandLineError {{"-io", "a.gpl"}, "All of the following options need a value: i, o"},
        CommandLineError {{"-vxyr"}, "All of the following options need a value: x, y"},
        CommandLineError {{"-v", "--verbose"}, "This option was already set."},
        CommandLineError {{"-vv"}, "This option was already set."},
        CommandLineError {{"-i", "a.gpl", "--input=b.gpl"}, "This option was already set."},
        CommandLineError {{"-m", "many"}, "inconvertible"},
        CommandLineError {{"--max-colors=12x"}, "inconvertible"},
        CommandLineError {{"-w", "99999999999"}, "overflow"},
        CommandLineError {{"--cell-height", "-99999999999"}, "underflow"},
        CommandLineError {{"--columns", ""}, "inconvertible"}));

// Valid command lines in their shapes: what reached the container shows in
// the listing of option values.
struct CommandLineShape {
    std::vector<std::string> args;
    std::vector<std::string> listed; // lines the listing must hold
};

class HuepressCommandLineShape : public ::testing::TestWithParam<CommandLineShape> { };

TEST_P(HuepressCommandLineShape, AssignsTheValues)
{
    Sandbox box;
    box.write("a.gpl", gimpPalette("A", {{1, 2, 3}}));
    std::vector<std::string> args = {"--print-set-options", "-t", "map"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const RunResult r = box.run(args);
    for (const std::string& line : GetParam().listed)
        EXPECT_NE(r.out.find("\n" + line + "\n"), std::string::npos) << line << "\n" << r.out;
    EXPECT_EQ(r.code, 0) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Parser, HuepressCommandLineShape,
    ::testing::Values(
        CommandLineShape {{"-vr", "-i", "a.gpl"}, {"v (verbose): true", "r (recurse): true"}},
        CommandLineShape {{"-vi", "a.gpl"}, {"v (verbose): true", "i (input): a.gpl"}},
        CommandLineShape {{"-i=a.gpl"}, {"i (input): a.gpl"}},
        CommandLineShape {{"-v=whatever", "-i", "a.gpl"}, {"v (verbose): true"}},
        CommandLineShape {
            {"--input=a.gpl", "--name=", "-x-"}, {"i (input): a.gpl", "n (name): -x-"}},
        CommandLineShape {{"--input", "a.gpl", "-n", "--odd"}, {"n (name): --odd"}},
        CommandLineShape {{"-i", "a.gpl", "--name=a=b"}, {"n (name): a=b"}},
        CommandLineShape {{"-i", "a.gpl", "-m", "0x10"}, {"m (max-colors): 16"}},
        CommandLineShape {{"-i", "a.gpl", "-m", "010"}, {"m (max-colors): 8"}},
        CommandLineShape {{"-i", "a.gpl", "--js.type", "triplet", "--print-files"},
            {"js.type: triplet", "print-files: true"}}));

} // namespace
