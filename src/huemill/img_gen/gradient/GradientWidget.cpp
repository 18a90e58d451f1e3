/*
 * Hands the field-generator preview the three gradient shader names and a false flag.
 */
#include "huemill/img_gen/gradient/GradientWidget.h"

GradientWidget::GradientWidget(QWidget* parent, const Palette<unsigned int>& palette)
    : FieldGenWidget(
        parent, palette, {{"gradient_radial", "gradient_linear", "gradient_rectangle"}, false})
{ }
