#include "huemill/pal_gen/ColorInterpolationDialog.h"

ColorInterpolationDialog::ColorInterpolationDialog(
    QWidget* parent, QSqlDatabase* settingsDb, int maxPaletteSize)
    : PaletteDialogStandIn(parent, tr("Generate palette by interpolation"),
        QStringLiteral("interpolation"), Palette<unsigned int>()),
      settingsDb_(settingsDb), maxPaletteSize_(maxPaletteSize)
{ }

void ColorInterpolationDialog::setTicks(const std::vector<std::pair<int, int>>& ticks)
{
    ticks_ = ticks;
    settingsChanged();
}
