#include "huemill/pal_manip/SharpenDialog.h"

SharpenDialog::SharpenDialog(QWidget* parent, QSqlDatabase* settingsDb,
    const Palette<unsigned int>& source, const std::set<int>& selection)
    : PaletteDialogStandIn(parent, tr("Sharpen palette"), QStringLiteral("sharpen"), source),
      settingsDb_(settingsDb), selection_(selection)
{ }
