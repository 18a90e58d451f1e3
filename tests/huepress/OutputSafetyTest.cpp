// An output that cannot be written whole (a full disk, here a file-size
// limit) leaves the previous file byte for byte and no other file behind; a
// replaced output keeps its permissions, and a link keeps leading to it.

#include "Sandbox.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The room the file-size limit leaves: far less than any output below.
const unsigned long ROOM = 24 * 1024;

// A GIMP palette of `count` entries (different colours as far as they go).
std::string manyColors(int count)
{
    std::string text = "GIMP Palette\nName: many\n#\n";
    for (int i = 0; i < count; ++i)
        text += std::to_string(i % 256) + " " + std::to_string(i / 256 % 256) + " 7\tc\n";
    return text;
}

// The bytes an output held before the run: no writer makes them.
const std::string PREVIOUS = "previous output, not a palette\n" + std::string(3000, 'x');

struct Format {
    std::string extension;
    std::string caption; // of the writer's failure
};

void PrintTo(const Format& f, std::ostream* out) { *out << f.extension; }

// Whether a file holds PREVIOUS, told without printing a cut-off output.
::testing::AssertionResult holdsPrevious(const Sandbox& box, const std::string& file)
{
    const std::string text = box.read(file);
    if (text == PREVIOUS)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << file << " holds " << text.size() << " other bytes: " << text.substr(0, 40);
}

std::vector<std::string> argsFor(
    const Format& f, const std::string& input, const std::string& output)
{
    std::vector<std::string> args {"-i", input, "-o", output, "-t", f.extension};
    if (f.extension == "gif") // 256 cells of 40 x 40 pixels: some 86 KB
        args.insert(args.end(), {"-w", "40", "-h", "40"});
    return args;
}

std::string couldNotBeBuilt(const Format& f, const std::string& output)
{
    return f.caption + ":\nThe destination file\n'" + output + "'\ncould not be built.\n" + QUIT;
}

class HuepressFullDisk : public ::testing::TestWithParam<Format> { };

TEST_P(HuepressFullDisk, OldOutputStaysAndNewOutputIsNotLeft)
{
    const Format& f = GetParam();
    Sandbox box;
    // A GIF holds at most 256 colours; the text formats get 30,000.
    box.write("in.gpl", manyColors(f.extension == "gif" ? 256 : 30000));
    const std::string out = "out." + f.extension;

    box.write(out, PREVIOUS);
    RunResult r = box.runWithFileSizeLimit(argsFor(f, "in.gpl", out), ROOM, true);
    EXPECT_EQ(r.err, couldNotBeBuilt(f, out));
    EXPECT_EQ(r.code, 4);
    EXPECT_TRUE(holdsPrevious(box, out));
    EXPECT_EQ(box.files(), (std::vector<std::string> {"in.gpl", out}));

    ASSERT_EQ(::unlink(box.path(out).c_str()), 0);
    r = box.runWithFileSizeLimit(argsFor(f, "in.gpl", out), ROOM, true);
    EXPECT_EQ(r.err, couldNotBeBuilt(f, out));
    EXPECT_EQ(r.code, 4);
    EXPECT_EQ(box.files(), std::vector<std::string> {"in.gpl"});

    // With room, the same run writes the file.
    r = box.run(argsFor(f, "in.gpl", out));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.code, 0);
    EXPECT_GT(box.read(out).size(), ROOM);
}

const std::string EXPORT = "Error on palette export";

INSTANTIATE_TEST_SUITE_P(Formats, HuepressFullDisk,
    ::testing::Values(Format {"map", EXPORT}, Format {"gpl", EXPORT}, Format {"aco", EXPORT},
        Format {"pal", EXPORT}, Format {"hex", EXPORT}, Format {"hextxt", EXPORT},
        Format {"css", EXPORT}, Format {"html", EXPORT}, Format {"js", EXPORT},
        Format {"gif", "Error on writing GIF image"}),
    [](const ::testing::TestParamInfo<Format>& info) { return info.param.extension; });

