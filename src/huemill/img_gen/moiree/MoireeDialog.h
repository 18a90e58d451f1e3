#pragma once
// The Moiree generator: an angular ramp about a point, coloured through the
// palette, settings kind "Moiree", seven built-in entries (none with a preset
// text). Its controls and navigation are those of the Mandelbrot generator.

#include "huemill/img_gen/JuliaFamilyDialog.h"

class QSqlDatabase;

class MoireeDialog : public JuliaFamilyDialog {
    Q_OBJECT

public:
    MoireeDialog(QWidget* parent, const Palette<unsigned int>& palette, QSqlDatabase* settingsDb);
};
