#pragma once
// The gradient generator: radial ramps about a point, settings kind
// "Gradient", seven built-in entries (none with a preset text).

#include "huemill/img_gen/FieldGenDialog.h"

class QSqlDatabase;

class GradientDialog : public FieldGenDialog {
    Q_OBJECT

public:
    GradientDialog(QWidget* parent, const Palette<unsigned int>& palette, QSqlDatabase* settingsDb);
};
