/*
 * Hands the field-generator preview six noise shader names and a true flag.
 */
#include "huemill/img_gen/noise/NoiseWidget.h"

NoiseWidget::NoiseWidget(QWidget* parent, const Palette<unsigned int>& palette)
    : FieldGenWidget(parent, palette,
        {{"cellular2D", "cellular3D", "classicnoise2D", "classicnoise3D", "noise2D", "noise3D"},
            true})
{ }
