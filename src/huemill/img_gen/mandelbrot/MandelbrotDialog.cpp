/*
 * Defines the Mandelbrot dialog on the Julia-family dialog; the subclass supplies only the title,
 * the settings description and the preview factory.
 */
#include "huemill/img_gen/mandelbrot/MandelbrotDialog.h"

#include "huemill/img_gen/mandelbrot/MandelbrotWidget.h"

namespace {

// Creates the MandelbrotWidget that the base dialog shows as its preview.
JuliaFamilyWidget* makeMandelbrotWidget(QWidget* parent, const Palette<unsigned int>& palette)
{
    return new MandelbrotWidget(parent, palette);
}

} // namespace

MandelbrotDialog::MandelbrotDialog(
    QWidget* parent, const Palette<unsigned int>& palette, QSqlDatabase* settingsDb)
    : JuliaFamilyDialog(parent, tr("Mandelbrot fractals"),
        {QStringLiteral("mandelbrot"), 7, false, 0.0001}, &makeMandelbrotWidget, palette,
        settingsDb)
{ }
