#include "huemill/img_gen/moiree/MoireeDialog.h"

MoireeDialog::MoireeDialog(
    QWidget* parent, const Palette<unsigned int>& palette, QSqlDatabase* settingsDb)
    : GenImageStandIn(parent, tr("Moiree fractals"), QStringLiteral("moiree"), palette, settingsDb)
{ }
