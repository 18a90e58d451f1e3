/*
 * Builds the plasma preview from plasma_fshader.glsl with traits {true, 2.0}.
 */
#include "huemill/img_gen/plasma/PlasmaWidget.h"

PlasmaWidget::PlasmaWidget(QWidget* parent, const Palette<unsigned int>& palette)
    : JuliaFamilyWidget(parent, palette, ":res/shader/plasma_fshader.glsl", {true, 2.0})
{ }
