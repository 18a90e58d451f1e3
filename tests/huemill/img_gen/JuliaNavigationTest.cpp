// Navigation arithmetic of the Julia family's previews.
#include "huemill/img_gen/JuliaNavigation.h"

#include <gtest/gtest.h>

#include <Qt>

#include <cmath>
#include <limits>

using namespace JuliaNavigation;

// The bounds -4 to 4 are the offsets' range and 0.1 to 100000 the zoom's, as the later cases show;
// NaN lands on the lower bound and infinity on the upper.
TEST(JuliaNavigationTest, ClampingHoldsValuesAndNotANumberToTheRange)
{
    EXPECT_EQ(-4, clampValue(-4.5, -4, 4));
    EXPECT_EQ(4, clampValue(4, -4, 4));
    EXPECT_EQ(0.25, clampValue(0.25, -4, 4));
    EXPECT_EQ(0.1, clampValue(std::numeric_limits<double>::quiet_NaN(), 0.1, 100000));
    EXPECT_EQ(100000, clampValue(std::numeric_limits<double>::infinity(), 0.1, 100000));
}

TEST(JuliaNavigationTest, PanFollowsTheMouseAndCComesFromThePosition)
{
    JuliaView view;
    // A 320 x 320 preview; the second whole-width drag would pass 4, the top of the offset range.
    pan(view, QPoint(0, 0), QPoint(320, 0), 320, 320, 2.0);
    EXPECT_DOUBLE_EQ(3, view.xoff); // a whole width at zoom 1
    pan(view, QPoint(0, 0), QPoint(320, 0), 320, 320, 2.0);
    EXPECT_DOUBLE_EQ(4, view.xoff); // clamped
    // Half the height at scale 2 and zoom 1 moves by 1; dragging down lowers yoff.
    pan(view, QPoint(0, 0), QPoint(0, 160), 320, 320, 2.0);
    EXPECT_DOUBLE_EQ(-1, view.yoff);
    JuliaView mandelbrot;
    mandelbrot.zoom = 2;
    // Scale 3 at zoom 2 over half the height: 0.5 * 3 / 2 = 0.75; dragging up raises yoff.
    pan(mandelbrot, QPoint(0, 160), QPoint(0, 0), 320, 320, 3.0);
    EXPECT_DOUBLE_EQ(0.75, mandelbrot.yoff);

    // The real part runs from 2 at the left edge through 0 at the centre to -2 at the right; the
    // imaginary part runs from 2 at the top to 0, and a point below the bottom (400 of 320) still
    // gives 0.
    JuliaView c;
    cFromPosition(c, QPoint(0, 0), 320, 320);
    EXPECT_EQ(2, c.cr);
    EXPECT_EQ(2, c.ci);
    cFromPosition(c, QPoint(160, 160), 320, 320);
    EXPECT_EQ(0, c.cr);
    EXPECT_EQ(1, c.ci);
    cFromPosition(c, QPoint(320, 400), 320, 320);
    EXPECT_EQ(-2, c.cr);
    EXPECT_EQ(0, c.ci);
}

TEST(JuliaNavigationTest, WheelActsPerWholeNotch)
{
    // Deltas add up to 120 per notch; add returns the whole notches completed.
    WheelAccumulator wheel;
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(0, wheel.add(15)) << "event " << i;
    EXPECT_EQ(1, wheel.add(15)); // eight events of 15 make one notch
    EXPECT_EQ(0, wheel.add(60));
    EXPECT_EQ(-1, wheel.add(-120)); // a turn back drops the 60 gathered
    EXPECT_EQ(2, wheel.add(240));
    EXPECT_EQ(0, wheel.add(0));

    JuliaView view;
    zoomByNotches(view, 1);
    EXPECT_DOUBLE_EQ(1.2, view.zoom);
    zoomByNotches(view, -1);
    EXPECT_DOUBLE_EQ(1, view.zoom);
    // The factor for two notches is 2.4, not 1.2 squared (1.44).
    zoomByNotches(view, 2); // two notches in one event: x 2.4
    EXPECT_DOUBLE_EQ(2.4, view.zoom);
    // At either end of 0.1 to 100000, a further notch leaves the zoom where it is.
    view.zoom = 100000;
    zoomByNotches(view, 1);
    EXPECT_EQ(100000, view.zoom);
    view.zoom = 0.1;
    zoomByNotches(view, -1);
    EXPECT_EQ(0.1, view.zoom);
}

// Plus and Minus use the notch's factor 1.2; at zoom 1 the arrows step an offset by 0.1, and Up
// raises yoff.
TEST(JuliaNavigationTest, KeysZoomAndMove)
{
    JuliaView view;
    EXPECT_TRUE(applyKey(view, Qt::Key_Plus));
    EXPECT_DOUBLE_EQ(1.2, view.zoom);
    EXPECT_TRUE(applyKey(view, Qt::Key_Minus));
    EXPECT_DOUBLE_EQ(1, view.zoom);
    EXPECT_TRUE(applyKey(view, Qt::Key_Left));
    EXPECT_DOUBLE_EQ(-0.1, view.xoff);
    EXPECT_TRUE(applyKey(view, Qt::Key_Right));
    EXPECT_TRUE(applyKey(view, Qt::Key_Right));
    EXPECT_DOUBLE_EQ(0.1, view.xoff);
    EXPECT_TRUE(applyKey(view, Qt::Key_Up));
    EXPECT_DOUBLE_EQ(0.1, view.yoff);
    EXPECT_TRUE(applyKey(view, Qt::Key_Down));
    EXPECT_TRUE(applyKey(view, Qt::Key_Down));
    EXPECT_DOUBLE_EQ(-0.1, view.yoff);
    view.xoff = 3.95;
    // An unhandled key returns false; Right from 3.95 stops at 4, the top of the range.
    EXPECT_FALSE(applyKey(view, Qt::Key_A));
    EXPECT_TRUE(applyKey(view, Qt::Key_Right));
    EXPECT_EQ(4, view.xoff);
}
