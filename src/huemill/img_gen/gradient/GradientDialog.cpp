#include "huemill/img_gen/gradient/GradientDialog.h"

GradientDialog::GradientDialog(
    QWidget* parent, const Palette<unsigned int>& palette, QSqlDatabase* settingsDb)
    : GenImageStandIn(
        parent, tr("Gradient images"), QStringLiteral("gradient"), palette, settingsDb)
{ }
