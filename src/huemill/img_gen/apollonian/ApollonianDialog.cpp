/*
 * Builds the Apollonian generator's dialog on the Julia family dialog and passes it a factory that
 * creates the ApollonianWidget preview.
 */
#include "huemill/img_gen/apollonian/ApollonianDialog.h"

#include "huemill/img_gen/apollonian/ApollonianWidget.h"

namespace {

// Returns the preview as its Julia family base type, which the dialog works with.
JuliaFamilyWidget* makeApollonianWidget(QWidget* parent, const Palette<unsigned int>& palette)
{
    return new ApollonianWidget(parent, palette);
}

} // namespace

ApollonianDialog::ApollonianDialog(
    QWidget* parent, const Palette<unsigned int>& palette, QSqlDatabase* settingsDb)
    : JuliaFamilyDialog(parent, tr("Apollonian fractals"),
        {QStringLiteral("apollonian"), 11, true, 0.001}, &makeApollonianWidget, palette, settingsDb)
{ }
