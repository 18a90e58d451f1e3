/*
 * Pure view arithmetic for the Julia family previews: each function edits a JuliaView in place and
 * holds the values it touches to the header's ranges. Callers can therefore pass raw mouse, wheel
 * and key input straight in. WheelAccumulator keeps the only state: the part of a wheel notch not
 * yet turned into zoom.
 */
#include "huemill/img_gen/JuliaNavigation.h"

#include <Qt>

#include <cmath>

namespace JuliaNavigation {

double clampValue(double value, double low, double high)
{
    // NaN fails every comparison, so without the explicit test it would slip past both checks and
    // be returned unchanged.
    if (std::isnan(value) || value <= low)
        return low;
    if (value >= high)
        return high;
    return value;
}

void clampView(JuliaView& view)
{
    view.xoff = clampValue(view.xoff, OFFSET_MIN, OFFSET_MAX);
    view.yoff = clampValue(view.yoff, OFFSET_MIN, OFFSET_MAX);
    view.zoom = clampValue(view.zoom, ZOOM_MIN, ZOOM_MAX);
}

void pan(JuliaView& view, QPoint from, QPoint to, int w, int h, double verticalUnits)
{
    if (w <= 0 || h <= 0)
        return;
    view.xoff += static_cast<double>(to.x() - from.x()) / w * 3.0 / view.zoom;
    // Screen y grows downward while yoff grows upward, hence the minus; a drag across the full
    // width at zoom 1 moves xoff by 3, and at zoom 2 by 1.5.
    view.yoff -= static_cast<double>(to.y() - from.y()) / h * verticalUnits / view.zoom;
    view.xoff = clampValue(view.xoff, OFFSET_MIN, OFFSET_MAX);
    view.yoff = clampValue(view.yoff, OFFSET_MIN, OFFSET_MAX);
}

void cFromPosition(JuliaView& view, QPoint pos, int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    // Half-way across the width gives cr 0, and half-way down gives ci 1.
    view.cr = clampValue(static_cast<double>(w - pos.x()) / w * 4.0 - 2.0, CR_MIN, CR_MAX);
    view.ci = clampValue(static_cast<double>(h - pos.y()) / h * 2.0, CI_MIN, CI_MAX);
}

void zoomByNotches(JuliaView& view, int notches)
{
    if (notches == 0)
        return;
    const double factor = std::abs(notches) * 1.2;
    if (notches < 0)
        view.zoom /= factor;
    else
        view.zoom *= factor;
    view.zoom = clampValue(view.zoom, ZOOM_MIN, ZOOM_MAX);
}

bool applyKey(JuliaView& view, int key)
{
    bool handled = true;
    switch (key) {
    case Qt::Key_Plus:
        view.zoom *= 1.2;
        break;
    case Qt::Key_Minus:
        view.zoom /= 1.2;
        break;
    case Qt::Key_Left:
        view.xoff -= 0.1;
        break;
    case Qt::Key_Right:
        view.xoff += 0.1;
        break;
    case Qt::Key_Up:
        view.yoff += 0.1;
        break;
    case Qt::Key_Down:
        view.yoff -= 0.1;
        break;
    default:
        handled = false;
        break;
    }
    clampView(view);
    return handled;
}

int WheelAccumulator::add(int delta)
{
    // A reversed turn starts fresh: with -80 left over, a delta of +50 resets the remainder and
    // leaves 50, not -30.
    if ((delta > 0 && remainder_ < 0) || (delta < 0 && remainder_ > 0))
        remainder_ = 0;
    remainder_ += delta;
    // Division truncates toward zero and keeps the sign: -200 gives -1 notch and leaves -80.
    const int notches = remainder_ / NOTCH;
    remainder_ -= notches * NOTCH;
    return notches;
}

} // namespace JuliaNavigation
