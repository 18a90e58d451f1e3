/*
 * Defines the Moiree dialog on the Julia-family dialog, with makeMoireeWidget supplying its
 * preview.
 */
#include "huemill/img_gen/moiree/MoireeDialog.h"

#include "huemill/img_gen/moiree/MoireeWidget.h"

namespace {

// Factory the base dialog uses to create its preview.
JuliaFamilyWidget* makeMoireeWidget(QWidget* parent, const Palette<unsigned int>& palette)
{
    return new MoireeWidget(parent, palette);
}

} // namespace

MoireeDialog::MoireeDialog(
    QWidget* parent, const Palette<unsigned int>& palette, QSqlDatabase* settingsDb)
    : JuliaFamilyDialog(parent, tr("Moiree fractals"), {QStringLiteral("Moiree"), 7, false, 0.0001},
        &makeMoireeWidget, palette, settingsDb)
{ }
