#pragma once
// Sharpening and blurring along the palette order: every component of a
// colour model is filtered with its own kernel over the neighbouring entries.
//
// Methods: 0 linear (sharpen) or running mean (blur), 1 normal (Gauss).
// A kernel of half-width n holds 2n + 1 weights for the offsets -n..n.

#include <array>
#include <limits>
#include <set>
#include <vector>

#include "utils/color/ColorModel.h"
#include "utils/palette/Palette.h"

/// Sharpening kernel: side weights -1 (method 0) or -g(k) (method 1), the
/// centre 1 - 2 * (sum of the left weights), so the weights sum to 1.
/// g(k) = exp(-x * x / 2) / sqrt(6.2831853071794), x = (k / n) * 3 / (n + 1).
/// n = 0 gives {1}; a method other than 0 and 1 gives an empty kernel.
std::vector<double> sharpenKernel(int method, int n);

/// Blur kernel: all weights 1 (method 0) or g(k) (method 1, centre g(0)).
/// n = 0 gives {1}; a method other than 0 and 1 gives an empty kernel.
std::vector<double> blurKernel(int method, int n);

/// What a filtered component is held to. A period above 0 makes the
/// component an angle: it is filtered on the circle and wrapped into
/// [0, period) instead of being held to lowest and highest.
struct ComponentBounds {
    double lowest = 0;
    double highest = std::numeric_limits<double>::infinity();
    double period = 0;
};

/// The bounds of component k (0..3) of a model. A component that is negative
/// for some colours (the a and b of Lab and HunterLab, the u and v of Luv) is
/// held to the range the model gives the RGB cube, whose extremes lie on the
/// cube's corners, so it keeps its sign. A component that is never negative
/// keeps the floor 0 and no ceiling (the conversion back holds the channels).
/// An angle (componentPeriod in ColorModel.h) has that period as well.
ComponentBounds componentBounds(int model, int k);

/// The filtered value of component k (0..3) of entry i: the kernel's weighted
/// sum over the entries i - n .. i + n, divided by the sum of the weights
/// used, then held to the bounds (by default: a result below 0 becomes 0,
/// there is no upper bound). wrap: positions outside the palette wrap around
/// it (a window larger than the palette visits entries more than once);
/// otherwise they are skipped. n = 0 (or a kernel not of 2n + 1 weights)
/// returns the component unchanged.
/// An angle (bounds.period > 0) enters the sum as the turn of each value
/// nearest entry i's own, so every difference from it is the shorter arc
/// (a sharpening adds the difference from the blurred mean back along that
/// arc); the result is wrapped into [0, period). Values within half a turn
/// of entry i's give the same sum as on the line.
double filterComponent(const std::vector<ComponentVector>& components, int i, int k, int n,
    bool wrap, const std::vector<double>& kernel, const ComponentBounds& bounds = {});

/// The source filtered in the model (0..11; any other number works as RGB)
/// with one half-width per component (the dialog's range 0..255), each
/// component held to its componentBounds. Changed
/// entries come back opaque and without hints. selection: the indices to
/// change (their windows still reach the unselected neighbours); an empty set
/// changes every entry, and the others are copied unchanged, alpha included.
/// A method other than 0 and 1 gives an empty palette.
Palette<unsigned int> sharpenPalette(const Palette<unsigned int>& source, int model, int method,
    const std::array<int, 4>& sizes, bool wrap, const std::set<int>& selection);
Palette<unsigned int> blurPalette(const Palette<unsigned int>& source, int model, int method,
    const std::array<int, 4>& sizes, bool wrap, const std::set<int>& selection);
