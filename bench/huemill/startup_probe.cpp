// Start-up probe: runs the program's own start-up sequence and stops at the
// end of the window's first paint, printing the window title, the number of
// palettes in the database and the milliseconds since the process started.
// With --empty it does the same for an empty 500 x 400 QMainWindow, the floor
// that any Qt program pays.
//
//   QT_QPA_PLATFORM=offscreen build/release/bin/huemill_startup_probe
//   QT_QPA_PLATFORM=offscreen build/release/bin/huemill_startup_probe --empty

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <unistd.h>

#include "huemill/HuemillApp.h"
#include "huemill/HuemillMainWindow.h"
#include "huemill/core/PaletteDB.h"

namespace {

// Milliseconds since the kernel started this process (the start time in
// /proc/self/stat counts clock ticks since boot).
double msSinceProcessStart()
{
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1.0;
    // Fields after the command name start with field 3; the start time is 22.
    const char* p = text.c_str() + close + 2;
    for (int field = 3; field < 22 && *p; ++field) {
        p = std::strchr(p, ' ');
        if (!p)
            return -1.0;
        ++p;
    }
    const double ticks = std::strtod(p, nullptr);
    timespec now {};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
    return nowMs - ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// Waits for the first paint of a window; once it is done, prints and quits.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget* window, std::string title, int palettes)
        : title_(std::move(title)), palettes_(palettes)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            watched->removeEventFilter(this);
            // Runs after the paint event (and the flush of the backing store
            // that follows it) has been handled.
            QTimer::singleShot(0, [this] {
                std::printf("title=%s\npalettes=%d\nms=%.1f\n", title_.c_str(), palettes_,
                    msSinceProcessStart());
                std::fflush(stdout);
                QApplication::quit();
            });
        }
        return false;
    }

private:
    std::string title_;
    int palettes_;
    bool seen_ = false;
};

int emptyWindow()
{
    static int argc = 0;
    static char* argv[] = {nullptr};
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(500, 400);
    FirstPaint probe(&window, "", 0);
    window.show();
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--empty") == 0)
        return emptyWindow();
    std::unique_ptr<FirstPaint> probe;
    return HuemillApp::run([&probe](HuemillMainWindow& window, const PaletteDB& db) {
        probe
            = std::make_unique<FirstPaint>(&window, window.windowTitle().toStdString(), db.size());
    });
}
