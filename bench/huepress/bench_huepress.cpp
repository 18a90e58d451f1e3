// huepress on a tree of palette files, against a plain recursive copy of the
// same tree: the converter should be bound by the disk, not by its parsing.
//
// Each iteration copies the tree with "cp -r" (timed), then converts every
// palette of the copy from GIMP to Fractint map in one huepress run (timed).
// Reported: the conversion time, files per second, and the ratio of the
// conversion time to the copy time. One tree per layout of the entries
// (GIMP's own aligned one, tab-separated, single blanks; see make-tree.sh).

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

const int FILES = 10000;

// The entry layouts make-tree.sh writes, by the benchmark's argument.
const char* const LAYOUTS[] = {"aligned", "tabs", "unaligned"};

// Runs a program with its standard output and error discarded; throws when
// it does not end with 0.
void runProgram(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        throw std::runtime_error("cannot start " + args[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0) { }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(args[0] + " failed");
}

double secondsOf(const std::vector<std::string>& args)
{
    const auto start = std::chrono::steady_clock::now();
    runProgram(args);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ConvertTree(benchmark::State& state)
{
    const std::string layout = LAYOUTS[state.range(0)];
    state.SetLabel(layout);
    const std::string base = HM_BENCH_DIR;
    const std::string tree = base + "/tree-" + layout;
    const std::string work = base + "/work";
    if (!fs::exists(tree + "/g09/f09/p09999.gpl"))
        runProgram(
            {HM_SOURCE_DIR "/bench/huepress/make-tree.sh", tree, std::to_string(FILES), layout});

    double copySeconds = 0;
    double convertSeconds = 0;
    for (auto _ : state) {
        fs::remove_all(work);
        copySeconds += secondsOf({"cp", "-r", tree, work});
        const double convert = secondsOf({HM_BIN_DIR "/huepress", "-r", "-i", work, "-t", "map"});
        convertSeconds += convert;
        state.SetIterationTime(convert);
    }
    fs::remove_all(work);
    const double iterations = static_cast<double>(state.iterations());
    state.counters["files"] = FILES;
    state.counters["files_per_s"] = FILES * iterations / convertSeconds;
    state.counters["cp_r_ms"] = 1000.0 * copySeconds / iterations;
    state.counters["ratio_to_cp_r"] = convertSeconds / copySeconds;
}

BENCHMARK(BM_ConvertTree)
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
