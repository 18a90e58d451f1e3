#include "huemill/img_gen/mandelbrot/MandelbrotDialog.h"

MandelbrotDialog::MandelbrotDialog(
    QWidget* parent, const Palette<unsigned int>& palette, QSqlDatabase* settingsDb)
    : GenImageDialog(
        parent, tr("Mandelbrot fractals"), QStringLiteral("mandelbrot"), palette, settingsDb)
{ }
