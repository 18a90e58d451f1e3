// Palette commands: the edit commands, the palette database steps, the
// standard palettes and the reorderings that need no dialog.
// The commands are not built yet: their slots exist and do nothing.
#include "huemill/HuemillMainWindow.h"

void HuemillMainWindow::cut() { }
void HuemillMainWindow::copy() { }
void HuemillMainWindow::paste() { }
void HuemillMainWindow::replace() { }
void HuemillMainWindow::deleteA() { }
void HuemillMainWindow::edit() { }
void HuemillMainWindow::paletteBrowseDB() { }
void HuemillMainWindow::paletteRandomDB() { }
void HuemillMainWindow::palettePrevDB() { }
void HuemillMainWindow::paletteNextDB() { }
void HuemillMainWindow::paletteInterpolateSelected() { }
void HuemillMainWindow::paletteSetDefaultColor() { }
void HuemillMainWindow::paletteSetDefaultSize() { }
void HuemillMainWindow::paletteGenerateGrayScale() { }
void HuemillMainWindow::paletteGenerateExtendedGrayScale() { }
void HuemillMainWindow::paletteGenerateHueRot256() { }
void HuemillMainWindow::paletteGenerateHueRot1024() { }
void HuemillMainWindow::paletteAppendMirrored() { }
void HuemillMainWindow::paletteOrderInvert() { }
