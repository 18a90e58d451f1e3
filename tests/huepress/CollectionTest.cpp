// Which files a run converts: comma-separated items, wildcard patterns,
// folders with and without recursion, missing files, and the "print-files"
// line, in a temporary folder tree.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Sandbox.h"

namespace {

// Printed when collection ends with no file; the cases pair it with exit code 3 and the empty list
// line "#\n".
const std::string NO_FILE = "Error: No file to process could be found.\n";

void writeTree(const Sandbox& box)
{
    // Twelve files: B.gpl beside b.gpl for case, a1, a12 and ax for "?" against "*", sub and
    // sub/deep for recursion, and top.gpl outside pal. Each holds the same two-colour GIMP
    // palette.
    for (const char* name : {"pal/a.gpl", "pal/b.gpl", "pal/B.gpl", "pal/a1.gpl", "pal/a12.gpl",
             "pal/ax.gpl", "pal/bx.gpl", "pal/cx.gpl", "pal/dx.gpl", "pal/sub/c.gpl",
             "pal/sub/deep/d.gpl", "top.gpl"})
        box.write(name, gimpPalette(name, {{10, 20, 30}, {40, 50, 60}}));
}

// One row of the table: the -i value, whether -r is added, and the expected standard output,
// standard error and exit code.
struct Collection {
    std::string input;
    bool recurse;
    std::string out; // standard output (the "print-files" line)
    std::string err; // standard error without "Quitting (on error)."
    int code;
};

// gtest calls this to name a failing row, shown as the input plus " -r" when recursing.
void PrintTo(const Collection& c, std::ostream* os) { *os << c.input << (c.recurse ? " -r" : ""); }

class HuepressCollection : public ::testing::TestWithParam<Collection> { };

TEST_P(HuepressCollection, ListsTheFiles)
{
    const Collection& c = GetParam();
    Sandbox box;
    writeTree(box);
    // The hextxt target lets the run pass the format checks, so it goes on to convert what it
    // lists.
    std::vector<std::string> args = {"-t", "hextxt", "--print-files", "-i", c.input};
    if (c.recurse)
        args.push_back("-r");
    const RunResult r = box.run(args);
    EXPECT_EQ(r.out, c.out);
    // The closing QUIT text is expected only when the exit code is not zero, so the rows leave it
    // out of err.
    EXPECT_EQ(r.err, c.err + (c.code != 0 ? QUIT : ""));
    EXPECT_EQ(r.code, c.code);
}

// Files come sorted by byte value: "B.gpl" before "a.gpl", and "a1" before "a12" before "ax".
const std::string ALL_FLAT = "pal/B.gpl;pal/a.gpl;pal/a1.gpl;pal/a12.gpl;pal/ax.gpl;pal/b.gpl;"
                             "pal/bx.gpl;pal/cx.gpl;pal/dx.gpl";
// With -r, the files of subfolders follow the folder's own files, deeper ones later.
const std::string ALL_DEEP = ALL_FLAT + ";pal/sub/c.gpl;pal/sub/deep/d.gpl";

// Patterns match case-sensitively, so "*.GPL" finds nothing. An empty result still prints the list
// line "#\n" and exits with 3, while a missing named file prints no list at all. Repeated items
// stay repeated, a trailing comma adds an empty item that is reported as missing, and every
// missing item is reported before the run stops.
INSTANTIATE_TEST_SUITE_P(Items, HuepressCollection,
    ::testing::Values(Collection {"pal/*.gpl", false, "#" + ALL_FLAT + "\n", "", 0},
        Collection {"pal/*.gpl", true, "#" + ALL_DEEP + "\n", "", 0},
        Collection {"pal/*.GPL", false, "#\n", NO_FILE, 3},
        Collection {"pal/a?.gpl", false, "#pal/a1.gpl;pal/ax.gpl\n", "", 0},
        Collection {"pal/[ab]*.gpl", false,
            "#pal/a.gpl;pal/a1.gpl;pal/a12.gpl;pal/ax.gpl;pal/b.gpl;pal/bx.gpl\n", "", 0},
        Collection {"pal/[^a]*.gpl", false,
            "#pal/B.gpl;pal/b.gpl;pal/bx.gpl;pal/cx.gpl;pal/dx.gpl\n", "", 0},
        Collection {
            "pal/[a-c]?.gpl", false, "#pal/a1.gpl;pal/ax.gpl;pal/bx.gpl;pal/cx.gpl\n", "", 0},
        // No "*" or "?": a plain path, taken literally.
        Collection {
            "pal/[a-c]x.gpl", false, "", "Error: File 'pal/[a-c]x.gpl' does not exist.\n", 3},
        Collection {"pal", false, "#\n", NO_FILE, 3},
        Collection {"pal", true, "#" + ALL_DEEP + "\n", "", 0},
        Collection {"pal/", true, "#" + ALL_DEEP + "\n", "", 0},
        Collection {"pal/sub/*", true, "#pal/sub/c.gpl;pal/sub/deep/d.gpl\n", "", 0},
        // Wildcards in a folder part are plain characters.
        Collection {"pal/s*/c.gpl", false, "#\n", NO_FILE, 3},
        Collection {"*.gpl", false, "#top.gpl\n", "", 0},
        Collection {"pal/b.gpl,pal/a.gpl", false, "#pal/b.gpl;pal/a.gpl\n", "", 0},
        Collection {"pal/a.gpl,pal/a.gpl", false, "#pal/a.gpl;pal/a.gpl\n", "", 0},
        Collection {"top.gpl,pal/*x.gpl", false,
            "#top.gpl;pal/ax.gpl;pal/bx.gpl;pal/cx.gpl;pal/dx.gpl\n", "", 0},
        Collection {"pal/a.gpl,", false, "", "Error: File '' does not exist.\n", 3},
        Collection {"missing.gpl,pal/a.gpl,gone/x.gpl", false, "",
            "Error: File 'missing.gpl' does not exist.\n"
            "Error: File 'gone/x.gpl' does not exist.\n",
            3},
        // "/" alone is the root folder, which exists; without recursion it
        // contributes nothing.
        Collection {"/", false, "#\n", NO_FILE, 3}, Collection {"///", false, "#\n", NO_FILE, 3}));

// By default the list line uses the prefix "#" and the divider ";", and each output is written
// beside its input with the extension replaced.
TEST(HuepressCollection, PrintFilesExample)
{
    Sandbox box;
    box.write("a.gpl", gimpPalette("A", {{1, 2, 3}}));
    box.write("sub/b.gpl", gimpPalette("B", {{1, 2, 3}}));
    const RunResult r = box.run({"-t", "map", "--print-files", "-i", "a.gpl,sub/b.gpl"});
    EXPECT_EQ(r.out, "#a.gpl;sub/b.gpl\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(box.exists("a.map"));
    EXPECT_TRUE(box.exists("sub/b.map"));

    // Both prefix and divider can be overridden, in the "=" form and as a separate argument.
    const RunResult custom = box.run({"-t", "map", "--print-files", "--print-files.prefix=>> ",
        "--print-files.divider", " | ", "-i", "a.gpl,sub/b.gpl"});
    EXPECT_EQ(custom.out, ">> a.gpl | sub/b.gpl\n");
    EXPECT_EQ(custom.code, 0);
}

TEST(HuepressCollection, NothingPrintedWhenAFileIsMissing)
{
    Sandbox box;
    box.write("a.gpl", gimpPalette("A", {{1, 2, 3}}));
    // With -v the scanning line appears, but the missing file stops the run before the list or any
    // conversion, so a.map is never written.
    const RunResult r = box.run({"-t", "map", "--print-files", "-v", "-i", "a.gpl,missing.gpl"});
    EXPECT_EQ(r.out, "Scanning for files...\n");
    EXPECT_EQ(r.err, "Error: File 'missing.gpl' does not exist.\n" + QUIT);
    EXPECT_EQ(r.code, 3);
    EXPECT_FALSE(box.exists("a.map"));
}

TEST(HuepressCollection, AbsolutePatternKeepsItsFolder)
{
    Sandbox box;
    writeTree(box);
    const RunResult r
        = box.run({"-t", "hextxt", "--print-files", "-i", box.path("pal") + "/?x.gpl"});
    const std::string p = box.path("pal/");
    EXPECT_EQ(r.out, "#" + p + "ax.gpl;" + p + "bx.gpl;" + p + "cx.gpl;" + p + "dx.gpl\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(box.exists("pal/dx.hextxt"));
}

TEST(HuepressCollection, PatternInTheRootSearchesTheRoot)
{
    Sandbox box;
    box.write("etc", "not searched: the pattern names the root folder");
    // "/etc" is a folder: listed like a file without recursion, then refused
    // by the reader; the current folder's "etc" is not found.
    const RunResult r = box.run({"-f", "gpl", "-t", "hextxt", "--print-files", "-i", "/et?"});
    EXPECT_EQ(r.out, "#/etc\n");
    EXPECT_EQ(r.err, "Error on parsing GIMP palette:\nCould not open file\n'/etc'.\n" + QUIT);
    // Code 4 marks a failure inside the reader, while a failed collection ends with 3.
    EXPECT_EQ(r.code, 4);
}

TEST(HuepressCollection, TrailingSlashPassesTheExistenceTest)
{
    Sandbox box;
    box.write("a.gpl", gimpPalette("A", {{1, 2, 3}}));
    // Found, but its file name is empty: no extension tells the format ...
    RunResult r = box.run({"-t", "map", "--print-files", "-i", "a.gpl/"});
    EXPECT_EQ(r.out, "#a.gpl/\n");
    EXPECT_EQ(r.err,
        "Error: Import format (option 'fromformat') is not given or unknown\n"
        " at file 'a.gpl/'.\n"
            + QUIT);
    // Exit code 1 comes from the unknown import format; once -f is given, the reader fails instead
    // and the code is 4.
    EXPECT_EQ(r.code, 1);
    // ... and "a.gpl/" names no file that can be opened.
    r = box.run({"-f", "gpl", "-t", "map", "--print-files", "-i", "a.gpl/"});
    EXPECT_EQ(r.out, "#a.gpl/\n");
    EXPECT_EQ(r.err, "Error on parsing GIMP palette:\nCould not open file\n'a.gpl/'.\n" + QUIT);
    EXPECT_EQ(r.code, 4);
}

TEST(HuepressCollection, FoldersAndPipesReachingAReaderFailOnTheirOwn)
{
    Sandbox box;
    box.write("pal/a.gpl", gimpPalette("A", {{1, 2, 3}}));
    box.write("pal/z.gpl", gimpPalette("Z", {{1, 2, 3}}));
    box.mkdir("pal/folder.gpl");
    // mkfifo makes a named pipe with mode 0600; like the folder, it matches the pattern and is
    // listed.
    ASSERT_EQ(::mkfifo(box.path("pal/pipe.gpl").c_str(), 0600), 0);
    const RunResult r = box.run({"-t", "map", "--print-files", "-i", "pal/*.gpl"});
    EXPECT_EQ(r.out, "#pal/a.gpl;pal/folder.gpl;pal/pipe.gpl;pal/z.gpl\n");
    EXPECT_EQ(r.err,
        "Error on parsing GIMP palette:\nCould not open file\n'pal/folder.gpl'.\n"
        "Error on parsing GIMP palette:\nCould not open file\n'pal/pipe.gpl'.\n"
            + QUIT);
    EXPECT_EQ(r.code, 4);
    // The regular files on either side of the failing entries are still converted.
    EXPECT_TRUE(box.exists("pal/a.map"));
    EXPECT_TRUE(box.exists("pal/z.map"));
    EXPECT_FALSE(box.exists("pal/folder.map"));
}

TEST(HuepressCollection, RecursionSkipsLinksToFolders)
{
    Sandbox box;
    box.write("pal/a.gpl", gimpPalette("A", {{1, 2, 3}}));
    box.write("pal/sub/b.gpl", gimpPalette("B", {{1, 2, 3}}));
    ASSERT_EQ(::symlink("..", box.path("pal/sub/up.gpl").c_str()), 0); // a loop
    ASSERT_EQ(::symlink("sub", box.path("pal/down").c_str()), 0); // a second way in
    ASSERT_EQ(::symlink("a.gpl", box.path("pal/same.gpl").c_str()), 0); // a link to a file
    // A folder named explicitly is searched, link or not.
    const RunResult named = box.run({"-t", "map", "--print-files", "-r", "-i", "pal/down"});
    EXPECT_EQ(named.out, "#pal/down/b.gpl\n");
    EXPECT_EQ(named.code, 0);

    const RunResult r = box.run({"-t", "hextxt", "--print-files", "-r", "-i", "pal"});
    // The links to folders, up.gpl and down, are skipped, but the link to a file is listed.
    // pal/sub/b.map is the output that the named run above wrote through pal/down. It and b.gpl
    // both map to b.hextxt, so the second one is refused and the run ends with 4.
    EXPECT_EQ(r.out, "#pal/a.gpl;pal/same.gpl;pal/sub/b.gpl;pal/sub/b.map\n");
    EXPECT_EQ(r.err,
        "Error on palette export:\nThe file\n'pal/sub/b.hextxt'\n"
        "was already written in this run from\n'pal/sub/b.gpl';\n"
        "it is not overwritten with the conversion of\n'pal/sub/b.map'.\n"
            + QUIT);
    EXPECT_EQ(r.code, 4);
    // The link to a file is converted like a file, and its output is written beside the link.
    EXPECT_TRUE(box.exists("pal/same.hextxt"));
}

} // namespace
