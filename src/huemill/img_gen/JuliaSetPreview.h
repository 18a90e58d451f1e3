#pragma once
// The Julia set of z -> z^2 + c as a preview draws it: its shader and its
// navigation. The Julia and the IFS generators both show this picture.
#include "huemill/img_gen/JuliaFamilyWidget.h"

namespace JuliaSetPreview {

constexpr const char* FRAGMENT_RESOURCE = ":res/shader/julia_fshader.glsl";
// The right button picks c; the view is two units high at zoom 1.
constexpr JuliaFamilyWidget::Traits TRAITS {true, 2.0};

} // namespace JuliaSetPreview
