#pragma once
// The gradient preview: three ramp shaders (radial, linear, rectangle); the
// steps act on the drag speed only.
#include "huemill/img_gen/FieldGenWidget.h"

class GradientWidget : public FieldGenWidget {
    Q_OBJECT

public:
    GradientWidget(QWidget* parent, const Palette<unsigned int>& palette);
};
