#include "huemill/pal_gen/PersianRasterDialog.h"

PersianRasterDialog::PersianRasterDialog(QWidget* parent, QSqlDatabase* settingsDb,
    const Palette<unsigned int>& source, int maxPaletteSize)
    : PaletteDialogStandIn(parent, tr("Persian raster"), QStringLiteral("persian_raster"), source),
      settingsDb_(settingsDb), maxPaletteSize_(maxPaletteSize)
{ }
