// The conversion run: format checks and their exit codes, output paths,
// naming and cutting of palettes, progress and summary, per-file errors, and
// output files that two inputs would share.

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "Sandbox.h"
#include "utils/palette/Palette.h"
#include "utils/palette/PaletteIO.h"

namespace {

using Colors = std::vector<std::vector<int>>;

const Colors FOUR = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {18, 52, 86}};

// The 8-bit colours of a palette file, read with the palette library.
Colors readColors(const Sandbox& box, const std::string& relative, PaletteFormat format)
{
    const Palette<unsigned int> palette = PaletteIO::importPalette(box.path(relative), format);
    Colors colors;
    for (const auto& c : palette.colors)
        colors.push_back({int(c.r >> 8), int(c.g >> 8), int(c.b >> 8)});
    return colors;
}

std::string readName(const Sandbox& box, const std::string& relative)
{
    return PaletteIO::importPalette(box.path(relative), PF_GIMP)
        .getHint(Palette<unsigned int>::HINT_NAME);
}

struct Refusal {
    std::vector<std::string> args;
    std::string err; // without "Quitting (on error)."
    int code;
};

class HuepressRefusal : public ::testing::TestWithParam<Refusal> { };

// Checks that fail before any file is touched.
TEST_P(HuepressRefusal, StopsBeforeAnyFile)
{
    Sandbox box;
    box.write("a.gpl", gimpPalette("A", FOUR));
    const RunResult r = box.run(GetParam().args);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, GetParam().err + QUIT);
    EXPECT_EQ(r.code, GetParam().code);
    EXPECT_EQ(box.files(), std::vector<std::string> {"a.gpl"});
}

const std::string NO_EXPORT = "Error: Export format (option 'toformat') is not given or unknown.\n";

INSTANTIATE_TEST_SUITE_P(Checks, HuepressRefusal,
    ::testing::Values(
        // Before the files are collected: a missing one is not reported.
        Refusal {{"-f", "html", "-t", "gpl", "-i", "missing.gpl"},
            "Error: 'HTML' can only be used for export.\n", 2},
        Refusal {{"-f", "CSS", "-t", "foo"}, "Error: 'CSS' can only be used for export.\n", 2},
        Refusal {{"-v", "--fromformat=Js", "-i", "a.gpl"},
            "Error: 'JavaScript' can only be used for export.\n", 2},
        Refusal {{"-f", "gimpy", "-t", "gpl", "-i", "a.gpl"},
            "Error: Format 'gimpy' is not known.\n", 2},
        // A named target that is no format wins over a known output extension.
        Refusal {{"-t", "Foo", "-o", "out.aco", "-i", "a.gpl"},
            "Error: Format 'Foo' is not known.\n", 2},
        Refusal {{"-i", "a.gpl"}, NO_EXPORT, 1},
        Refusal {{"-f", "gpl", "-i", "a.gpl"}, NO_EXPORT, 1},
        Refusal {{"-o", "out", "-i", "a.gpl"}, NO_EXPORT, 1},
        Refusal {{"-o", "out.txt", "-i", "a.gpl"}, NO_EXPORT, 1},
        Refusal {{"-t", "gpl", "--js.type", "Hex", "-i", "a.gpl"},
            "Error: 'Hex' is not an allowed attribute for the 'js.type' option.\n", 2},
        Refusal {{"-t", "gpl", "--js.type", "bad"},
            "Error: 'bad' is not an allowed attribute for the 'js.type' option.\n", 2},
        Refusal {{"-t", "gpl"}, "Error: No files to process given.\n", 1},
        Refusal {{"-o", "x.map", "--js.type", "triplet", "-v"},
            "Error: No files to process given.\n", 1}));

