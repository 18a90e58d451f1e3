#include "huemill/pal_manip/SortColorsDialog.h"

SortColorsDialog::SortColorsDialog(
    QWidget* parent, QSqlDatabase* settingsDb, const Palette<unsigned int>& source)
    : PaletteDialogStandIn(parent, tr("Sort colors"), QStringLiteral("sort_colors"), source),
      settingsDb_(settingsDb)
{ }

void SortColorsDialog::recompute(bool force)
{
    // Until the sorting is built the order stays as it is.
    indexMap.resize(source_.colors.size());
    for (size_t i = 0; i < indexMap.size(); ++i)
        indexMap[i] = static_cast<int>(i);
    PaletteDialogStandIn::recompute(force);
}
