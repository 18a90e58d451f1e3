// Palette, selection and image files.
// The commands are not built yet: their slots exist and do nothing.
#include "huemill/HuemillMainWindow.h"

void HuemillMainWindow::openImage() { }
void HuemillMainWindow::saveImage() { }
void HuemillMainWindow::saveImageAs() { }
void HuemillMainWindow::closeImage() { }
void HuemillMainWindow::openPalette() { }
void HuemillMainWindow::savePalette() { }
void HuemillMainWindow::savePaletteAs() { }
void HuemillMainWindow::loadSelection() { }
void HuemillMainWindow::saveSelection() { }
