#include "huemill/img_gen/plasma/PlasmaDialog.h"

PlasmaDialog::PlasmaDialog(
    QWidget* parent, const Palette<unsigned int>& palette, QSqlDatabase* settingsDb)
    : GenImageDialog(parent, tr("Julia fractals"), QStringLiteral("plasma"), palette, settingsDb)
{ }
