#include "huemill/pal_manip/PaletteSizeDialog.h"

PaletteSizeDialog::PaletteSizeDialog(QWidget* parent, QSqlDatabase* settingsDb,
    const Palette<unsigned int>& source, const RGBAColor<unsigned int>& defaultColor,
    int maxPaletteSize)
    : PaletteDialogStandIn(
        parent, tr("Resize the palette"), QStringLiteral("set_palette_size"), source),
      settingsDb_(settingsDb), defaultColor_(defaultColor), maxPaletteSize_(maxPaletteSize)
{ }
