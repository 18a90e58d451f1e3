/*
 * Tests the value types behind palettes. It checks the gray and hue-rotation palettes the factory
 * methods build, Color16's conversions to 8-bit, double and HSV forms, the HSV shift, colorize and
 * interpolation helpers, the hints derived from a file path, and the template keys. Most
 * expectations are exact 16-bit channel values, and several of them show truncation, not rounding.
 * The last test checks that palette copies, including self-assignment, hold their own colours and
 * hints.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "utils/palette/Palette.h"

namespace {
void expectColor(const Color16& c, unsigned r, unsigned g, unsigned b, unsigned a)
{
    EXPECT_EQ(c.r, r);
    EXPECT_EQ(c.g, g);
    EXPECT_EQ(c.b, b);
    EXPECT_EQ(c.a, a);
}
} // namespace

TEST(PaletteMakers, GrayRamps)
{
    // Each gray entry is its 8-bit level shifted left by 8 with full alpha, so entry 255 is 255 <<
    // 8 = 65280 and not 65535.
    Palette16 gray = Palette16::createGray256();
    ASSERT_EQ(gray.colors.size(), 256u);
    expectColor(gray.colors[0], 0, 0, 0, 65535);
    expectColor(gray.colors[255], 65280, 65280, 65280, 65535);
    EXPECT_TRUE(gray.hints.empty());

    // 766 = 3 * 255 + 1 entries. Each step adds 256 to one channel, in r, g, b order, so index 3k
    // is gray level k. Index 765 is therefore 65280 on every channel, and alpha stays at 65280
    // throughout.
    Palette16 ext = Palette16::createExtendedGray();
    ASSERT_EQ(ext.colors.size(), 766u);
    expectColor(ext.colors[0], 0, 0, 0, 65280);
    expectColor(ext.colors[1], 256, 0, 0, 65280);
    expectColor(ext.colors[2], 256, 256, 0, 65280);
    expectColor(ext.colors[3], 256, 256, 256, 65280);
    expectColor(ext.colors[765], 65280, 65280, 65280, 65280);
}

TEST(PaletteMakers, HueRotations)
{
    Palette16 h256 = Palette16::createHueRot256();
    ASSERT_EQ(h256.colors.size(), 256u);
    expectColor(h256.colors[0], 65535, 0, 0, 65535);
    // Index 1 lies 6/256 of the way into the first sixth of the circle: 65535 * 6 / 256 = 1535.98,
    // which is kept as 1535.
    expectColor(h256.colors[1], 65535, 1535, 0, 65535); // truncated, not rounded
    // 43 * 6 / 256 = 1.0078 is just into the second sixth, so red falls by 65535 * 0.0078 =
    // 511.98, giving 65023 after truncation.
    expectColor(h256.colors[43], 65023, 65535, 0, 65535);
    // The last entry sits in the final sixth with blue falling. 65535 * (1 - 255 * 6 / 256 + 5) =
    // 1535.98 is truncated to 1535.
    expectColor(h256.colors[255], 65535, 0, 1535, 65535);

    Palette16 h1024 = Palette16::createHueRot1024();
    ASSERT_EQ(h1024.colors.size(), 1024u);
    // With 1024 steps, index 1 gives 65535 * 6 / 1024 = 383.98, truncated to 383.
    expectColor(h1024.colors[1], 65535, 383, 0, 65535);

    Palette16 six = Palette16::createHueRotN(6);
    ASSERT_EQ(six.colors.size(), 6u);
    const unsigned F = 65535;
    const unsigned expected[6][3]
        = {{F, 0, 0}, {F, F, 0}, {0, F, 0}, {0, F, F}, {0, 0, F}, {F, 0, F}};
    for (int i = 0; i < 6; ++i)
        expectColor(six.colors[i], expected[i][0], expected[i][1], expected[i][2], F);

    // A zero or negative count gives an empty palette rather than failing.
    EXPECT_TRUE(Palette16::createHueRot(0).colors.empty());
    EXPECT_TRUE(Palette16::createHueRot(-3).colors.empty());
}

TEST(ColorConversions, EightBitChannelsEnterAndLeaveByShift)
{
    RGBAColor<unsigned char> in(255, 128, 0, 255);
    // 8-bit channels enter by a left shift of 8, so 255 becomes 65280 and 128 becomes 32768.
    Color16 c(in.r << 8, in.g << 8, in.b << 8, in.a << 8);
    expectColor(c, 65280, 32768, 0, 65280);
    // toRGBA8 keeps the high byte, which gives back the exact 8-bit input.
    RGBAColor<unsigned char> out = c.toRGBA8();
    EXPECT_EQ(out, in);
    // toRGBAd divides each channel by 65535, so only 65535 maps to exactly 1.0.
    RGBAColor<double> d = Color16(65535, 0, 32767, 65535).toRGBAd();
    EXPECT_DOUBLE_EQ(d.r, 1.0);
    EXPECT_DOUBLE_EQ(d.g, 0.0);
    EXPECT_DOUBLE_EQ(d.b, 32767 / 65535.0);
}

TEST(ColorConversions, RgbToHsv)
{
    struct Case {
        Color16 in;
        double h, s, v;
    };
    const Case cases[] = {
        {Color16(65535, 65535, 65535, 65535), 0, 0, 1}, {Color16(65535, 65535, 0, 65535), 60, 1, 1},
        {Color16(0, 0, 65535, 65535), 240, 1, 1}, {Color16(0, 0, 0, 65535), 0, 0, 0},
        {Color16(65535, 0, 32768, 65535), 360 - 60 * 32768 / 65535.0, 1,
            1}, // negative hue wraps once
    };
    for (const Case& c : cases) {
        // The conversion gives hue in degrees and saturation, value and alpha as fractions. Gray
        // and black inputs get hue 0.
        HSVAColor<double> hsv(c.in);
        EXPECT_NEAR(hsv.h, c.h, 1e-9);
        EXPECT_DOUBLE_EQ(hsv.s, c.s);
        EXPECT_DOUBLE_EQ(hsv.v, c.v);
        EXPECT_DOUBLE_EQ(hsv.a, 1.0);
    }
}

TEST(ColorConversions, HsvShiftAndColorize)
{
    const Color16 red(65535, 0, 0, 1234);
    // A shift is added to the input's hue and taken modulo 360, so 370 turns red (hue 0) into hue
    // 10, and -10 into hue 350.
    EXPECT_NEAR(Color16::shiftHsv(red, 370, 0, 0).toHSVA().h, 10, 0.01);
    EXPECT_NEAR(Color16::shiftHsv(red, -10, 0, 0).toHSVA().h, 350, 0.01);
    // The input alpha of 1234 is dropped.
    EXPECT_EQ(Color16::shiftHsv(red, 0, 0, 0).a, 65535u); // result is opaque
    // colorize sets the hue instead of adding to it, and takes it modulo 360: 120 + 720 gives 120.
    EXPECT_NEAR(Color16::colorizeHsv(red, 120 + 720, 0, 0).toHSVA().h, 120, 0.01);

    // Saturation and value clamp to 0..1; a non-number becomes 0.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A value of 1 + 5 is clamped to 1, so red stays unchanged.
    expectColor(Color16::shiftHsv(red, 0, 0, 5), 65535, 0, 0, 65535);
    // Saturation 1 - 5 is clamped to 0 while the value stays 1, which yields white.
    expectColor(Color16::shiftHsv(red, 0, -5, 0), 65535, 65535, 65535, 65535);
    expectColor(Color16::shiftHsv(red, 0, 0, nan), 0, 0, 0, 65535);

    // Huge and non-finite hue shifts end and give a defined colour.
    const double inf = std::numeric_limits<double>::infinity();
    // The loop only checks that each call returns with channels in range. It states no particular
    // hue.
    for (double shift : {1e300, -1e300, inf, -inf, nan}) {
        Color16 out = Color16::shiftHsv(red, shift, 0, 0);
        EXPECT_LE(out.r, 65535u);
        EXPECT_LE(out.g, 65535u);
        EXPECT_LE(out.b, 65535u);
    }
    Color16 out = Color16::colorizeHsv(red, nan, 0, 0);
    expectColor(out, 65535, 0, 0, 65535); // a non-number hue reads as 0
}

TEST(ColorConversions, HsvToRgbOutsideRangeIsDefined)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Hues below 0, above 360, infinite or NaN must all still produce in-range channels.
    for (double h : {-30.0, 720.5, inf, -inf, std::nan("")}) {
        Color16 c(HSVAColor<double>(h, 1, 1, 1));
        EXPECT_LE(c.r, 65535u);
        EXPECT_LE(c.g, 65535u);
        EXPECT_LE(c.b, 65535u);
    }
    // Channels from non-finite fractions are 0, as every fraction-to-channel step.
    Color16 c(HSVAColor<double>(0, 0, std::nan(""), inf));
    expectColor(c, 0, 0, 0, 0);
}

TEST(ColorConversions, Interpolation)
{
    // interpolate3 blends first to middle for t in -1..0 and middle to last for t in 0..1.
    const Color16 first(0, 0, 0, 0), middle(1000, 2000, 3000, 4000),
        last(65535, 65535, 65535, 65535);
    // t = -0.5 gives the halfway point between first and middle: 1000 / 2 = 500, and so on.
    expectColor(Color16::interpolate3(first, middle, last, -0.5), 500, 1000, 1500, 2000);
    EXPECT_EQ(Color16::interpolate3(first, middle, last, 0.0), middle);
    Color16 mid2 = Color16::interpolate3(first, middle, last, 0.5);
    // 1000 + 0.5 * (65535 - 1000) = 33267.5 is truncated to 33267. The other channels follow in
    // steps of 500.
    expectColor(mid2, 33267, 33767, 34267, 34767);
    // 65535 * 0.25 = 16383.75 is kept as 16383.
    expectColor(Color16::interpolate(first, last, 0.25), 16383, 16383, 16383,
        16383); // truncated, not rounded
}

TEST(PaletteHints, FileInfo)
{
    struct Case {
        const char* path;
        const char* ext;
        const char* stem;
    };
    // The extension hint holds the name after the last separator, and either slash counts. The
    // file hint holds that name up to its first dot, so a leading dot leaves it empty and a
    // trailing separator empties both.
    const Case cases[] = {
        {"C:\\pals\\sunset.old.gpl", "sunset.old.gpl", "sunset"},
        {"/home/u/pals/sunset.old.gpl", "sunset.old.gpl", "sunset"},
        {"noext", "noext", "noext"},
        {"dir/.hidden", ".hidden", ""},
        {"dir/sub/", "", ""},
    };
    for (const Case& c : cases) {
        Palette16 p;
        // setFileInfo overwrites a name already set with the stem but leaves the comment hint
        // absent.
        p.setHint(Palette16::HINT_NAME, "from file");
        p.setFileInfo(c.path);
        EXPECT_EQ(p.getHint(Palette16::HINT_FILE_EXT), c.ext) << c.path;
        EXPECT_EQ(p.getHint(Palette16::HINT_FILE), c.stem) << c.path;
        EXPECT_EQ(p.getHint(Palette16::HINT_NAME), c.stem) << c.path;
        EXPECT_FALSE(p.hasHint(Palette16::HINT_COMMENT));
    }
}

TEST(PaletteHints, CompleteFileInfoKeepsPresentHints)
{
    Palette16 p;
    // completeFileInfo fills only the hints that are missing. A name that is present but empty is
    // kept.
    p.setHint(Palette16::HINT_NAME, "");
    p.completeFileInfo("/x/sunset.gpl");
    EXPECT_TRUE(p.hasHint(Palette16::HINT_NAME));
    EXPECT_EQ(p.getHint(Palette16::HINT_NAME), "");
    EXPECT_EQ(p.getHint(Palette16::HINT_FILE_EXT), "sunset.gpl");
    EXPECT_EQ(p.getHint(Palette16::HINT_FILE), "sunset");
}

TEST(PaletteHints, TemplateKeys)
{
    Palette16 p;
    // Only 'n' (name) and 'f' (file stem) are offered, and each reads as empty while its hint is
    // unset.
    std::map<char, std::string> keys = p.templateKeys();
    EXPECT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys['n'], "");
    EXPECT_EQ(keys['f'], "");
    p.setHint(Palette16::HINT_NAME, "Sky");
    p.setHint(Palette16::HINT_FILE, "sky");
    keys = p.templateKeys();
    EXPECT_EQ(keys['n'], "Sky");
    EXPECT_EQ(keys['f'], "sky");
}

TEST(PaletteValue, CopiesAreIndependent)
{
    Palette16 a = Palette16::createGray256();
    a.setHint(Palette16::HINT_COMMENT, "c");
    // The copy gets its own colour vector and hint storage, so changing b leaves a untouched.
    Palette16 b = a;
    b.colors[0].r = 7;
    b.setHint(Palette16::HINT_COMMENT, "d");
    EXPECT_EQ(a.colors[0].r, 0u);
    EXPECT_EQ(a.getHint(Palette16::HINT_COMMENT), "c");
    Palette16& self = a;
    // Self-assignment must keep the colours and hints rather than clearing them.
    a = self;
    EXPECT_EQ(a.colors.size(), 256u);
    EXPECT_EQ(a.getHint(Palette16::HINT_COMMENT), "c");
    a.addColor(1, 2, 3, 4);
    expectColor(a.colors.back(), 1, 2, 3, 4);
}
