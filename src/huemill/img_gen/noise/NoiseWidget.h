#pragma once
// The noise preview: six noise shaders; the steps are the preview's extent in
// noise units.
#include "huemill/img_gen/FieldGenWidget.h"

class NoiseWidget : public FieldGenWidget {
    Q_OBJECT

public:
    NoiseWidget(QWidget* parent, const Palette<unsigned int>& palette);
};
