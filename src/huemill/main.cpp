// The huemill program: the palette workbench's window.
#include <cstdio>

#include "huemill/HuemillApp.h"

int main()
{
    if (!HuemillApp::hasDisplay()) {
        std::fprintf(stderr,
            "huemill: no display to show the window on (set DISPLAY or WAYLAND_DISPLAY).\n");
        return 1;
    }
    return HuemillApp::run();
}
