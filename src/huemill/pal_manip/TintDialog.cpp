#include "huemill/pal_manip/TintDialog.h"

TintDialog::TintDialog(QWidget* parent, QSqlDatabase* settingsDb,
    const Palette<unsigned int>& source, const std::set<int>& selection)
    : PaletteDialogStandIn(parent, tr("Tint"), QStringLiteral("tint"), source),
      settingsDb_(settingsDb), selection_(selection)
{ }
