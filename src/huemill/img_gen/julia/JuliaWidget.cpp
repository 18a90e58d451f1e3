/*
 * Builds the Julia preview from the Julia set shader resource and traits held by JuliaSetPreview.
 */
#include "huemill/img_gen/julia/JuliaWidget.h"

#include "huemill/img_gen/JuliaSetPreview.h"

JuliaWidget::JuliaWidget(QWidget* parent, const Palette<unsigned int>& palette)
    : JuliaFamilyWidget(
        parent, palette, JuliaSetPreview::FRAGMENT_RESOURCE, JuliaSetPreview::TRAITS)
{ }
