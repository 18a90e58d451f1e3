#pragma once
// The IFS preview: the Julia preview under its own name.
#include "huemill/img_gen/julia/JuliaWidget.h"

class IFSWidget : public JuliaWidget {
    Q_OBJECT

public:
    IFSWidget(QWidget* parent, const Palette<unsigned int>& palette);
};
