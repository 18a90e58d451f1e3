/*
 * Builds the gradient generator's dialog on FieldGenDialog. It passes the settings kind
 * "Gradient", translated names for Worley, classic and simplex gradients in 2D and 3D, and a
 * factory that creates the GradientWidget preview.
 */
#include "huemill/img_gen/gradient/GradientDialog.h"

#include "huemill/img_gen/gradient/GradientWidget.h"

namespace {

FieldGenWidget* makeGradientWidget(QWidget* parent, const Palette<unsigned int>& palette)
{
    return new GradientWidget(parent, palette);
}

} // namespace

GradientDialog::GradientDialog(
    QWidget* parent, const Palette<unsigned int>& palette, QSqlDatabase* settingsDb)
    : FieldGenDialog(parent, tr("Gradient images"),
        {QStringLiteral("Gradient"),
            {tr("Worley Gradient 2D"), tr("Worley Gradient 3D"), tr("Classic Gradient 2D"),
                tr("Classic Gradient 3D"), tr("Simplex Gradient 2D"), tr("Simplex Gradient 3D")},
            QString(), tr("offset"), tr("steps:")},
        &makeGradientWidget, palette, settingsDb)
{ }
