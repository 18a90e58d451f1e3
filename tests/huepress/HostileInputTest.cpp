// Folders that cannot be searched are reported, counted as failures and
// skipped; deep trees do not run out of file descriptors; a FIFO at an output
// does not block the run.

#include "Sandbox.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string QUIT = "Quitting (on error).\n";
const std::string GPL = "GIMP Palette\nName: p\n#\n1 2 3\tUntitled\n";

// A chain of `levels` folders "a" below `root`, each holding p.gpl, made
// through descriptors: the deepest paths are too long to be named whole.
void makeChain(const std::string& root, int levels)
{
    ASSERT_EQ(::mkdir(root.c_str(), 0755), 0);
    int fd = ::open(root.c_str(), O_DIRECTORY | O_RDONLY);
    ASSERT_GE(fd, 0);
    for (int k = 0; k <= levels; ++k) {
        const int file = ::openat(fd, "p.gpl", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(file, 0);
        ASSERT_EQ(::write(file, GPL.data(), GPL.size()), static_cast<ssize_t>(GPL.size()));
        ::close(file);
        if (k == levels)
            break;
        ASSERT_EQ(::mkdirat(fd, "a", 0755), 0);
        const int next = ::openat(fd, "a", O_DIRECTORY | O_RDONLY);
        ASSERT_GE(next, 0);
        ::close(fd);
        fd = next;
    }
    ::close(fd);
}

// Removes such a chain from the top, pulling each next level up, so that no
// path ever grows long (the sandbox's own removal goes by whole paths).
void removeChain(const std::string& root)
{
    const int top = ::open(root.c_str(), O_DIRECTORY | O_RDONLY);
    if (top < 0)
        return;
    for (;;) {
        const int a = ::openat(top, "a", O_DIRECTORY | O_RDONLY);
        if (a < 0)
            break;
        ::renameat(a, "a", top, "next");
        DIR* dir = ::fdopendir(::dup(a));
        std::vector<std::string> names;
        while (dir) {
            const dirent* e = ::readdir(dir);
            if (!e)
                break;
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        }
        if (dir)
            ::closedir(dir);
        for (const std::string& n : names)
            ::unlinkat(a, n.c_str(), 0);
        ::close(a);
        ::unlinkat(top, "a", AT_REMOVEDIR);
        if (::renameat(top, "next", top, "a") != 0)
            break;
    }
    ::close(top);
}

int countLines(const std::string& text, const std::string& start)
{
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        n += line.compare(0, start.size(), start) == 0;
    return n;
}

TEST(HuepressHostileInput, FolderTooDeepToNameIsReportedAndTheRestConverted)
{
    Sandbox box;
    makeChain(box.path("deep"), 3000);
    const RunResult r = box.run({"-r", "-v", "-i", "deep", "-t", "hex"});
    removeChain(box.path("deep"));

    // Every file whose path the system can take is converted; the folders
    // whose entries are out of reach are named, and the run ends with 4.
    const int reachable = (PATH_MAX - 1 - int(std::string("deep/p.gpl").size())) / 2 + 1;
    EXPECT_EQ(countLines(r.out, "Converted '"), reachable);
    EXPECT_EQ(r.code, 4);
    ASSERT_GE(r.err.size(), QUIT.size());
    EXPECT_EQ(r.err.substr(r.err.size() - QUIT.size()), QUIT);
    const std::string messages = r.err.substr(0, r.err.size() - QUIT.size());
    EXPECT_TRUE(std::regex_match(
        messages, std::regex("(Error: Folder 'deep(/a)+' could not be read\\.\n)+")))
        << messages.substr(0, 200);
}

TEST(HuepressHostileInput, DeepTreesNeedNoDescriptorPerLevel)
{
    Sandbox box;
    std::string folder = "t";
    for (int k = 0; k < 8; ++k) {
        box.write(folder + "/p.gpl", GPL);
        folder += "/a";
    }
    // The child inherits the limit: standard streams, the three descriptors
    // the sandbox opens for them, and three to spare. One open folder per
    // level would need eight.
    const int probe = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(probe, 0);
    ::close(probe);
    rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit low = saved;
    low.rlim_cur = static_cast<rlim_t>(probe + 3 + 3);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    const RunResult r = box.run({"-r", "-v", "-i", "t", "-t", "hex"});
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(countLines(r.out, "Converted '"), 8);
}

TEST(HuepressHostileInput, UnreadableFolderIsReportedAndCountedAsFailed)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root; the too-deep folder covers the report";
    Sandbox box;
    box.write("pal/a.gpl", GPL);
    box.write("pal/locked/b.gpl", GPL);
    box.write("pal/z/c.gpl", GPL);
    ASSERT_EQ(::chmod(box.path("pal/locked").c_str(), 0), 0);
    const RunResult r = box.run({"-r", "-i", "pal", "-t", "hex"});
    ::chmod(box.path("pal/locked").c_str(), 0755);
    EXPECT_EQ(r.err, "Error: Folder 'pal/locked' could not be read.\n" + QUIT);
    EXPECT_EQ(r.code, 4);
    EXPECT_TRUE(box.exists("pal/a.hex"));
    EXPECT_TRUE(box.exists("pal/z/c.hex"));
}

TEST(HuepressHostileInput, FifoAtTheOutputIsRefusedWithoutBlocking)
{
    Sandbox box;
    box.write("a.gpl", GPL);
    box.write("b.gpl", GPL);
    ASSERT_EQ(::mkfifo(box.path("a.hex").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(box.path("a.gif").c_str(), 0644), 0);
    for (const std::string format : {"hex", "gif"}) {
        const RunResult r = box.run({"-i", "a.gpl,b.gpl", "-t", format});
        const std::string caption
            = format == "gif" ? "Error on writing GIF image" : "Error on palette export";
        EXPECT_EQ(r.err,
            caption + ":\nThe destination file\n'a." + format + "'\ncould not be built.\n" + QUIT);
        EXPECT_EQ(r.code, 4);
        EXPECT_TRUE(box.exists("b." + format));
    }
}

} // namespace
