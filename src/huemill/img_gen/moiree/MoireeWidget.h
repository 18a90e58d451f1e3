#pragma once
// The Moiree preview: no c; the left button pans over a view 3 units high,
// the right button does nothing.
#include "huemill/img_gen/JuliaFamilyWidget.h"

class MoireeWidget : public JuliaFamilyWidget {
    Q_OBJECT

public:
    MoireeWidget(QWidget* parent, const Palette<unsigned int>& palette);
};