// Under "ulimit -f" the program is not ended by the signal of a write past the
// limit: the file fails like one on a full disk, and the run goes on.
TEST(HuepressFileSizeLimit, WriteBeyondItFailsAndTheRunGoesOn)
{
    for (const Format& f : {Format {"map", EXPORT}, Format {"gif", "Error on writing GIF image"}}) {
        Sandbox box;
        box.write("a.gpl", manyColors(256));
        box.write("a." + f.extension, PREVIOUS);
        box.write("b.gpl", gimpPalette("B", {{1, 2, 3}}));
        std::vector<std::string> args {"-i", "a.gpl,b.gpl", "-t", f.extension};
        if (f.extension == "gif")
            args.insert(args.end(), {"-w", "40", "-h", "40"});
        const RunResult r = box.runWithFileSizeLimit(args, 2048, false);
        EXPECT_EQ(r.err, couldNotBeBuilt(f, "a." + f.extension)) << f.extension;
        EXPECT_EQ(r.code, 4) << f.extension;
        EXPECT_TRUE(holdsPrevious(box, "a." + f.extension));
        EXPECT_TRUE(box.exists("b." + f.extension)) << f.extension;
        std::vector<std::string> files {"a.gpl", "a." + f.extension, "b.gpl", "b." + f.extension};
        std::sort(files.begin(), files.end());
        EXPECT_EQ(box.files(), files);
    }
}

// A writer that refuses the palette names the output, not the file it was
// given to write, and the previous output stays.
TEST(HuepressFullDisk, WritersOwnRefusalNamesTheOutput)
{
    Sandbox box;
    box.write("in.gpl", manyColors(40000));
    box.write("out.pal", PREVIOUS);
    const RunResult r = box.run({"-i", "in.gpl", "-o", "out.pal"});
    EXPECT_EQ(r.err,
        "Error on palette export:\nThe palette holds 40000 colours; a Microsoft palette holds at "
        "most 32767.\nThe destination file\n'out.pal'\nwas not written.\n"
            + QUIT);
    EXPECT_EQ(r.code, 4);
    EXPECT_TRUE(holdsPrevious(box, "out.pal"));
    EXPECT_EQ(box.files(), (std::vector<std::string> {"in.gpl", "out.pal"}));
}

// A hex text palette of `count` different colours, one a line.
std::string hexTextLines(int count)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(7 * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        for (int shift = 20; shift >= 0; shift -= 4)
            text += digits[(i >> shift) & 15];
        text += '\n';
    }
    return text;
}

