#pragma once
// The IFS generator: the Julia set under the settings kind "ifs" and the
// Julia generator's title, with eleven built-in entries that have no preset
// texts.

#include "huemill/img_gen/JuliaFamilyDialog.h"

class QSqlDatabase;

class IFSDialog : public JuliaFamilyDialog {
    Q_OBJECT

public:
    IFSDialog(QWidget* parent, const Palette<unsigned int>& palette, QSqlDatabase* settingsDb);
};
