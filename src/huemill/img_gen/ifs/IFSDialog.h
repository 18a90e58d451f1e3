#pragma once
// The IFS generator: the Julia generator under the settings kind "ifs", with
// eleven built-in entries that have no preset texts. The one generator that
// builds on another generator's folder.

#include "huemill/img_gen/julia/JuliaDialog.h"

class QSqlDatabase;

class IFSDialog : public JuliaDialog {
    Q_OBJECT

public:
    IFSDialog(QWidget* parent, const Palette<unsigned int>& palette, QSqlDatabase* settingsDb);
};
