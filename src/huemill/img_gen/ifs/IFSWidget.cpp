/*
 * Builds the IFS preview from the same shader resource and traits as JuliaWidget.
 */
#include "huemill/img_gen/ifs/IFSWidget.h"

#include "huemill/img_gen/JuliaSetPreview.h"

IFSWidget::IFSWidget(QWidget* parent, const Palette<unsigned int>& palette)
    : JuliaFamilyWidget(
        parent, palette, JuliaSetPreview::FRAGMENT_RESOURCE, JuliaSetPreview::TRAITS)
{ }
