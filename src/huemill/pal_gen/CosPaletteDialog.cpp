#include "huemill/pal_gen/CosPaletteDialog.h"

CosPaletteDialog::CosPaletteDialog(QWidget* parent, QSqlDatabase* settingsDb, int maxPaletteSize)
    : PaletteDialog(
        parent, tr("Generate cosinus palette"), QStringLiteral("cosini"), Palette<unsigned int>()),
      settingsDb_(settingsDb), maxPaletteSize_(maxPaletteSize)
{ }
