/*
 * Defines the IFS dialog as a Julia-family dialog whose preview comes from makeIFSWidget.
 */
#include "huemill/img_gen/ifs/IFSDialog.h"

#include "huemill/img_gen/ifs/IFSWidget.h"

namespace {

// Factory the base dialog calls for its preview; it only constructs an IFSWidget with the given
// parent and palette.
JuliaFamilyWidget* makeIFSWidget(QWidget* parent, const Palette<unsigned int>& palette)
{
    return new IFSWidget(parent, palette);
}

} // namespace

IFSDialog::IFSDialog(
    QWidget* parent, const Palette<unsigned int>& palette, QSqlDatabase* settingsDb)
    : JuliaFamilyDialog(parent, tr("Julia fractals"), {QStringLiteral("ifs"), 11, true, 0.001},
        &makeIFSWidget, palette, settingsDb)
{ }
