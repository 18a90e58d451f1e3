/*
 * Specialises the shared sharpen/blur dialog with the "sharpen" kind, a "linear" first method and
 * the sharpenPalette filter; makeKernel forwards to sharpenKernel.
 */
#include "huemill/pal_manip/SharpenDialog.h"

#include "huemill/algorithms/SharpenBlur.h"

SharpenDialog::SharpenDialog(QWidget* parent, QSqlDatabase* settingsDb,
    const Palette<unsigned int>& source, const std::set<int>& selection)
    : SharpenBlurDialog(parent, settingsDb, source, selection, QStringLiteral("sharpen"),
        tr("Sharpen palette"), tr("linear"), sharpenPalette)
{ }

std::vector<double> SharpenDialog::makeKernel(int method, int n)
{
    return sharpenKernel(method, n);
}
