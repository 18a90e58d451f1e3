/*
 * Checks the Fractint map reader and writer through PaletteIO, using files in a temporary folder.
 * Reading multiplies each 8-bit component by 256 and sets alpha to 65535; 255 becomes 65280. Lines
 * with fewer than three numbers, blank lines and comment lines give no colour. Words after the
 * third number are gathered into the comment hint. Writing prints only the components.
 */
#include "FormatTestUtil.h"

#include "utils/palette/FractintPalette.h"

using namespace hmtest;
using namespace palette_test;

namespace {

class FractintPaletteTest : public TempDirTest {
protected:
    Palette16 read(const std::string& content)
    {
        writeFile(path("pal.map"), content);
        return PaletteIO::importPalette(path("pal.map"), PF_FRACTINT);
    }
};

TEST_F(FractintPaletteTest, SkipsShortLinesAndCollectsTrailingWords)
{
    const Palette16 p = read(
        "10 20\n\n0 0 255 # blue\r\n0 0 0 black\n  255\t255 255  white  # x\n# only a comment\n");
    EXPECT_EQ(describe(p), "(0,0,65280,65535)(0,0,0,65535)(65280,65280,65280,65535)");
    // Each kept trailing word is appended with a leading space, across lines: " black" then "
    // white".
    EXPECT_EQ(p.getHint(Palette16::HINT_COMMENT), " black white");
}

TEST_F(FractintPaletteTest, NoTrailingWordsMeansNoComment)
{
    const Palette16 p = read("0 0 255 # blue\n");
    EXPECT_FALSE(p.hasHint(Palette16::HINT_COMMENT));
    EXPECT_EQ(p.colors.size(), 1u);
}

TEST_F(FractintPaletteTest, OutOfRangeIsClampedWithWarning)
{
    ::testing::internal::CaptureStderr();
    // 256 is clamped to 255 (65280) and -1 to 0. Both are out of range, yet only one warning line
    // is printed.
    const Palette16 p = read("256 0 -1\n");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
        "Warning: a component is outside the range of 0-255.\n");
    EXPECT_EQ(describe(p), "(65280,0,0,65535)");
}

TEST_F(FractintPaletteTest, RejectsNonNumericComponentAndUnreadablePaths)
{
    // The first line is valid, but the "x" on the second makes the whole import throw.
    writeFile(path("bad.map"), "1 2 3\n1 2 x\n");
    EXPECT_TRUE(throwsDescribed([&] { PaletteIO::importPalette(path("bad.map"), PF_FRACTINT); },
        FRACTINT_CAPTION,
        fileMessage("A component in a RGB-triplet is not numeric in", path("bad.map"))));
    for (const std::string& p : {path("missing.map"), dir()})
        EXPECT_TRUE(throwsDescribed([&] { PaletteIO::importPalette(p, PF_FRACTINT); },
            FRACTINT_CAPTION, fileMessage("Could not open file", p)));
}

TEST_F(FractintPaletteTest, WritesExactBytesWithoutHints)
{
    Palette16 p = palette8({{0, 128, 255}, {1, 22, 3}});
    p.setHint(Palette16::HINT_NAME, "x");
    p.setHint(Palette16::HINT_COMMENT, "y");
    PaletteIO::exportFractint(path("out.map"), p);
    // Each component is right-aligned in three columns with one space between. The name and
    // comment hints are not written, and an empty palette gives an empty file.
    EXPECT_EQ(readFile(path("out.map")), "  0 128 255\n  1  22   3\n");
    PaletteIO::exportFractint(path("out.map"), Palette16());
    EXPECT_EQ(readFile(path("out.map")), "");
}

} // namespace