// A hex palette holds all its colours on one line, which the reader takes up
// to 1 MiB: the largest palette that fits converts to hex and back whole, and
// one colour more is refused with the previous output kept.
TEST(HuepressHexLine, TheLargestPaletteReadsBackAndOneMoreIsRefused)
{
    Sandbox box;
    const std::string most = hexTextLines(174762);
    box.write("most.hextxt", most);
    RunResult r = box.run({"-i", "most.hextxt", "-t", "hex"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(box.read("most.hex").size(), 174762u * 6 + 1);
    r = box.run({"-i", "most.hex", "-o", "back.hextxt"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(box.read("back.hextxt") == most); // compared, not printed

    box.write("more.hextxt", hexTextLines(174763));
    box.write("more.hex", PREVIOUS);
    r = box.run({"-i", "more.hextxt", "-t", "hex"});
    EXPECT_EQ(r.err,
        "Error on palette export:\nThe palette holds 174763 colours; a hexadecimal palette holds "
        "at most 174762 (its one line of at most 1 MiB).\nThe destination file\n'more.hex'\nwas "
        "not written.\n"
            + QUIT);
    EXPECT_EQ(r.code, 4);
    EXPECT_TRUE(holdsPrevious(box, "more.hex"));
    EXPECT_EQ(box.files(),
        (std::vector<std::string> {
            "back.hextxt", "more.hex", "more.hextxt", "most.hex", "most.hextxt"}));
}

mode_t modeOf(const std::string& path)
{
    struct stat info { };
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

std::string linkOf(const std::string& path)
{
    char text[4096];
    const ssize_t n = ::readlink(path.c_str(), text, sizeof text);
    return n < 0 ? std::string() : std::string(text, static_cast<std::size_t>(n));
}

// Outputs reached through links are replaced where the links lead; the links,
// and the permissions of every replaced file, stay.
TEST(HuepressReplacedOutput, KeepsItsModeAndTheLinksToIt)
{
    Sandbox box;
    box.write("in.gpl", gimpPalette("In", {{1, 2, 3}}));
    box.write("plain.map", PREVIOUS);
    box.write("real/target.map", PREVIOUS);
    ASSERT_EQ(::chmod(box.path("plain.map").c_str(), 0640), 0);
    ASSERT_EQ(::chmod(box.path("real/target.map").c_str(), 0604), 0);
    ASSERT_EQ(::symlink("real/target.map", box.path("link.map").c_str()), 0);
    ASSERT_EQ(::symlink("link.map", box.path("chain.map").c_str()), 0);
    ASSERT_EQ(::symlink("new.map", box.path("real/dangling.map").c_str()), 0);
    const std::vector<std::string> files {"chain.map", "in.gpl", "link.map", "plain.map",
        "real/dangling.map", "real/new.map", "real/target.map"};

    // Under the limit first: the target stays, and no file is left.
    for (const char* output : {"link.map", "chain.map", "real/dangling.map"}) {
        box.write("big.gpl", manyColors(30000));
        const RunResult r
            = box.runWithFileSizeLimit({"-i", "big.gpl", "-o", output, "-t", "map"}, ROOM, true);
        EXPECT_EQ(r.code, 4) << output;
        EXPECT_TRUE(holdsPrevious(box, "real/target.map")) << output;
        ASSERT_EQ(::unlink(box.path("big.gpl").c_str()), 0);
    }
    EXPECT_FALSE(box.exists("real/new.map"));

    for (const char* output : {"plain.map", "chain.map", "real/dangling.map"}) {
        const RunResult r = box.run({"-i", "in.gpl", "-o", output, "-t", "map"});
        EXPECT_EQ(r.err, "") << output;
        EXPECT_EQ(r.code, 0) << output;
    }
    EXPECT_EQ(box.files(), files);
    EXPECT_EQ(box.read("plain.map"), "  1   2   3\n");
    EXPECT_EQ(box.read("real/target.map"), "  1   2   3\n");
    EXPECT_EQ(box.read("real/new.map"), "  1   2   3\n");
    EXPECT_EQ(modeOf(box.path("plain.map")), 0640u);
    EXPECT_EQ(modeOf(box.path("real/target.map")), 0604u);
    EXPECT_EQ(linkOf(box.path("link.map")), "real/target.map");
    EXPECT_EQ(linkOf(box.path("chain.map")), "link.map");
    EXPECT_EQ(linkOf(box.path("real/dangling.map")), "new.map");
}

// In a sticky folder open to all, as /tmp is, only the owner of a file (or of
// the folder) may rename another file over it. Another user's output that the
// run may write is written in place: it keeps its owner and mode, and no
// temporary file stays.
TEST(HuepressReplacedOutput, AnotherUsersWritableOutputInAStickyFolderIsWrittenInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "Needs root: the program must run as another user than the output's owner";
    Sandbox box;
    box.write("in.gpl", gimpPalette("In", {{1, 2, 3}}));
    box.write("out.map", "previous output\n");
    ASSERT_EQ(::chmod(box.dir().c_str(), 01777), 0);
    ASSERT_EQ(::chmod(box.path("in.gpl").c_str(), 0644), 0);
    ASSERT_EQ(::chmod(box.path("out.map").c_str(), 0666), 0);
    const RunResult r = box.runUnprivileged({"-i", "in.gpl", "-o", "out.map", "-t", "map"});
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(box.read("out.map"), "  1   2   3\n");
    EXPECT_EQ(box.files(), (std::vector<std::string> {"in.gpl", "out.map"}));
    struct stat info { };
    ASSERT_EQ(::stat(box.path("out.map").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 0u);
    EXPECT_EQ(info.st_mode & 07777, 0666u);
}

} // namespace
