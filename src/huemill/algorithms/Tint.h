#pragma once
// Blending palette entries toward a tint colour: one colour and opacity for
// every entry, or a gradient of tints over an index range.
//
// Colours are 16-bit; a colour chosen in 8 bits enters as each channel << 8
// with alpha 65535, so white tints with 65280, not 65535.

#include <set>

#include "utils/palette/Palette.h"

/// A new palette without hints, one entry per source entry: each changed entry
/// becomes RGBAColor::interpolate(entry, colour, opacity / 100), all four
/// channels. opacity: percent (the dialog's range 0..100). selection: the
/// indices to change; an empty set changes every entry, and the others are
/// copied unchanged.
Palette<unsigned int> tint(const Palette<unsigned int>& source,
    const RGBAColor<unsigned int>& color, int opacity, const std::set<int>& selection);

struct GradientTintParams {
    RGBAColor<unsigned int> beginColor {0, 0, 0, 65535};
    RGBAColor<unsigned int> endColor {0, 0, 0, 65535};
    /// Percent (the dialog's range 0..100).
    int beginOpacity = 0;
    int endOpacity = 0;
    /// The ColorModel (0..11) the tint colour is interpolated in; any other
    /// number works as RGB.
    int model = 0;
    /// The range of entries to tint, both ends included. The dialog keeps
    /// 0 <= beginIndex < endIndex <= palette size (the end may lie one past
    /// the last entry, which then stops short of the end colour).
    int beginIndex = 0;
    int endIndex = 0;
};

/// Position of entry i in the gradient: (i - beginIndex) / (endIndex -
/// beginIndex); 0 when the range is a single index.
double gradientTintPosition(const GradientTintParams& params, int i);

/// The tint colours of the gradient, one per entry of a palette of `count`
/// entries: entry i is the begin and end colours' components (in the model)
/// mixed at gradientTintPosition(i), converted back, opaque. Entries before
/// the range get the begin colour, entries after it the end colour.
Palette<unsigned int> gradientTintColors(const GradientTintParams& params, int count);

/// Tints every changed entry i within the range toward tints.colors[i] with
/// the opacity (endOpacity - beginOpacity) * x + beginOpacity (percent) at
/// x = gradientTintPosition(i). Entries outside the range, outside the
/// selection (when it is not empty) or beyond the tint list are copied
/// unchanged. A new palette without hints, one entry per source entry.
Palette<unsigned int> gradientTint(const Palette<unsigned int>& source,
    const GradientTintParams& params, const Palette<unsigned int>& tints,
    const std::set<int>& selection);

/// The same with the tints of gradientTintColors.
Palette<unsigned int> gradientTint(const Palette<unsigned int>& source,
    const GradientTintParams& params, const std::set<int>& selection);
