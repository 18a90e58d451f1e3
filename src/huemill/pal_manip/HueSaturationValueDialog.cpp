#include "huemill/pal_manip/HueSaturationValueDialog.h"

HueSaturationValueDialog::HueSaturationValueDialog(QWidget* parent, QSqlDatabase* settingsDb,
    const Palette<unsigned int>& source, const std::set<int>& selection)
    : PaletteDialog(
        parent, tr("Hue / saturation / value"), QStringLiteral("hue_saturation_value"), source),
      settingsDb_(settingsDb), selection_(selection)
{ }
