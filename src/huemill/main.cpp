// The huemill program: the palette workbench's window.
#include <csignal>
#include <cstdio>

#include "huemill/HuemillApp.h"

int main()
{
    // A write past a file-size limit fails (EFBIG) and takes the save's own
    // error path, instead of ending the program with the work unsaved.
    std::signal(SIGXFSZ, SIG_IGN);
    if (!HuemillApp::hasDisplay()) {
        std::fprintf(stderr,
            "huemill: no display to show the window on (set DISPLAY or WAYLAND_DISPLAY).\n");
        return 1;
    }
    return HuemillApp::run();
}
