// Entry components of GIMP files are read by a short path for one to three
// digits and by the general number parser otherwise; the map and GIMP writers
// take every byte value from a table. Both must give what the general code
// gives, at every width and at the edges of the digits.

#include <cstdio>

#include "FormatTestUtil.h"

#include "utils/palette/FractintPalette.h"
#include "utils/palette/GimpPalette.h"

using namespace hmtest;
using namespace palette_test;

namespace {

class GimpComponentsTest : public TempDirTest { };

TEST_F(GimpComponentsTest, ComponentsOfEveryWidth)
{
    // The token as the first component, and the byte read (-1: invalid).
    const struct {
        std::string token;
        int value;
    } cases[] = {
        {"0", 0},
        {"9", 9},
        {"10", 10},
        {"99", 99},
        {"100", 100},
        {"255", 255},
        {"256", 255},
        {"999", 255},
        {"007", 7},
        {"0255", 255},
        {"0000000012", 12},
        {"+5", 5},
        {"-1", 0},
        {"4294967296", 0},
        {"4294967551", 255},
        {"1a", -1},
        {"a", -1},
        {"12:", -1},
        {"/", -1},
        {":", -1},
        {"1/2", -1},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string file = path("c" + std::to_string(n++) + ".gpl");
        writeFile(file, "GIMP Palette\n" + c.token + " 1 2\n3 4 " + c.token + "\n");
        if (c.value < 0) {
            EXPECT_TRUE(throwsDescribed([&] { PaletteIO::importPalette(file, PF_GIMP); },
                GIMP_CAPTION, "Invalid number found in\n'" + file + "'."))
                << c.token;
            continue;
        }
        const std::string v = std::to_string(c.value * 256);
        EXPECT_EQ(describe(PaletteIO::importPalette(file, PF_GIMP)),
            "(" + v + ",256,512,65535)(768,1024," + v + ",65535)")
            << c.token;
    }
}

TEST_F(GimpComponentsTest, ComponentsAtEveryPositionOfALongLine)
{
    // The line's first characters are looked at in blocks: a component must
    // read the same wherever it lies, across a block's edge and past the part
    // looked at first, whatever characters below 33 separate it.
    const struct {
        std::string token;
        int value; // -1: invalid
    } cases[] = {{"7", 7}, {"42", 42}, {"255", 255}, {"1000", 255}, {"0012", 12}, {"4x", -1}};
    int n = 0;
    for (const char* gap : {" ", "\t", "\x01 \x1f"}) {
        for (std::size_t pad = 0; pad < 72; ++pad) {
            for (const auto& c : cases) {
                const std::string file = path("p" + std::to_string(n++) + ".gpl");
                writeFile(file,
                    "GIMP Palette\n" + std::string(pad, ' ') + "1" + gap + c.token + gap + "3"
                        + (pad % 2 ? "\tname\n" : "\n"));
                if (c.value < 0) {
                    EXPECT_TRUE(throwsDescribed([&] { PaletteIO::importPalette(file, PF_GIMP); },
                        GIMP_CAPTION, "Invalid number found in\n'" + file + "'."))
                        << pad << " " << c.token;
                    continue;
                }
                EXPECT_EQ(describe(PaletteIO::importPalette(file, PF_GIMP)),
                    "(256," + std::to_string(c.value * 256) + ",768,65535)")
                    << pad << " " << c.token;
            }
        }
    }
}

TEST_F(GimpComponentsTest, EntriesInAndOutOfTheAlignedShape)
{
    // GIMP writes "%3d %3d %3d"; lines near that shape but not in it must
    // still be split at every character below 33 (-1: the entry is broken,
    // -2: a number is invalid).
    const struct {
        std::string line;
        int r, g, b;
    } cases[] = {
        {"  1   2   3", 1, 2, 3},
        {"255 255 255\tWhite", 255, 255, 255},
        {" 10  20 100 x", 10, 20, 100},
        {"007 070 700", 7, 70, 255},
        {"1 2 3 4 5 6", 1, 2, 3},
        {"  1 2 3", 1, 2, 3},
        {"12  3   45 6", 12, 3, 45},
        {"1 2   3 4  ", 1, 2, 3},
        {"  1   2   34", 1, 2, 34},
        {"  1   2   3456", 1, 2, 255},
        {"  1\t  2\x01  3", 1, 2, 3},
        {"  1   2 3 4", 1, 2, 3},
        {" -1   2   3", 0, 2, 3},
        {"  1  +2   3", 1, 2, 3},
        {"100200300", -1, 0, 0},
        {"  1   2    ", -1, 0, 0},
        {"  1   x   3", -2, 0, 0},
        {"  1   2   3x", -2, 0, 0},
        {"1 1 1   2   3", 1, 1, 1},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string file = path("a" + std::to_string(n++) + ".gpl");
        writeFile(file, "GIMP Palette\n" + c.line + "\n");
        if (c.r < 0) {
            const std::string message = c.r == -1 ? "Broken entry (missing components) found in"
                                                  : "Invalid number found in";
            EXPECT_TRUE(throwsDescribed([&] { PaletteIO::importPalette(file, PF_GIMP); },
                GIMP_CAPTION, message + "\n'" + file + "'."))
                << c.line;
            continue;
        }
        EXPECT_EQ(describe(PaletteIO::importPalette(file, PF_GIMP)),
            "(" + std::to_string(c.r * 256) + "," + std::to_string(c.g * 256) + ","
                + std::to_string(c.b * 256) + ",65535)")
            << c.line;
    }
}

TEST_F(GimpComponentsTest, EntriesOfOtherLayouts)
{
    // Tab-separated, single blanks, other widths: read without the general
    // splitting when every component is one to three digits ended by a
    // character below 33 or the line's end; everything else still as the
    // general way reads it (-1: broken entry, -2: invalid number).
    const struct {
        std::string line;
        int r, g, b;
    } cases[] = {
        {"7\t13\t29\tIndex 1", 7, 13, 29},
        {"255\t0\t99", 255, 0, 99},
        {"1 22 255 name", 1, 22, 255},
        {"12 3 45", 12, 3, 45},
        {"\t1\t2\t3\t", 1, 2, 3},
        {"1\x01"
         "2\x1f"
         "3",
            1, 2, 3},
        {std::string("1\0"
                     "2\0"
                     "3",
             5),
            1, 2, 3},
        {"9 8 7\x7f", -2, 0, 0},
        {"9 8 7\xff", -2, 0, 0},
        {"9 8\xc3\xa9 7", -2, 0, 0},
        {"0 00 000", 0, 0, 0},
        {"01 002 99 x", 1, 2, 99},
        {"1 2 3456", 1, 2, 255},
        {"1 2 0004", 1, 2, 4},
        {"1000 2 3", 255, 2, 3},
        {"1 2 345", 1, 2, 255},
        {"12 34 56", 12, 34, 56},
        {"1 2 3x", -2, 0, 0},
        {"1 2x 3", -2, 0, 0},
        {"1 +2 3", 1, 2, 3},
        {"1 -2 3", 1, 0, 3},
        {"1 2", -1, 0, 0},
        {"1 2 ", -1, 0, 0},
        {"1\t\t\t2 \t 3", 1, 2, 3},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string file = path("o" + std::to_string(n++) + ".gpl");
        writeFile(file, "GIMP Palette\n" + c.line + "\n");
        if (c.r < 0) {
            const std::string message = c.r == -1 ? "Broken entry (missing components) found in"
                                                  : "Invalid number found in";
            EXPECT_TRUE(throwsDescribed([&] { PaletteIO::importPalette(file, PF_GIMP); },
                GIMP_CAPTION, message + "\n'" + file + "'."))
                << c.line;
            continue;
        }
        EXPECT_EQ(describe(PaletteIO::importPalette(file, PF_GIMP)),
            "(" + std::to_string(c.r * 256) + "," + std::to_string(c.g * 256) + ","
                + std::to_string(c.b * 256) + ",65535)")
            << c.line;
    }
}

TEST_F(GimpComponentsTest, LayoutsChangingWithinAFile)
{
    // The reader follows the layout of the entries before; a file that
    // changes it midway reads every entry alike.
    writeFile(path("mixed.gpl"),
        "GIMP Palette\n  1   2   3\tUntitled\n4\t5\t6\n# note\n  7   8   9\n10 11 12 x\n"
        "255 255 255\n 13  14 150\n");
    EXPECT_EQ(describe(PaletteIO::importPalette(path("mixed.gpl"), PF_GIMP)),
        "(256,512,768,65535)(1024,1280,1536,65535)(1792,2048,2304,65535)"
        "(2560,2816,3072,65535)(65280,65280,65280,65535)(3328,3584,38400,65535)");
}

TEST_F(GimpComponentsTest, WritersFormatEveryByteAsPrintf)
{
    Palette16 p;
    std::string map, gimp = "GIMP Palette\nName: \n#\n";
    for (unsigned int v = 0; v < 256; ++v) {
        const unsigned int r = v, g = 255 - v, b = (v * 7) % 256;
        p.addColor(r << 8, g << 8, b << 8, 0xFFFFu);
        char line[40];
        std::snprintf(line, sizeof line, "%3u%4u%4u", r, g, b);
        map += std::string(line) + "\n";
        gimp += std::string(line) + "\tUntitled\n";
    }
    PaletteIO::exportFractint(path("all.map"), p);
    EXPECT_EQ(readFile(path("all.map")), map);
    PaletteIO::exportGimp(path("all.gpl"), p);
    EXPECT_EQ(readFile(path("all.gpl")), gimp);
}

} // namespace
