// How long huemill takes from the start of its process to the end of its
// window's first paint, offscreen, beside an empty 500 x 400 QMainWindow
// program in the same run. Each iteration starts the probe program
// (huemill_startup_probe, which runs the program's own start-up sequence) and
// takes the time it reports; the first-start case gives every start a new
// HOME, so the documents folder, the database and its table are created each
// time. The last case builds and destroys the window in this process.
//
//   build/release/bin/bench_huemill_startup --benchmark_repetitions=10
//   taskset -c 0,1 build/release/bin/bench_huemill_startup --benchmark_repetitions=10

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include "huemill/HuemillMainWindow.h"
#include "huemill/core/PaletteDB.h"
#include "huemill/core/Startup.h"

namespace {

QString probePath() { return QStringLiteral(HM_BIN_DIR "/huemill_startup_probe"); }

QProcessEnvironment environmentFor(const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

QString makeHome(const QString& folder)
{
    QDir().mkpath(folder + QStringLiteral("/runtime"));
    QFile::setPermissions(folder + QStringLiteral("/runtime"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

// Runs the probe once; the milliseconds it reports, or a negative value.
double runProbe(const QStringList& arguments, const QString& home)
{
    QProcess probe;
    probe.setProcessEnvironment(environmentFor(home));
    probe.start(probePath(), arguments);
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
        return -1.0;
    for (const QByteArray& line : probe.readAllStandardOutput().split('\n'))
        if (line.startsWith("ms="))
            return line.mid(3).toDouble();
    return -1.0;
}

void probeBenchmark(benchmark::State& state, const QStringList& arguments, bool firstStart)
{
    QTemporaryDir root;
    const QString keptHome = makeHome(root.filePath(QStringLiteral("home")));
    int run = 0;
    for (auto _ : state) {
        const QString home
            = firstStart ? makeHome(root.filePath(QStringLiteral("first%1").arg(run++))) : keptHome;
        const double ms = runProbe(arguments, home);
        if (ms < 0) {
            state.SkipWithError("the probe did not report");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}

void BM_StartUp_Huemill(benchmark::State& state) { probeBenchmark(state, {}, false); }
BENCHMARK(BM_StartUp_Huemill)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_StartUp_HuemillFirstStart(benchmark::State& state) { probeBenchmark(state, {}, true); }
BENCHMARK(BM_StartUp_HuemillFirstStart)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

void BM_StartUp_EmptyMainWindow(benchmark::State& state)
{
    probeBenchmark(state, {QStringLiteral("--empty")}, false);
}
BENCHMARK(BM_StartUp_EmptyMainWindow)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// The window's constructor and destructor alone, in a running application
// with the database loaded and the settings database already made.
void BM_WindowConstruction(benchmark::State& state)
{
    QTemporaryDir root;
    const QString home = makeHome(root.filePath(QStringLiteral("home")));
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home + QStringLiteral("/runtime")));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Startup::registerResources();
    static int argc = 0;
    static char* argv[] = {nullptr};
    QApplication app(argc, argv);
    Startup::setApplicationNames();
    PaletteDB db;
    db.load();
    delete new HuemillMainWindow(&db); // the first one makes the database
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto* window = new HuemillMainWindow(&db);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.PauseTiming();
        delete window;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WindowConstruction)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
