#include "huemill/pal_manip/GradientTintDialog.h"

GradientTintDialog::GradientTintDialog(QWidget* parent, QSqlDatabase* settingsDb,
    const Palette<unsigned int>& source, const std::set<int>& selection)
    : PaletteDialogStandIn(parent, tr("Gradient tint"), QStringLiteral("gradienttint"), source),
      settingsDb_(settingsDb), selection_(selection)
{ }
