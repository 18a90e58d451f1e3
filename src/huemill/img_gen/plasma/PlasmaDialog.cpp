/*
 * Defines the plasma dialog on the Julia-family dialog, with the same settings values as the IFS
 * dialog except the kind "plasma".
 */
#include "huemill/img_gen/plasma/PlasmaDialog.h"

#include "huemill/img_gen/plasma/PlasmaWidget.h"

namespace {

// Creates the PlasmaWidget preview for the base dialog.
JuliaFamilyWidget* makePlasmaWidget(QWidget* parent, const Palette<unsigned int>& palette)
{
    return new PlasmaWidget(parent, palette);
}

} // namespace

PlasmaDialog::PlasmaDialog(
    QWidget* parent, const Palette<unsigned int>& palette, QSqlDatabase* settingsDb)
    : JuliaFamilyDialog(parent, tr("Plasma images"), {QStringLiteral("plasma"), 11, true, 0.001},
        &makePlasmaWidget, palette, settingsDb)
{ }
