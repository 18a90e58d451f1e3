#pragma once
// The Apollonian generator: an Apollonian gasket by repeated circle
// inversion, settings kind "apollonian", eleven built-in entries (none with
// a preset text). Its controls and navigation are those of the Julia family.

#include "huemill/img_gen/JuliaFamilyDialog.h"

class QSqlDatabase;

class ApollonianDialog : public JuliaFamilyDialog {
    Q_OBJECT

public:
    ApollonianDialog(
        QWidget* parent, const Palette<unsigned int>& palette, QSqlDatabase* settingsDb);
};
