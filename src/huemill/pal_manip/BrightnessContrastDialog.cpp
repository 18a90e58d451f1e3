#include "huemill/pal_manip/BrightnessContrastDialog.h"

BrightnessContrastDialog::BrightnessContrastDialog(QWidget* parent, QSqlDatabase* settingsDb,
    const Palette<unsigned int>& source, const std::set<int>& selection)
    : PaletteDialog(
        parent, tr("Brightness / contrast"), QStringLiteral("brightness_contrast"), source),
      settingsDb_(settingsDb), selection_(selection)
{ }
