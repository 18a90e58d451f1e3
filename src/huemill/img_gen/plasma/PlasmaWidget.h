#pragma once
// The plasma preview: sine waves over the Julia view, with the Julia family's
// navigation and uniforms.
#include "huemill/img_gen/JuliaFamilyWidget.h"

class PlasmaWidget : public JuliaFamilyWidget {
    Q_OBJECT

public:
    PlasmaWidget(QWidget* parent, const Palette<unsigned int>& palette);
};
