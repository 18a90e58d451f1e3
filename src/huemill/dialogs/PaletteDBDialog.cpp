#include "huemill/dialogs/PaletteDBDialog.h"

PaletteDBDialog::PaletteDBDialog(QWidget* parent, const PaletteDB* db)
    : PaletteDialogStandIn(
        parent, tr("Browse the DB"), QStringLiteral("palette_db"), Palette<unsigned int>()),
      db_(db)
{ }
