#include "huemill/pal_manip/BlurDialog.h"

BlurDialog::BlurDialog(QWidget* parent, QSqlDatabase* settingsDb,
    const Palette<unsigned int>& source, const std::set<int>& selection)
    : PaletteDialogStandIn(parent, tr("Blur palette"), QStringLiteral("blur"), source),
      settingsDb_(settingsDb), selection_(selection)
{ }
