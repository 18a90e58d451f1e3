// What reaches the terminal: the filter before standard output and standard
// error escapes control bytes as StrUtil::visibleControls does, however the
// text is cut into writes, and keeps line feeds; names of files and folders
// with control bytes, line feeds included, are shown escaped in every
// message, and the files are still read and written under their real names.

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Sandbox.h"
#include "huepress/TerminalText.h"
#include "utils/common/StrUtil.h"

namespace {

// The text after passing the filter in the given writes, each one flushed
// (as std::cerr flushes after every insertion); one-byte writes go through
// put(), longer ones through <<.
std::string filtered(const std::vector<std::string>& writes)
{
    std::ostringstream sink;
    ControlEscapingBuffer filter(sink.rdbuf());
    std::ostream out(&filter);
    for (const std::string& text : writes) {
        if (text.size() == 1)
            out.put(text[0]);
        else
            out << text;
        out.flush();
    }
    filter.finish();
    return sink.str();
}

struct FilterCase {
    std::vector<std::string> writes;
    std::string shown;
};

TEST(HuepressTerminalText, FilterEscapesControlsAndKeepsLineFeeds)
{
    const std::vector<FilterCase> cases = {
        {{"tab\tcr\rbell\aesc\033[2Jdel\x7f"}, "tab\\x09cr\\x0dbell\\x07esc\\x1b[2Jdel\\x7f"},
        {{"one\n", "two\n\n"}, "one\ntwo\n\n"},
        // A C1 control (CSI) cut between two writes, and between two
        // one-byte writes.
        {{"x\xc2", "\x9bm"}, "x\\xc2\\x9bm"},
        {{"\xc2", "\x9b"}, "\\xc2\\x9b"},
        {{"\xc2", "\xc2", "\x85"}, "\xc2\\xc2\\x85"},
        // A lone lead byte at the end, or before a line feed, is kept.
        {{"end \xc2"}, "end \xc2"},
        {{"\xc2", "\n"}, "\xc2\n"},
        // Other UTF-8 and Latin-1 bytes stay.
        {{"Farbt\xc3\xb6ne \xc2\xa0\xe2\x82\xac \xe4"},
            "Farbt\xc3\xb6ne \xc2\xa0\xe2\x82\xac \xe4"},
    };
    for (const FilterCase& c : cases)
        EXPECT_EQ(filtered(c.writes), c.shown) << ::testing::PrintToString(c.writes);
}

TEST(HuepressTerminalText, FilterAgreesWithVisibleControlsWhereverTheTextIsCut)
{
    const std::string text = "a\x01\xc2\x9b\xc2\xc2\x85\x7f\xc2\xa0z\xc2";
    const std::string whole = StrUtil::visibleControls(text);
    for (std::size_t cut = 0; cut <= text.size(); ++cut)
        EXPECT_EQ(filtered({text.substr(0, cut), text.substr(cut)}), whole) << cut;

    // A lead byte waits through a flush for the byte after it.
    std::ostringstream sink;
    ControlEscapingBuffer filter(sink.rdbuf());
    std::ostream out(&filter);
    out << "x\xc2" << std::flush;
    EXPECT_EQ(sink.str(), "x");
}

TEST(HuepressTerminalText, StandardStreamsGetTheirBuffersBack)
{
    std::stringbuf captured;
    std::streambuf* const original = std::cout.rdbuf(&captured);
    {
        const EscapedStandardStreams escaped;
        EXPECT_NE(std::cout.rdbuf(), &captured);
        std::cout << "\033x\xc2";
    }
    EXPECT_EQ(std::cout.rdbuf(), &captured);
    std::cout.rdbuf(original);
    EXPECT_EQ(captured.str(), "\\x1bx\xc2");
}

// The bytes of a stream that could drive a terminal: below 0x20 but the line
// feed, and 0x7F; "" when there are none.
std::string terminalControls(const std::string& text)
{
    std::string found;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && c != '\n') || b == 0x7F)
            found += StrUtil::visibleControls(std::string(1, c));
    }
    return found;
}

