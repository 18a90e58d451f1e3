#include "huemill/img_gen/ifs/IFSWidget.h"

IFSWidget::IFSWidget(QWidget* parent, const Palette<unsigned int>& palette)
    : JuliaWidget(parent, palette)
{ }
