#pragma once
// The Julia generator: a Julia set of z -> z^2 + c, settings kind "julia",
// twelve built-in presets.

#include "huemill/img_gen/JuliaFamilyDialog.h"

class QSqlDatabase;

class JuliaDialog : public JuliaFamilyDialog {
    Q_OBJECT

public:
    JuliaDialog(QWidget* parent, const Palette<unsigned int>& palette, QSqlDatabase* settingsDb);
};
