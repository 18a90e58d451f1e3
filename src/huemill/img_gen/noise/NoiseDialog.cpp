#include "huemill/img_gen/noise/NoiseDialog.h"

NoiseDialog::NoiseDialog(
    QWidget* parent, const Palette<unsigned int>& palette, QSqlDatabase* settingsDb)
    : GenImageStandIn(parent, tr("Noise images"), QStringLiteral("noise"), palette, settingsDb)
{ }
