/*
 * Passes SharpenBlurDialog the settings kind, the title, the label of method 0 and blurPalette as
 * the operation; its kernels come from blurKernel.
 */
#include "huemill/pal_manip/BlurDialog.h"

#include "huemill/algorithms/SharpenBlur.h"

BlurDialog::BlurDialog(QWidget* parent, QSqlDatabase* settingsDb,
    const Palette<unsigned int>& source, const std::set<int>& selection)
    : SharpenBlurDialog(parent, settingsDb, source, selection, QStringLiteral("blur"),
        tr("Blur palette"), tr("running mean"), blurPalette)
{ }

std::vector<double> BlurDialog::makeKernel(int method, int n) { return blurKernel(method, n); }
