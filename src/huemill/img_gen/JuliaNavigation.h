#pragma once
// Navigation arithmetic of the Julia family's previews (Julia, Mandelbrot,
// IFS, plasma), as plain functions over the view values; no Qt widgets.

#include <QPoint>

struct JuliaView {
    double xoff = 0;
    double yoff = 0;
    double zoom = 1;
    double cr = 0; // c, real part
    double ci = 0; // c, imaginary part
};

namespace JuliaNavigation {

// Ranges of the values (those of the dialogs' spin boxes).
constexpr double OFFSET_MIN = -4, OFFSET_MAX = 4;
constexpr double ZOOM_MIN = 0.1, ZOOM_MAX = 100000;
constexpr double CR_MIN = -2, CR_MAX = 2;
constexpr double CI_MIN = 0, CI_MAX = 2;
constexpr int NOTCH = 120; // wheel delta of one notch

// At or below `low` (or not a number) gives `low`, at or above `high` gives `high`.
double clampValue(double value, double low, double high);
// Offsets and zoom into their ranges.
void clampView(JuliaView& view);
// The picture follows a drag from `from` to `to` on a w x h preview; the
// height of the view is `verticalUnits` at zoom 1 (2 for Julia, 3 for
// Mandelbrot).
void pan(JuliaView& view, QPoint from, QPoint to, int w, int h, double verticalUnits);
// c from a point of the preview: left edge 2, right edge -2; top 2i, bottom 0.
void cFromPosition(JuliaView& view, QPoint pos, int w, int h);
// Multiplies (notches > 0) or divides the zoom by 1.2 per notch, then clamps.
void zoomByNotches(JuliaView& view, int notches);
// +/- zoom, the arrows move the offsets by 0.1, then everything is clamped;
// false for every other key (the view is clamped all the same).
bool applyKey(JuliaView& view, int key);

// Gathers wheel deltas into whole notches: a turn in the other direction
// drops what was gathered; less than a notch does nothing.
class WheelAccumulator {
public:
    // The whole notches the delta completes (negative backwards), 0 for none.
    int add(int delta);

private:
    int remainder_ = 0;
};

} // namespace JuliaNavigation