TEST(HuepressConversion, FormatFromNameOrExtension)
{
    Sandbox box;
    box.write("a.gpl", gimpPalette("A", FOUR));
    box.write("b.txt", gimpPalette("B", FOUR));

    // Target from "toformat", compared without regard to case.
    RunResult r = box.run({"-i", "a.gpl", "-t", "FRACTINT"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readColors(box, "a.map", PF_FRACTINT), FOUR);

    // Target from the output's extension; one file goes exactly there.
    box.mkdir("x");
    r = box.run({"-i", "a.gpl", "-o", box.path("x/new.aco")});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readColors(box, "x/new.aco", PF_ADOBE), FOUR);

    // Source from "fromformat", whatever the extension.
    r = box.run({"-i", "b.txt", "-f", "GIMP", "-t", "pal"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readColors(box, "b.pal", PF_MICROSOFT), FOUR);
}

TEST(HuepressConversion, OutputPaths)
{
    Sandbox box;
    box.write("d1/a.gpl", gimpPalette("A", FOUR));
    box.write("d2/b.gpl", gimpPalette("B", {{1, 2, 3}}));
    box.write("a.b.gpl", gimpPalette("AB", FOUR));
    box.write("plain.gpl", gimpPalette("P", FOUR));

    RunResult r = box.run({"-v", "-i", "d1/a.gpl,d2/b.gpl", "-o", "new", "-t", "map"});
    EXPECT_EQ(r.out,
        "Scanning for files...\n 2 files found.\n"
        "Converted 'd1/a.gpl' to 'd1/new.map'.\n"
        "Converted 'd2/b.gpl' to 'd2/new.map'.\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readColors(box, "d1/new.map", PF_FRACTINT), FOUR);
    EXPECT_EQ(readColors(box, "d2/new.map", PF_FRACTINT), (Colors {{1, 2, 3}}));

    r = box.run({"-v", "-i", "a.b.gpl,plain.gpl", "-t", "hextxt"});
    EXPECT_EQ(r.out,
        "Scanning for files...\n 2 files found.\n"
        "Converted 'a.b.gpl' to 'a.b.hextxt'.\n"
        "Converted 'plain.gpl' to 'plain.hextxt'.\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readColors(box, "a.b.hextxt", PF_HEXTEXT), FOUR);

    r = box.run({"-v", "-i", box.path("d1") + "/*.gpl", "-t", "hex"});
    EXPECT_EQ(r.out,
        "Scanning for files...\n 1 files found.\nConverted '" + box.path("d1/a.gpl") + "' to '"
            + box.path("d1/a.hex") + "'.\n");
    EXPECT_EQ(readColors(box, "d1/a.hex", PF_HEX), FOUR);
}

TEST(HuepressConversion, MaxColorsCutsThePalette)
{
    const struct {
        std::string value;
        std::size_t kept;
    } cases[] = {{"0", 0}, {"2", 2}, {"0x3", 3}, {"4", 4}, {"1000", 4}, {"-1", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Sandbox box;
        box.write("a.gpl", gimpPalette("A", FOUR));
        const RunResult r = box.run({"-i", "a.gpl", "-m", c.value, "-o", "out.gpl"});
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(readColors(box, "out.gpl", PF_GIMP), Colors(FOUR.begin(), FOUR.begin() + c.kept));
    }
}

TEST(HuepressConversion, NameOption)
{
    Sandbox box;
    box.write("a.gpl", gimpPalette("Own Name", FOUR));
    box.write("m.map", "1 2 3\n4 5 6\n");

    RunResult r = box.run({"-i", "m.map", "-o", "from-map.gpl"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readName(box, "from-map.gpl"), "m") << "a map names no palette: its file stem does";

    r = box.run({"-i", "a.gpl", "-o", "one.gpl"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readName(box, "one.gpl"), "Own Name");

    box.write("p/a.gpl", gimpPalette("Own Name", FOUR));
    r = box.run({"-i", "p/a.gpl,m.map", "-n", "Given Name", "-o", "renamed", "-t", "gpl"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readName(box, "p/renamed.gpl"), "Given Name");
    EXPECT_EQ(readName(box, "renamed.gpl"), "Given Name");
}

TEST(HuepressConversion, SummaryLines)
{
    Sandbox box;
    for (const char* name : {"a.gpl", "b.gpl", "c.gpl"})
        box.write(name, gimpPalette(name, FOUR));

    RunResult r = box.run({"-i", "*.gpl", "-t", "map", "--print-summary"});
    EXPECT_EQ(r.out, "\nSummary:\n Processed 3 file(s).\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.code, 0);

    r = box.run({"-i", "*.gpl", "-t", "map", "--print-summary", "-v"});
    EXPECT_EQ(r.out,
        "Scanning for files...\n 3 files found.\n"
        "Converted 'a.gpl' to 'a.map'.\n"
        "Converted 'b.gpl' to 'b.map'.\n"
        "Converted 'c.gpl' to 'c.map'.\n"
        "Summary:\n Processed 3 file(s).\n");
    EXPECT_EQ(r.code, 0);

    r = box.run({"-i", "b.gpl", "-t", "map", "--print-summary", "-v"});
    EXPECT_EQ(r.out,
        "Scanning for files...\n 1 files found.\n"
        "Converted 'b.gpl' to 'b.map'.\n"
        "\nSummary:\n Processed 1 file(s).\n");
    EXPECT_EQ(r.code, 0);
}

TEST(HuepressConversion, FailedFilesAreReportedAndTheRunEndsWithFour)
{
    Sandbox box;
    box.write("a.gpl", gimpPalette("A", FOUR));
    box.write("b.gpl", "not a palette\n");
    box.write("c.html", "<html></html>\n");
    box.write("d.gpl", gimpPalette("D", FOUR));

    const RunResult r
        = box.run({"-i", "a.gpl,b.gpl,c.html,d.gpl", "-t", "map", "-v", "--print-summary"});
    EXPECT_EQ(r.out,
        "Scanning for files...\n 4 files found.\n"
        "Converted 'a.gpl' to 'a.map'.\n"
        "Converted 'd.gpl' to 'd.map'.\n"
        "Summary:\n Processed 4 file(s).\n");
    // Reader messages keep their own line breaks: "\n", never "\r\n".
    const std::string htmlError
        = "Error on palette import:\nReading this format is not supported.\n";
    EXPECT_EQ(r.err.substr(0, r.err.find(':')), "Error on parsing GIMP palette") << r.err;
    EXPECT_NE(r.err.find(htmlError), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\r'), std::string::npos);
    EXPECT_EQ(r.err.substr(r.err.size() - htmlError.size() - QUIT.size()), htmlError + QUIT);
    EXPECT_EQ(r.code, 4);
    EXPECT_TRUE(box.exists("d.map"));
    EXPECT_FALSE(box.exists("b.map"));
}

TEST(HuepressConversion, AFilesBytesReachStandardErrorEscaped)
{
    // A header that would retitle the terminal and ring its bell, and a
    // binary file: the message quotes their first bytes with every control
    // character written out, so nothing but line ends reaches the terminal.
    Sandbox box;
    box.write("t.gpl", "GIMP\033]0;x\007Palette\n1 2 3\n");
    box.write("b.gpl", std::string("\0\0\0\x01GIF\0\x7f\0xyz", 13));
    const RunResult r = box.run({"-i", "t.gpl,b.gpl", "-t", "map"});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
        "Error on parsing GIMP palette:\nFound mismatching header 'GIMP\\x1b]0;x\\x07Pa' in\n"
        "'t.gpl'.\n"
        "Error on parsing GIMP palette:\nFound mismatching header "
        "'\\x00\\x00\\x00\\x01GIF\\x00\\x7f\\x00xy' in\n'b.gpl'.\n"
            + QUIT);
    for (const char c : r.err)
        EXPECT_TRUE((static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) || c == '\n')
            << int(static_cast<unsigned char>(c));
    EXPECT_EQ(r.code, 4);
}

TEST(HuepressConversion, TwoLineReaderMessage)
{
    Sandbox box;
    box.mkdir("dir.map");
    const RunResult r = box.run({"-i", "*.map", "-t", "gpl"});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(
        r.err, "Error on parsing Fractint palette:\nCould not open file\n'dir.map'.\n" + QUIT);
    EXPECT_EQ(r.code, 4);
}

TEST(HuepressConversion, UnknownImportFormatStopsTheRunWithOne)
{
    Sandbox box;
    box.write("a.gpl", gimpPalette("A", FOUR));
    box.write("b.txt", gimpPalette("B", FOUR));
    box.write("c.gpl", gimpPalette("C", FOUR));
    const RunResult r = box.run({"-i", "a.gpl,b.txt,c.gpl", "-t", "map", "--print-summary"});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
        "Error: Import format (option 'fromformat') is not given or unknown\n"
        " at file 'b.txt'.\n"
            + QUIT);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(box.exists("a.map"));
    EXPECT_FALSE(box.exists("c.map"));
}

TEST(HuepressConversion, SameInputTwiceIsConvertedTwice)
{
    Sandbox box;
    box.write("a.gpl", gimpPalette("A", FOUR));
    const RunResult r = box.run({"-i", "a.gpl,./a.gpl,a.gpl", "-t", "map", "-o", "out", "-v"});
    EXPECT_EQ(r.out,
        "Scanning for files...\n 3 files found.\n"
        "Converted 'a.gpl' to 'out.map'.\n"
        "Converted './a.gpl' to './out.map'.\n"
        "Converted 'a.gpl' to 'out.map'.\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.code, 0);
}

// Two different inputs mapped onto one output file: the first one's result
// stays, the second is reported and not written.
struct SharedOutput {
    std::vector<std::string> args;
    std::string kept; // the output file
    std::string first; // the input whose result it holds
    std::string second; // the input refused
    std::string shown; // the output path as the message names it
};

class HuepressSharedOutput : public ::testing::TestWithParam<SharedOutput> { };

TEST_P(HuepressSharedOutput, SecondInputIsRefused)
{
    const SharedOutput& c = GetParam();
    Sandbox box;
    box.write("d/a.gpl", gimpPalette("A", FOUR));
    box.write("d/b.gpl", gimpPalette("B", {{9, 9, 9}}));
    box.write("d/x.gpl", gimpPalette("X", FOUR));
    box.write("d/x.map", "9 9 9\n");
    std::vector<std::string> args = c.args;
    args.push_back("--print-summary");
    const RunResult r = box.run(args);
    EXPECT_EQ(r.out, "\nSummary:\n Processed 2 file(s).\n");
    EXPECT_EQ(r.err,
        "Error on palette export:\nThe file\n'" + c.shown
            + "'\nwas already written in this run from\n'" + c.first
            + "';\nit is not overwritten with the conversion of\n'" + c.second + "'.\n" + QUIT);
    EXPECT_EQ(r.code, 4);
    EXPECT_EQ(readColors(box, c.kept, PF_HEX), FOUR);
}

INSTANTIATE_TEST_SUITE_P(Outputs, HuepressSharedOutput,
    ::testing::Values(SharedOutput {{"-i", "d/a.gpl,d/b.gpl", "-o", "out", "-t", "hex"},
                          "d/out.hex", "d/a.gpl", "d/b.gpl", "d/out.hex"},
        SharedOutput {
            {"-i", "d/x.gpl,d/x.map", "-t", "hex"}, "d/x.hex", "d/x.gpl", "d/x.map", "d/x.hex"},
        SharedOutput {{"-i", "d/x.*", "-t", "hex"}, "d/x.hex", "d/x.gpl", "d/x.map", "d/x.hex"},
        // Two spellings of one output file.
        SharedOutput {{"-i", "d/x.gpl,./d//x.map", "-t", "hex"}, "d/x.hex", "d/x.gpl", "./d//x.map",
            "./d/x.hex"}));

} // namespace

namespace {

// An output that is another input of the run is never overwritten: the
// user's file survives whether it waits in the list or came first (and was
// itself refused as its own output).
TEST(HuepressInputProtection, OutputNamingAnotherInputIsRefused)
{
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> refused; // the inputs whose conversion is refused
    };
    const Case cases[] = {
        {{"-i", "d/x.map,d/x.gpl", "-t", "gpl"}, {"d/x.map", "d/x.gpl"}}, // x.gpl still waits
        {{"-i", "d/x.gpl,d/x.map", "-t", "gpl"}, {"d/x.gpl", "d/x.map"}}, // x.gpl came first
    };
    for (const Case& c : cases) {
        Sandbox box;
        const std::string original = gimpPalette("X", FOUR);
        box.write("d/x.gpl", original);
        box.write("d/x.map", "9 9 9\n");
        const RunResult r = box.run(c.args);
        std::string err;
        for (const std::string& input : c.refused)
            err += "Error on palette export:\nThe file\n'd/x.gpl'\nis an input of this run;\n"
                   "it is not overwritten with the conversion of\n'"
                + input + "'.\n";
        EXPECT_EQ(r.err, err + QUIT);
        EXPECT_EQ(r.code, 4);
        EXPECT_EQ(box.read("d/x.gpl"), original);
    }
}

// An output that is the run's own input is refused however its path reaches
// that file, and the input stays byte for byte.
TEST(HuepressInputProtection, OutputLeadingToItsOwnInputIsRefused)
{
    struct Case {
        std::vector<std::string> args;
        std::string shown; // the output as the message names it
    };
    const Case cases[] = {
        {{"-i", "d/x.gpl", "-o", "d/link.map"}, "d/link.map"}, // a link to the input
        {{"-i", "d/x.gpl", "-o", "e/x.gpl"}, "e/x.gpl"}, // through a linked folder
        {{"-i", "d/x.gpl", "-o", "e/../d/x.gpl"}, "e/../d/x.gpl"}, // ".." beyond the link
        {{"-i", "d/x.gpl", "-o", "d/../d/x.gpl"}, "d/../d/x.gpl"},
        {{"-i", "d/x.gpl", "-o", "d/hard.map"}, "d/hard.map"}, // a hard link
        {{"-i", "d/x.gpl", "-t", "gpl"}, "d/x.gpl"}, // its own path
    };
    for (const Case& c : cases) {
        Sandbox box;
        // Not GIMP's own text: any conversion onto it would change it.
        const std::string original = "GIMP Palette\n#  kept\n1 2 3\n";
        box.write("d/x.gpl", original);
        ASSERT_EQ(::symlink("x.gpl", box.path("d/link.map").c_str()), 0);
        ASSERT_EQ(::symlink("d", box.path("e").c_str()), 0);
        ASSERT_EQ(::link(box.path("d/x.gpl").c_str(), box.path("d/hard.map").c_str()), 0);
        const RunResult r = box.run(c.args);
        EXPECT_EQ(r.err,
            "Error on palette export:\nThe file\n'" + c.shown
                + "'\nis an input of this run;\nit is not overwritten with the conversion of\n"
                  "'d/x.gpl'.\n"
                + QUIT)
            << c.shown;
        EXPECT_EQ(r.code, 4) << c.shown;
        EXPECT_EQ(box.read("d/x.gpl"), original) << c.shown;
    }
}

} // namespace
