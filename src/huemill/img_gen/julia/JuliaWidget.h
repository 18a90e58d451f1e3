#pragma once
// The Julia preview: the Julia shader over the Julia family's navigation; the
// right button picks c.
#include "huemill/img_gen/JuliaFamilyWidget.h"

class JuliaWidget : public JuliaFamilyWidget {
    Q_OBJECT

public:
    JuliaWidget(QWidget* parent, const Palette<unsigned int>& palette);
};
