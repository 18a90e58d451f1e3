/*
 * Points the Julia-family preview at the Mandelbrot fragment shader with traits {false, 3.0}.
 */
#include "huemill/img_gen/mandelbrot/MandelbrotWidget.h"

MandelbrotWidget::MandelbrotWidget(QWidget* parent, const Palette<unsigned int>& palette)
    : JuliaFamilyWidget(parent, palette, ":res/shader/mandelbrot_fshader.glsl", {false, 3.0})
{ }
