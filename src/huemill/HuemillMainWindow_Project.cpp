// Project files.
// The commands are not built yet: their slots exist and do nothing.
#include "huemill/HuemillMainWindow.h"

void HuemillMainWindow::newProject() { }
void HuemillMainWindow::openProject() { }
void HuemillMainWindow::saveProject() { }
void HuemillMainWindow::saveProjectAs() { }