struct NamesRun {
    std::vector<std::string> args;
    std::string out;
    std::string err;
    int code;
};

TEST(HuepressHostileNames, ReachTheTerminalEscapedAndTheFilesKeepTheirNames)
{
    Sandbox box;
    // ESC, BEL, CR and LF in file names, CSI as a C1 control in a folder's
    // name, and a file that cannot be read, with LF and ESC in its name.
    const std::vector<std::string> palettes
        = {"t/a\033[31mb", "t/b\007c", "t/c\rd", "t/d\ne", "t/s\xc2\x9bm/g"};
    for (const std::string& name : palettes)
        box.write(name + ".map", "1 2 3\n");
    box.write("t/z\n\033.gpl", "nope\n");

    const std::vector<std::string> report = {"-r", "-v", "--print-files", "--print-summary"};
    const auto withReport = [&report](std::vector<std::string> args) {
        args.insert(args.begin(), report.begin(), report.end());
        return args;
    };
    const std::vector<NamesRun> runs = {
        {withReport({"-i", "t", "-t", "hextxt"}),
            "Scanning for files...\n"
            "#t/a\\x1b[31mb.map;t/b\\x07c.map;t/c\\x0dd.map;t/d\\x0ae.map;t/s\\xc2\\x9bm/g.map;"
            "t/z\\x0a\\x1b.gpl\n"
            " 6 files found.\n"
            "Converted 't/a\\x1b[31mb.map' to 't/a\\x1b[31mb.hextxt'.\n"
            "Converted 't/b\\x07c.map' to 't/b\\x07c.hextxt'.\n"
            "Converted 't/c\\x0dd.map' to 't/c\\x0dd.hextxt'.\n"
            "Converted 't/d\\x0ae.map' to 't/d\\x0ae.hextxt'.\n"
            "Converted 't/s\\xc2\\x9bm/g.map' to 't/s\\xc2\\x9bm/g.hextxt'.\n"
            "Summary:\n Processed 6 file(s).\n",
            "Error on parsing GIMP palette:\nFound mismatching header 'nope' in\n"
            "'t/z\\x0a\\x1b.gpl'.\n"
                + QUIT,
            4},
        {withReport({"-i", "t,gone\033[2J.map", "-t", "hextxt"}), "Scanning for files...\n",
            "Error: File 'gone\\x1b[2J.map' does not exist.\n" + QUIT, 3},
        // An option's value reaches its message through the filter alone.
        {{"-i", "t", "-t", "\033]0;x\007"}, "",
            "Error: Format '\\x1b]0;x\\x07' is not known.\n" + QUIT, 2},
        // The list's prefix and divider are the user's own: a tab stays a tab.
        {{"-i", "t/b\007c.map,t/c\rd.map", "-t", "hextxt", "--print-files", "--print-files.prefix",
             "", "--print-files.divider", "\t"},
            "t/b\\x07c.map\tt/c\\x0dd.map\n", "", 0},
        // A stray argument, as a shell's wildcard leaves a file name.
        {{"-i", "t", "x\n\033[2J.map"}, "", "Unrecognized option 'x\\x0a\\x1b[2J.map'.\n" + QUIT,
            3},
    };
    for (const NamesRun& run : runs) {
        SCOPED_TRACE(::testing::PrintToString(run.args));
        const RunResult r = box.run(run.args);
        if (run.out.find('\t') == std::string::npos) {
            EXPECT_EQ(terminalControls(r.out), "");
        }
        EXPECT_EQ(terminalControls(r.err), "");
        EXPECT_EQ(r.out, run.out);
        EXPECT_EQ(r.err, run.err);
        EXPECT_EQ(r.code, run.code);
    }
    for (const std::string& name : palettes)
        EXPECT_EQ(box.read(name + ".hextxt"), "010203\n") << name;
    EXPECT_FALSE(box.exists("t/z\n\033.hextxt"));
}

} // namespace
