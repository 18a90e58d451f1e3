// The input collection on its own: items, patterns, folders and links
// expanded into the list of files, in a temporary folder tree.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Sandbox.h"
#include "huepress/InputFiles.h"

namespace {

using Paths = std::vector<std::string>;

// Runs the expansion with the sandbox as working folder.
Paths expandIn(const Sandbox& box, const std::string& input, bool recurse)
{
    // expandInputList resolves relative items against the process's working folder, so the sandbox
    // becomes it for the call; the expected lists stay relative, as "pal/a.gpl".
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(box.dir());
    Paths paths = expandInputList(input, recurse);
    std::filesystem::current_path(old);
    return paths;
}

// One case: the comma-separated input, the recursion flag and the exact list expected, in order.
struct Expansion {
    std::string input;
    bool recurse;
    Paths paths;
};

// Lets gtest name a failing case by its input and "-r" rather than by its bytes.
void PrintTo(const Expansion& e, std::ostream* os) { *os << e.input << (e.recurse ? " -r" : ""); }

class InputFiles : public ::testing::TestWithParam<Expansion> { };

TEST_P(InputFiles, Expands)
{
    Sandbox box;
    for (const char* name :
        {"pal/a.gpl", "pal/b.gpl", "pal/B.gpl", "pal/a1.gpl", "pal/a12.gpl", "pal/ax.gpl",
            "pal/[x].gpl", "pal/*.gpl", "pal/sub/c.gpl", "pal/sub/deep/d.map", "top.gpl"})
        box.write(name, "x");
    box.mkdir("pal/empty");
    // A folder that matches "*.gpl": a pattern lists it without recursion, but with recursion it
    // gives way to its contents, here none.
    box.mkdir("pal/dir.gpl");
    EXPECT_EQ(expandIn(box, GetParam().input, GetParam().recurse), GetParam().paths);
}

INSTANTIATE_TEST_SUITE_P(Items, InputFiles,
    ::testing::Values(Expansion {"", false, {}},
        Expansion {"pal/*.gpl", false,
            {"pal/*.gpl", "pal/B.gpl", "pal/[x].gpl", "pal/a.gpl", "pal/a1.gpl", "pal/a12.gpl",
                "pal/ax.gpl", "pal/b.gpl", "pal/dir.gpl"}},
        Expansion {"pal/*.gpl", true,
            {"pal/*.gpl", "pal/B.gpl", "pal/[x].gpl", "pal/a.gpl", "pal/a1.gpl", "pal/a12.gpl",
                "pal/ax.gpl", "pal/b.gpl", "pal/sub/c.gpl"}},
        Expansion {"pal/*", true,
            {"pal/*.gpl", "pal/B.gpl", "pal/[x].gpl", "pal/a.gpl", "pal/a1.gpl", "pal/a12.gpl",
                "pal/ax.gpl", "pal/b.gpl", "pal/sub/c.gpl", "pal/sub/deep/d.map"}},
        Expansion {"pal/a?.gpl", false, {"pal/a1.gpl", "pal/ax.gpl"}},
        // "\" is the pattern's escape character, not a separator.
        Expansion {"pal/\\**", false, {"pal/*.gpl"}},
        Expansion {"pal/\\[*", false, {"pal/[x].gpl"}},
        Expansion {"pal/[x].gpl", false, {"pal/[x].gpl"}}, Expansion {"pal/sub", false, {}},
        Expansion {"pal/sub", true, {"pal/sub/c.gpl", "pal/sub/deep/d.map"}},
        Expansion {"pal/sub/", true, {"pal/sub/c.gpl", "pal/sub/deep/d.map"}},
        Expansion {"pal/sub//", true, {"pal/sub//c.gpl", "pal/sub//deep/d.map"}},
        Expansion {"pal/empty", true, {}}, Expansion {"nowhere/*.gpl", true, {}},
        Expansion {"nowhere", true, {"nowhere"}}, Expansion {"*.gpl", false, {"top.gpl"}},
        Expansion {"top.gpl,pal/a.gpl,top.gpl", false, {"top.gpl", "pal/a.gpl", "top.gpl"}},
        Expansion {",", false, {"", ""}}, Expansion {" top.gpl", false, {" top.gpl"}}));

TEST(InputFilesLinks, LinksToFoldersAreNotFollowed)
{
    Sandbox box;
    box.write("pal/a.gpl", "x");
    box.write("pal/sub/b.gpl", "x");
    // "up" leads back to "pal", so following it would loop; "root.gpl" leads to a folder despite
    // its file-like name.
    ASSERT_EQ(::symlink("..", box.path("pal/sub/up").c_str()), 0);
    ASSERT_EQ(::symlink(box.dir().c_str(), box.path("pal/sub/root.gpl").c_str()), 0);
    ASSERT_EQ(::symlink("a.gpl", box.path("pal/alias.gpl").c_str()), 0);
    ASSERT_EQ(::symlink("missing", box.path("pal/dangling.gpl").c_str()), 0);
    // With recursion the two links to folders are left out, while the link to a file and the
    // dangling link are listed like files.
    EXPECT_EQ(expandIn(box, "pal", true),
        (Paths {"pal/a.gpl", "pal/alias.gpl", "pal/dangling.gpl", "pal/sub/b.gpl"}));
    // Without recursion a link to a folder is an entry like a folder.
    EXPECT_EQ(expandIn(box, "pal/sub/*", false),
        (Paths {"pal/sub/b.gpl", "pal/sub/root.gpl", "pal/sub/up"}));
}

TEST(InputFilesRoot, RootFolder)
{
    // The root exists; its pattern searches "/", not the working folder.
    Sandbox box;
    box.write("etc", "x");
    // The sandbox's own "etc" is not matched: the absolute pattern finds the system's "/etc".
    EXPECT_EQ(expandIn(box, "/et?", false), Paths {"/etc"});
    // A folder given without recursion adds nothing, and "//" is taken as the same root.
    EXPECT_EQ(expandIn(box, "/", false), Paths {});
    EXPECT_EQ(expandIn(box, "//", false), Paths {});
}

} // namespace
