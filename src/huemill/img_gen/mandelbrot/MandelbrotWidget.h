#pragma once
// The Mandelbrot preview: no c; the left button pans over a view 3 units high.
#include "huemill/img_gen/JuliaFamilyWidget.h"

class MandelbrotWidget : public JuliaFamilyWidget {
    Q_OBJECT

public:
    MandelbrotWidget(QWidget* parent, const Palette<unsigned int>& palette);
};
