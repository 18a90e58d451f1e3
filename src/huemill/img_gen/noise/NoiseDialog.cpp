/*
 * Defines the noise dialog on the field-generator dialog, giving it a settings kind, method
 * labels, control captions and makeNoiseWidget.
 */
#include "huemill/img_gen/noise/NoiseDialog.h"

#include "huemill/img_gen/noise/NoiseWidget.h"

namespace {

FieldGenWidget* makeNoiseWidget(QWidget* parent, const Palette<unsigned int>& palette)
{
    return new NoiseWidget(parent, palette);
}

} // namespace

// The six method labels are listed in the same order as the six shader names in NoiseWidget.
NoiseDialog::NoiseDialog(
    QWidget* parent, const Palette<unsigned int>& palette, QSqlDatabase* settingsDb)
    : FieldGenDialog(parent, tr("Noise images"),
        {QStringLiteral("noise"),
            {tr("Worley noise 2D"), tr("Worley noise 3D"), tr("Classic noise 2D"),
                tr("Classic noise 3D"), tr("Simplex noise 2D"), tr("Simplex noise 3D")},
            tr("Method"), tr("Offset"), tr("Steps")},
        &makeNoiseWidget, palette, settingsDb)
{ }
