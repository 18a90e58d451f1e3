#include "huemill/img_gen/apollonian/ApollonianDialog.h"

ApollonianDialog::ApollonianDialog(
    QWidget* parent, const Palette<unsigned int>& palette, QSqlDatabase* settingsDb)
    : GenImageStandIn(
        parent, tr("Apollonian fractals"), QStringLiteral("apollonian"), palette, settingsDb)
{ }
