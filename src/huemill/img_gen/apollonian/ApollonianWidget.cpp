/*
 * Binds the gasket shader to the Julia family preview, with c enabled and a view two units high.
 */
#include "huemill/img_gen/apollonian/ApollonianWidget.h"

ApollonianWidget::ApollonianWidget(QWidget* parent, const Palette<unsigned int>& palette)
    : JuliaFamilyWidget(parent, palette, ":res/shader/apollonian.glsl", {true, 2.0})
{ }
