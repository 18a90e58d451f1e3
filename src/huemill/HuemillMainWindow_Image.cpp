// Image commands: mode conversions, transforms and the generators.
// The commands are not built yet: their slots exist and do nothing.
#include "huemill/HuemillMainWindow.h"

void HuemillMainWindow::imageModeConvert() { }
void HuemillMainWindow::imageModeGrayscale() { }
void HuemillMainWindow::imageModeContinuousGrayscale() { }
void HuemillMainWindow::imageModeExtendedGrayscale() { }
void HuemillMainWindow::imageModeIndexedLastPalette() { }
void HuemillMainWindow::imageModeContinuousLastPalette() { }
void HuemillMainWindow::imageModeIndexed8bit() { }
void HuemillMainWindow::imageModeIndexed32bitInt() { }
void HuemillMainWindow::imageModeContinuous() { }
void HuemillMainWindow::imageQuantisize() { }
void HuemillMainWindow::imageGenerateMandelbrot() { }
void HuemillMainWindow::imageGenerateJulia() { }
void HuemillMainWindow::imageGenerateApollonian() { }
void HuemillMainWindow::imageGenerateGradient() { }
void HuemillMainWindow::imageGenerateMoiree() { }
void HuemillMainWindow::imageGenerateIFS() { }
void HuemillMainWindow::imageGeneratePlasma() { }
void HuemillMainWindow::imageGenerateNoise() { }
void HuemillMainWindow::imageInterpolateEntries() { }
void HuemillMainWindow::imageMirrorHorizontally() { }
void HuemillMainWindow::imageMirrorVertically() { }
void HuemillMainWindow::imageRotateCW() { }
void HuemillMainWindow::imageRotateCCW() { }
