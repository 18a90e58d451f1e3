#include "Sandbox.h"

#include "support/Files.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

std::string huepressProgram() { return std::string(HM_BIN_DIR) + "/huepress"; }

Sandbox::Sandbox() : root_("huepress-test-"), dir_(root_.path("work"))
{
    fs::create_directory(dir_);
}

void Sandbox::write(const std::string& relative, const std::string& content) const
{
    hmtest::writeFile(path(relative), content);
}

void Sandbox::mkdir(const std::string& relative) const
{
    fs::create_directories(fs::path(dir_) / relative);
}

std::string Sandbox::read(const std::string& relative) const
{
    return hmtest::readFile(relative.empty() || relative[0] != '/' ? path(relative) : relative);
}

bool Sandbox::exists(const std::string& relative) const
{
    return fs::exists(fs::symlink_status(fs::path(dir_) / relative));
}

std::vector<std::string> Sandbox::files() const
{
    std::vector<std::string> result;
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
        if (!entry.is_directory())
            result.push_back(entry.path().lexically_relative(dir_).string());
    }
    std::sort(result.begin(), result.end());
    return result;
}

// What a run sets in the child before the program starts.
struct Sandbox::Limits {
    unsigned long fileSize = 0; // bytes; 0: no limit, SIGXFSZ's action as inherited
    bool signalIgnored = false;
    int spareDescriptors = -1; // beyond the standard streams; below 0: no limit
    bool unprivileged = false;
};

RunResult Sandbox::run(const std::vector<std::string>& args) const { return start(args, {}); }

RunResult Sandbox::runWithFileSizeLimit(
    const std::vector<std::string>& args, unsigned long bytes, bool signalIgnored) const
{
    Limits limits;
    limits.fileSize = bytes;
    limits.signalIgnored = signalIgnored;
    return start(args, limits);
}

RunResult Sandbox::runWithDescriptorLimit(const std::vector<std::string>& args, int spare) const
{
    Limits limits;
    limits.spareDescriptors = spare;
    return start(args, limits);
}

RunResult Sandbox::runUnprivileged(const std::vector<std::string>& args) const
{
    Limits limits;
    limits.unprivileged = true;
    return start(args, limits);
}

namespace {

const uid_t NOBODY = 65534;

// In the child, between fork and exec (async-signal-safe calls only): closes
// every descriptor above the standard streams, the ones the child opened to
// set those up included, so that the program starts with none of the test's
// and the whole descriptor limit is its own.
bool closeAboveStandardStreams()
{
    if (::close_range(3, ~0u, 0) == 0)
        return true;
    // Kernels before 5.9 have no close_range: every number below the limit.
    rlimit limit {};
    if (errno != ENOSYS || ::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return false;
    for (rlim_t fd = 3; fd < limit.rlim_cur; ++fd)
        ::close(static_cast<int>(fd));
    return true;
}

// Lowers the soft limit of `resource` to `value`; false when the hard limit
// is below it. Async-signal-safe.
bool lowerLimit(int resource, rlim_t value)
{
    rlimit limit {};
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_max < value)
        return false;
    limit.rlim_cur = value;
    return ::setrlimit(resource, &limit) == 0;
}

} // namespace

RunResult Sandbox::start(const std::vector<std::string>& args, const Limits& limits) const
{
    const std::string outFile = root_.path("stdout");
    const std::string errFile = root_.path("stderr");
    std::string program = huepressProgram();
    const bool dropPrivileges = limits.unprivileged && ::geteuid() == 0;
    if (dropPrivileges) {
        const std::string copy = root_.path("huepress-unprivileged");
        fs::copy_file(program, copy, fs::copy_options::skip_existing);
        if (::chmod(copy.c_str(), 0755) != 0 || ::chmod(root_.path().c_str(), 0711) != 0)
            throw std::runtime_error("cannot open the program's copy to nobody: " + copy);
        program = copy;
    }

    std::vector<std::string> argvText;
    argvText.push_back(program);
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argvText)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        // Only async-signal-safe calls from here on. The alarm survives the
        // exec: a program that hangs (say on a pipe) is ended, not waited for.
        ::alarm(60);
        if (::chdir(dir_.c_str()) != 0)
            ::_exit(126);
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0
            || ::dup2(err, 2) < 0 || !closeAboveStandardStreams())
            ::_exit(126);
        if (limits.fileSize > 0) {
            ::signal(SIGXFSZ, limits.signalIgnored ? SIG_IGN : SIG_DFL);
            if (!lowerLimit(RLIMIT_FSIZE, limits.fileSize))
                ::_exit(126);
        }
        if (limits.spareDescriptors >= 0
            && !lowerLimit(RLIMIT_NOFILE, 3 + static_cast<rlim_t>(limits.spareDescriptors)))
            ::_exit(126);
        if (dropPrivileges
            && (::setgroups(0, nullptr) != 0 || ::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0))
            ::_exit(126);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    // Only an interrupted wait is retried: any other failure ends the loop
    // instead of spinning on it (the child's own alarm bounds the wait).
    pid_t waited;
    do
        waited = ::waitpid(child, &status, 0);
    while (waited < 0 && errno == EINTR);
    if (waited < 0)
        status = 0x7f00; // reported as exit code 127
    RunResult result;
    result.out = hmtest::readFile(outFile);
    result.err = hmtest::readFile(errFile);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

std::string gimpPalette(const std::string& name, const std::vector<std::vector<int>>& colors)
{
    std::string text = "GIMP Palette\nName: " + name + "\n#\n";
    for (const auto& c : colors)
        text += std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2])
            + "\tUntitled\n";
    return text;
}
