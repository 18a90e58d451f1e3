#pragma once
// The plasma generator: the Julia generator's controls and keys under the
// settings kind "plasma", with eleven built-in entries that have no preset
// texts.

#include "huemill/img_gen/JuliaFamilyDialog.h"

class QSqlDatabase;

class PlasmaDialog : public JuliaFamilyDialog {
    Q_OBJECT

public:
    PlasmaDialog(QWidget* parent, const Palette<unsigned int>& palette, QSqlDatabase* settingsDb);
};
