#pragma once
// The IFS preview: the Julia set's picture under its own name.
#include "huemill/img_gen/JuliaFamilyWidget.h"

class IFSWidget : public JuliaFamilyWidget {
    Q_OBJECT

public:
    IFSWidget(QWidget* parent, const Palette<unsigned int>& palette);
};
