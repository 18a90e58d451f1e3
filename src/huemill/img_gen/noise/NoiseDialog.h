#pragma once
// The noise generator: cellular, classic and simplex noise in two or three
// dimensions, settings kind "noise", seven built-in presets.

#include "huemill/img_gen/FieldGenDialog.h"

class QSqlDatabase;

class NoiseDialog : public FieldGenDialog {
    Q_OBJECT

public:
    NoiseDialog(QWidget* parent, const Palette<unsigned int>& palette, QSqlDatabase* settingsDb);
};
