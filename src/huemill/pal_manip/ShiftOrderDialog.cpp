#include "huemill/pal_manip/ShiftOrderDialog.h"

ShiftOrderDialog::ShiftOrderDialog(
    QWidget* parent, QSqlDatabase* settingsDb, const Palette<unsigned int>& source)
    : PaletteDialogStandIn(parent, tr("Shift order"), QStringLiteral("shift_order"), source),
      settingsDb_(settingsDb)
{ }
