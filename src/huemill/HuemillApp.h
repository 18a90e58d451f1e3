#pragma once
// The program's start-up and tear-down in one place, so that main and the
// start-up probe run exactly the same sequence.

#include <functional>

class HuemillMainWindow;
class PaletteDB;

namespace HuemillApp {

/// Whether a display is there to show the window on: DISPLAY or
/// WAYLAND_DISPLAY is set, or QT_QPA_PLATFORM names a platform.
bool hasDisplay();

/// Starts the program: plugin folders, resources, the palette database, the
/// application object and its names, the shown main window and the event
/// loop; then deletes the window, the database and the application object in
/// that order and returns the loop's exit code. `shown`, when given, runs
/// once right after the window is shown, before the event loop.
int run(const std::function<void(HuemillMainWindow&, const PaletteDB&)>& shown = {});

} // namespace HuemillApp
