#include "huemill/img_gen/julia/JuliaDialog.h"

JuliaDialog::JuliaDialog(
    QWidget* parent, const Palette<unsigned int>& palette, QSqlDatabase* settingsDb)
    : GenImageDialog(parent, tr("Julia fractals"), QStringLiteral("julia"), palette, settingsDb)
{ }
