#include "huemill/pal_gen/PatternDialog.h"

PatternDialog::PatternDialog(QWidget* parent, QSqlDatabase* settingsDb,
    const Palette<unsigned int>& source, const RGBAColor<unsigned int>& fillColor, bool fixedSize,
    int maxPaletteSize)
    : PaletteDialogStandIn(parent, tr("Pattern-based palette generation"),
        QStringLiteral("pattern_generation"), source),
      settingsDb_(settingsDb), fillColor_(fillColor), fixedSize_(fixedSize),
      maxPaletteSize_(maxPaletteSize)
{ }
