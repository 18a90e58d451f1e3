#include "huemill/img_gen/ifs/IFSDialog.h"

IFSDialog::IFSDialog(
    QWidget* parent, const Palette<unsigned int>& palette, QSqlDatabase* settingsDb)
    : GenImageDialog(parent, tr("Julia fractals"), QStringLiteral("ifs"), palette, settingsDb)
{ }
