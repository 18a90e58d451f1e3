/*
 * Builds the program's objects in a fixed order: plugin folders, resources, the loaded palette
 * database, the application and the window. It runs the event loop and then deletes them in
 * reverse dependency order.
 */
#include "huemill/img_gen/GenImageWidget.h"

#include "huemill/HuemillApp.h"

#include <QApplication>

#include <memory>

#include "huemill/HuemillMainWindow.h"
#include "huemill/core/PaletteDB.h"
#include "huemill/core/Startup.h"

namespace HuemillApp {

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

int run(const std::function<void(HuemillMainWindow&, const PaletteDB&)>& shown)
{
    Startup::addPluginFolders();
    Startup::registerResources();
    auto* database = new PaletteDB;
    database->load();
    // The command line is not handed to Qt.
    static int argc = 0;
    // Static, because QApplication keeps references to argc and argv, which must outlive it.
    static char* argv[] = {nullptr};
    GenImageWidget::setDefaultSurfaceFormat();
    auto* app = new QApplication(argc, argv);
    Startup::setApplicationNames();
    auto* window = new HuemillMainWindow(database);
    window->show();
    if (shown)
        shown(*window, *database);
    const int code = QApplication::exec();
    // The window goes first, since it holds the lent database pointer, and all widgets must die
    // before the application object.
    delete window;
    delete database;
    delete app;
    return code;
}

} // namespace HuemillApp
