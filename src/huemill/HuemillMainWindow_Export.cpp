// Exports, printing and the help commands.
// The commands are not built yet: their slots exist and do nothing.
#include "huemill/HuemillMainWindow.h"

void HuemillMainWindow::exportPaletteToImage() { }
void HuemillMainWindow::exportPaletteToText() { }
void HuemillMainWindow::printImage() { }
void HuemillMainWindow::printPalette() { }
void HuemillMainWindow::imageExportAnimation() { }
void HuemillMainWindow::help() { }
void HuemillMainWindow::visit() { }
void HuemillMainWindow::openPDFdocs() { }
