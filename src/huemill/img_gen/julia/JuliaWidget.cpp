#include "huemill/img_gen/julia/JuliaWidget.h"

JuliaWidget::JuliaWidget(QWidget* parent, const Palette<unsigned int>& palette)
    : JuliaFamilyWidget(parent, palette, ":res/shader/julia_fshader.glsl", {true, 2.0})
{ }
