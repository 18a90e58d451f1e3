/*
 * Defines the Julia dialog as a Julia-family dialog with the "julia" settings description and
 * makeJuliaWidget as its preview factory.
 */
#include "huemill/img_gen/julia/JuliaDialog.h"

#include "huemill/img_gen/julia/JuliaWidget.h"

namespace {

// Called by the base dialog to create its preview.
JuliaFamilyWidget* makeJuliaWidget(QWidget* parent, const Palette<unsigned int>& palette)
{
    return new JuliaWidget(parent, palette);
}

} // namespace

JuliaDialog::JuliaDialog(
    QWidget* parent, const Palette<unsigned int>& palette, QSqlDatabase* settingsDb)
    : JuliaFamilyDialog(parent, tr("Julia fractals"), {QStringLiteral("julia"), 12, true, 0.001},
        &makeJuliaWidget, palette, settingsDb)
{ }
