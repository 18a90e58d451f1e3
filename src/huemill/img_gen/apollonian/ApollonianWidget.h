#pragma once
// The Apollonian preview: the gasket shader over the Julia family's
// navigation (the right button picks c, which the shader ignores). The
// preview shows the shader's own colours whatever the palette, so its
// images always take the value pass.
#include "huemill/img_gen/JuliaFamilyWidget.h"

class ApollonianWidget : public JuliaFamilyWidget {
    Q_OBJECT

public:
    ApollonianWidget(QWidget* parent, const Palette<unsigned int>& palette);

    bool previewUsesPalette() const override { return false; }
};
