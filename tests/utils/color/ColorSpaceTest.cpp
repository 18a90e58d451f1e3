#include "utils/color/ColorSpace.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace ColorSpace;

TEST(ColorSpace, ReferenceWhite)
{
    EXPECT_EQ(referenceWhite.x, 95.047);
    EXPECT_EQ(referenceWhite.y, 100.0);
    EXPECT_EQ(referenceWhite.z, 108.883);
}

TEST(ColorSpace, ConvertToSameTypeCopiesWithoutRgb)
{
    // A value far outside any gamut would not survive a trip through Rgb.
    const Lab lab(-50, 1e6, std::nan(""));
    Lab copy;
    lab.convertTo(copy);
    EXPECT_EQ(copy.l, -50);
    EXPECT_EQ(copy.a, 1e6);
    EXPECT_TRUE(std::isnan(copy.b));

    const Cmyk cmyk(0.1, 0.2, 0.3, 0.4);
    Cmyk cmykCopy;
    cmyk.convertTo(cmykCopy);
    EXPECT_EQ(cmykCopy.k, 0.4);

    // Through the base: the dynamic type decides.
    const IColorSpace& base = lab;
    Lab again;
    base.convertTo(again);
    EXPECT_EQ(again.a, 1e6);
}

TEST(ColorSpace, ConvertToOtherTypeGoesThroughRgb)
{
    const Rgb rgb(255, 127.5, 0);
    Hsv hsv;
    rgb.convertTo(hsv);
    EXPECT_NEAR(hsv.h, 30, 1e-12);
    EXPECT_EQ(hsv.s, 1);
    EXPECT_EQ(hsv.v, 1);

    Hsl hsl;
    hsv.convertTo(hsl);
    EXPECT_NEAR(hsl.h, 30, 1e-12);
    EXPECT_NEAR(hsl.s, 100, 1e-12);
    EXPECT_NEAR(hsl.l, 50, 1e-12);

    Rgb back;
    hsl.convertTo(back);
    EXPECT_NEAR(back.r, 255, 1e-9);
    EXPECT_NEAR(back.g, 127.5, 1e-9);
    EXPECT_NEAR(back.b, 0, 1e-9);

    // copyInto a value of another type still hands over the colour.
    Cmy cmy;
    hsv.copyInto(cmy);
    EXPECT_NEAR(cmy.c, 0, 1e-12);
    EXPECT_NEAR(cmy.m, 0.5, 1e-12);
    EXPECT_NEAR(cmy.y, 1, 1e-12);
}

// The formulas on their own 0..255 scale: sRGB white is D65 white.
TEST(ColorSpace, FullScaleWhite)
{
    const Xyz xyz = rgbToXyz(Rgb(255, 255, 255));
    EXPECT_NEAR(xyz.x, 95.047, 1e-4);
    EXPECT_NEAR(xyz.y, 100.0, 1e-4);
    EXPECT_NEAR(xyz.z, 108.883, 1e-4);

    Lab lab;
    Rgb(255, 255, 255).convertTo(lab);
    EXPECT_NEAR(lab.l, 100, 1e-4);
    EXPECT_NEAR(lab.a, 0, 1e-3);
    EXPECT_NEAR(lab.b, 0, 1e-3);

    Luv luv;
    Rgb(255, 255, 255).convertTo(luv);
    EXPECT_NEAR(luv.l, 100, 1e-4);
    EXPECT_NEAR(luv.u, 0, 1e-3);
    EXPECT_NEAR(luv.v, 0, 1e-3);

    HunterLab hunter;
    Rgb(255, 255, 255).convertTo(hunter);
    EXPECT_NEAR(hunter.l, 100, 1e-4);

    const Rgb back = xyzToRgb(Xyz(95.047, 100, 108.883));
    EXPECT_NEAR(back.r, 255, 1e-3);
    EXPECT_NEAR(back.g, 255, 1e-3);
    EXPECT_NEAR(back.b, 255, 1e-3);
}

TEST(ColorSpace, HueToChannel)
{
    const double p = 0.2, q = 0.8;
    EXPECT_NEAR(hueToChannel(p, q, 0.1), p + (q - p) * 0.6, 1e-15); // rising
    EXPECT_EQ(hueToChannel(p, q, 0.3), q); // plateau
    EXPECT_NEAR(hueToChannel(p, q, 0.6), p + (q - p) * (2.0 / 3 - 0.6) * 6, 1e-15); // falling
    EXPECT_EQ(hueToChannel(p, q, 0.9), p);
    EXPECT_NEAR(hueToChannel(p, q, -0.9), hueToChannel(p, q, 0.1), 1e-15); // wrapped up
    EXPECT_NEAR(hueToChannel(p, q, 1.3), q, 1e-15); // wrapped down
}

// An Rgb value whose Lab b is exactly 0 with a negative a: on the line where
// Y/100 equals Z/108.883 in the greenish-cyan direction, found by stepping
// through neighbouring doubles.
TEST(ColorSpace, LchHueOfNegativeAIs180)
{
    const double ky = 0.7151522 - 0.119192 / 1.08883;
    const double kz = 0.9503041 / 1.08883 - 0.072175;
    const double start = ky / kz;
    bool found = false;
    for (int step = 0; step < 20000 && !found; ++step) {
        for (double dir : {1.0, -1.0}) {
            double blue = start;
            for (int i = 0; i < step; ++i)
                blue = std::nextafter(blue, dir * 10);
            const Rgb rgb(0, 1, blue);
            Lab lab;
            rgb.convertTo(lab);
            if (lab.b != 0.0)
                continue;
            ASSERT_LT(lab.a, 0.0);
            Lch lch;
            rgb.convertTo(lch);
            EXPECT_EQ(lch.h, 180.0);
            EXPECT_NEAR(lch.c, -lab.a, 1e-15);
            found = true;
            break;
        }
    }
    ASSERT_TRUE(found);
}

} // namespace
