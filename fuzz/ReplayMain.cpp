// Runs a fuzz target over the files of the folders (or files) given, without
// libFuzzer: the normal build replays each committed corpus this way, so the
// inputs that once showed a fault keep being read as they are now.
//
// A hang is a failure too. Each input gets HM_REPLAY_CPU_SECONDS of processor
// time (user and system, as ITIMER_PROF counts them): a loop that never ends
// uses it up however busy the machine is, while an input that merely waits for
// a core does not. HM_REPLAY_WALL_SECONDS on the clock catch an input that
// waits for something that never comes; they allow for a machine several
// times over-committed. fuzz/CMakeLists.txt sets both, and the test's own
// TIMEOUT above them.

#include "FuzzSupport.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/time.h>
#include <unistd.h>

#ifndef HM_REPLAY_CPU_SECONDS
#define HM_REPLAY_CPU_SECONDS 60
#endif
#ifndef HM_REPLAY_WALL_SECONDS
#define HM_REPLAY_WALL_SECONDS 300
#endif

namespace {

// What the signal handler writes: set before each input, read only there.
std::string cpuMessage;
std::string wallMessage;
const char* volatile pendingCpuMessage = nullptr;
volatile std::size_t pendingCpuLength = 0;
const char* volatile pendingWallMessage = nullptr;
volatile std::size_t pendingWallLength = 0;

extern "C" void onLimit(int signal)
{
    const bool cpu = signal == SIGPROF;
    const char* text = cpu ? pendingCpuMessage : pendingWallMessage;
    const std::size_t length = cpu ? pendingCpuLength : pendingWallLength;
    if (text)
        (void)!::write(STDERR_FILENO, text, length);
    // Ends killed by the signal, so that the exit status tells why.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void arm(const std::string& file)
{
    cpuMessage = "replay: " + file + " used more than " + std::to_string(HM_REPLAY_CPU_SECONDS)
        + " s of processor time: a hang\n";
    wallMessage = "replay: " + file + " took more than " + std::to_string(HM_REPLAY_WALL_SECONDS)
        + " s on the clock: a hang\n";
    pendingCpuMessage = cpuMessage.c_str();
    pendingCpuLength = cpuMessage.size();
    pendingWallMessage = wallMessage.c_str();
    pendingWallLength = wallMessage.size();
    itimerval limit {};
    limit.it_value.tv_sec = HM_REPLAY_CPU_SECONDS;
    ::setitimer(ITIMER_PROF, &limit, nullptr);
    ::alarm(HM_REPLAY_WALL_SECONDS);
}

void disarm()
{
    const itimerval off {};
    ::setitimer(ITIMER_PROF, &off, nullptr);
    ::alarm(0);
    pendingCpuMessage = nullptr;
    pendingWallMessage = nullptr;
}

double processorSeconds()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (fs::is_directory(argv[i])) {
            for (const auto& entry : fs::directory_iterator(argv[i]))
                if (entry.is_regular_file())
                    files.push_back(entry.path().string());
        } else {
            files.push_back(argv[i]);
        }
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "replay: no inputs given\n");
        return 2;
    }
    std::signal(SIGPROF, onLimit);
    std::signal(SIGALRM, onLimit);
    for (const std::string& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes(
            (std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::fprintf(stdout, "replay: %s (%zu bytes)\n", file.c_str(), bytes.size());
        std::fflush(stdout);
        const double cpuBefore = processorSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        arm(file);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        disarm();
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallBefore;
        std::fprintf(stdout, "  %.2f s processor, %.2f s wall\n", processorSeconds() - cpuBefore,
            wall.count());
    }
    std::fprintf(stdout, "replay: %zu inputs\n", files.size());
    return 0;
}
