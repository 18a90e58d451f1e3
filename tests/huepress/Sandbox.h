#pragma once
// Runs the built huepress as a user would: from a fresh temporary folder,
// with its standard output, standard error and exit code captured.

#include <initializer_list>
#include <string>
#include <vector>

#include "support/TempDir.h"

struct RunResult {
    std::string out;
    std::string err;
    int code = -1;
};

class Sandbox {
public:
    Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    // The working folder of the runs (absolute, without "/" at its end).
    const std::string& dir() const { return dir_; }
    std::string path(const std::string& relative) const { return dir_ + "/" + relative; }

    // Writes a file (creating its folders) below the working folder.
    void write(const std::string& relative, const std::string& content) const;
    void mkdir(const std::string& relative) const;
    std::string read(const std::string& relative) const;
    bool exists(const std::string& relative) const;
    // The files below the working folder (links by their own names),
    // relative and sorted.
    std::vector<std::string> files() const;

    // Every run starts the program with its standard streams and no other
    // descriptor: none of the test's own reaches it.
    RunResult run(const std::vector<std::string>& args) const;
    // A run under a file-size limit of `bytes`, as "ulimit -f" sets it: a
    // write past it raises SIGXFSZ, which the program starts with ignored
    // (the write then fails with EFBIG, as on a full disk) or at its default
    // action (ending the program), as `signalIgnored` says.
    RunResult runWithFileSizeLimit(
        const std::vector<std::string>& args, unsigned long bytes, bool signalIgnored) const;
    // A run under a descriptor limit ("ulimit -n") of the three standard
    // streams and `spare` more.
    RunResult runWithDescriptorLimit(const std::vector<std::string>& args, int spare) const;
    // A run as the user "nobody" when the test runs as root (permissions do
    // not bind root), else as the test's user. "nobody" may not reach the
    // build folder: it runs a copy of the program in the sandbox's own
    // folder, which this opens for searching (mode 0711). The working folder
    // and what it holds keep the permissions the test gave them.
    RunResult runUnprivileged(const std::vector<std::string>& args) const;

private:
    struct Limits;
    RunResult start(const std::vector<std::string>& args, const Limits& limits) const;

    hmtest::TempDir root_; // holds the working folder and the captured streams
    std::string dir_;
};

// The last line of standard error of every run that fails.
inline const std::string QUIT = "Quitting (on error).\n";

// The program under test.
std::string huepressProgram();

// A small GIMP palette of the given colours (8-bit r, g, b each).
std::string gimpPalette(const std::string& name, const std::vector<std::vector<int>>& colors);
