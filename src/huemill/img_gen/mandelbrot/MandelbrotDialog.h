#pragma once
// The Mandelbrot generator: settings kind "mandelbrot", seven built-in presets.

#include "huemill/img_gen/JuliaFamilyDialog.h"

class QSqlDatabase;

class MandelbrotDialog : public JuliaFamilyDialog {
    Q_OBJECT

public:
    MandelbrotDialog(
        QWidget* parent, const Palette<unsigned int>& palette, QSqlDatabase* settingsDb);
};
