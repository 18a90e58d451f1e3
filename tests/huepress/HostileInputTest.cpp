// Folders that cannot be searched are reported, counted as failures and
// skipped; deep trees do not run out of file descriptors; a FIFO at an output
// does not block the run, nor one among the inputs.

#include "Sandbox.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

namespace {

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
    // Each line names a folder of the chain (std::regex would recurse per
    // character of these long lines).
    std::istringstream messages(r.err.substr(0, r.err.size() - QUIT.size()));
    const std::string head = "Error: Folder 'deep", tail = "' could not be read.";
    int lines = 0;
    for (std::string line; std::getline(messages, line); ++lines) {
        ASSERT_GT(line.size(), head.size() + tail.size()) << line;
        EXPECT_EQ(line.substr(0, head.size()), head);
        EXPECT_EQ(line.substr(line.size() - tail.size()), tail);
        const std::string chain = line.substr(head.size(), line.size() - head.size() - tail.size());
        std::string expected;
        while (expected.size() < chain.size())
            expected += "/a";
        EXPECT_EQ(chain, expected);
    }
    EXPECT_GE(lines, 1);
}

// The descriptors a run may open beside its standard streams: one folder, an
// input and an output at a time, and room for what the sanitizers' runtime
// opens (UBSan's check of a pointer's type opens a pipe, and reports a bad
// type when it cannot). The tree below is far deeper: one descriptor held
// per level would run out halfway down.
const int SPARE_DESCRIPTORS = 8;
const int TREE_LEVELS = 24;

TEST(HuepressHostileInput, DeepTreesNeedNoDescriptorPerLevel)
{
    Sandbox box;
    std::string folder = "t";
    for (int k = 0; k < TREE_LEVELS; ++k) {
        box.write(folder + "/p.gpl", GPL);
        folder += "/a";
    }
    const RunResult r
        = box.runWithDescriptorLimit({"-r", "-v", "-i", "t", "-t", "hex"}, SPARE_DESCRIPTORS);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(countLines(r.out, "Converted '"), TREE_LEVELS);
}

TEST(HuepressHostileInput, UnreadableFolderIsReportedAndCountedAsFailed)
{
    Sandbox box;
    box.write("pal/a.gpl", GPL);
    box.write("pal/locked/b.gpl", GPL);
    box.write("pal/z/c.gpl", GPL);
    // Everything open to "nobody" but the locked folder.
    for (const std::string& p : {box.dir(), box.path("pal"), box.path("pal/z")})
        ASSERT_EQ(::chmod(p.c_str(), 0777), 0) << p;
    ASSERT_EQ(::chmod(box.path("pal/locked").c_str(), 0), 0);
    const RunResult r = box.runUnprivileged({"-r", "-i", "pal", "-t", "hex"});
    ::chmod(box.path("pal/locked").c_str(), 0755);
    EXPECT_EQ(r.err, "Error: Folder 'pal/locked' could not be read.\n" + QUIT);
    EXPECT_EQ(r.code, 4);
    EXPECT_TRUE(box.exists("pal/a.hex"));
    EXPECT_TRUE(box.exists("pal/z/c.hex"));
    EXPECT_FALSE(box.exists("pal/locked/b.hex"));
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

// A FIFO, socket or device in a tree is no palette file, whatever its name: it fails
// as a file that cannot be opened (with the caption of the reader its name
// picks, or the import's own), and the rest of the tree is converted. The
// test never opens the FIFOs; a run that blocked on one would be ended by the
// sandbox's alarm and fail here.
// A bound Unix socket at the path; the descriptor stays open until closed.
int bindSocket(const std::string& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return -1;
    path.copy(address.sun_path, path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

TEST(HuepressHostileInput, FifosAndSocketsInATreeFailAndTheRestIsConverted)
{
    Sandbox box;
    box.write("pal/a.gpl", GPL);
    box.write("pal/sub/m.gpl", GPL);
    box.write("pal/z.gpl", GPL);
    ASSERT_EQ(::mkfifo(box.path("pal/fifo").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(box.path("pal/sub/q.gpl").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("/dev/null", box.path("pal/null.pal").c_str()), 0); // a device
    const int socket = bindSocket(box.path("pal/sub/s.map"));
    ASSERT_GE(socket, 0) << box.path("pal/sub/s.map");
    const RunResult r = box.run({"-r", "-i", "pal", "-t", "hex", "--print-summary"});
    ::close(socket);
    EXPECT_EQ(r.err,
        "Error on palette import:\nCould not open file\n'pal/fifo'.\n"
        "Error on parsing Microsoft palette:\nCould not open file\n'pal/null.pal'.\n"
        "Error on parsing GIMP palette:\nCould not open file\n'pal/sub/q.gpl'.\n"
        "Error on parsing Fractint palette:\nCould not open file\n'pal/sub/s.map'.\n"
            + QUIT);
    EXPECT_EQ(r.out, "\nSummary:\n Processed 7 file(s).\n");
    EXPECT_EQ(r.code, 4);
    for (const char* converted : {"pal/a.hex", "pal/sub/m.hex", "pal/z.hex"})
        EXPECT_EQ(box.read(converted), "010203\n") << converted;
    for (const char* refused : {"pal/fifo.hex", "pal/null.hex", "pal/sub/q.hex", "pal/sub/s.hex"})
        EXPECT_FALSE(box.exists(refused)) << refused;
}

} // namespace
