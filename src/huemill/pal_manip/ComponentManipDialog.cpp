#include "huemill/pal_manip/ComponentManipDialog.h"

ComponentManipDialog::ComponentManipDialog(QWidget* parent, QSqlDatabase* settingsDb,
    const Palette<unsigned int>& source, const std::set<int>& selection)
    : PaletteDialogStandIn(
        parent, tr("Component manipulation"), QStringLiteral("component_manipulation"), source),
      settingsDb_(settingsDb), selection_(selection)
{ }
