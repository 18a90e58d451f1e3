/*
 * Builds the Moiree preview from the moiree.glsl resource with traits {false, 3.0}.
 */
#include "huemill/img_gen/moiree/MoireeWidget.h"

MoireeWidget::MoireeWidget(QWidget* parent, const Palette<unsigned int>& palette)
    : JuliaFamilyWidget(parent, palette, ":res/shader/moiree.glsl", {false, 3.0})
{ }
