/*
 * Checks the GIMP palette reader and writer through PaletteIO. On the reading side it covers the
 * header and "Name:" lines, comment and "Columns:" lines, clamping, and the messages for broken
 * files and unopenable paths. On the writing side it checks the exact bytes and refuses names the
 * reader could not take back. The fixture's read helper writes under a chosen file name, so tests
 * can see how the name and file-name hints come from it.
 */
#include "FormatTestUtil.h"

#include "utils/common/LineReader.h"
#include "utils/palette/GimpPalette.h"

using namespace hmtest;
using namespace palette_test;

namespace {

class GimpPaletteTest : public TempDirTest {
protected:
    Palette16 read(const std::string& content, const std::string& name = "pal.gpl")
    {
        writeFile(path(name), content);
        return PaletteIO::importPalette(path(name), PF_GIMP);
    }
};

TEST_F(GimpPaletteTest, ReadsColorsNameAndSkipsCommentsAndColumns)
{
    const Palette16 p
        = read("GIMP Palette file\r\nname:   Sky  \r\n# comment\r\n255 0 0\tRed\r\nColumns: 16\r\n"
               "  0 128   255 Deep Blue\r\n#\r\n1 2 3\r\n");
    EXPECT_EQ(describe(p), "(65280,0,0,65535)(0,32768,65280,65535)(256,512,768,65535)");
    EXPECT_EQ(p.getHint(Palette16::HINT_NAME), "Sky");
    // The file-extension hint holds the whole file name and the file hint its stem.
    EXPECT_EQ(p.getHint(Palette16::HINT_FILE_EXT), "pal.gpl");
    EXPECT_EQ(p.getHint(Palette16::HINT_FILE), "pal");
}

TEST_F(GimpPaletteTest, NameLineReplacesFileStemAndLaterNameWins)
{
    // A "Name:" line replaces the stem as the name, and a later one in any case wins. With no such
    // line, the stem is the name.
    EXPECT_EQ(read("GIMP Palette\nName: Evening\n", "sunset.gpl").getHint(Palette16::HINT_NAME),
        "Evening");
    EXPECT_EQ(read("GIMP Palette\nName: One\nNAME: Two\n").getHint(Palette16::HINT_NAME), "Two");
    const Palette16 headerOnly = read("GIMP Palette\n", "sunset.gpl");
    EXPECT_TRUE(headerOnly.colors.empty());
    EXPECT_EQ(headerOnly.getHint(Palette16::HINT_NAME), "sunset");
    EXPECT_EQ(headerOnly.getHint(Palette16::HINT_FILE_EXT), "sunset.gpl");
}

TEST_F(GimpPaletteTest, OutOfRangeComponentsAreClampedWithOneWarning)
{
    ::testing::internal::CaptureStderr();
    // 300 is clamped to 255 and -5 to 0, with a single warning line although two components are
    // out of range.
    const Palette16 p = read("GIMP Palette\n300 -5 12 Odd\n1 1 1\n");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(describe(p), "(65280,0,3072,65535)(256,256,256,65535)");
    EXPECT_EQ(err, "Warning: a component is outside the range of 0-255.\n");
}

TEST_F(GimpPaletteTest, RejectsBrokenFilesWithTheirMessages)
{
    struct Case {
        const char* content;
        const char* message;
    };
    const Case cases[] = {
        {"gimp palette\n1 2 3\n", "Found mismatching header 'gimp palette' in\n'"},
        {"GIMP Pal\n", "Found mismatching header 'GIMP Pal' in\n'"},
        {"", "Found mismatching header '' in\n'"},
        {"GIMP Palette\n1 2 3\n\n4 5 6\n", "Broken entry (missing components) found in\n'"},
        {"GIMP Palette\n1 2\n", "Broken entry (missing components) found in\n'"},
        {"GIMP Palette\n   \n", "Broken entry (missing components) found in\n'"},
        {"GIMP Palette\n  # indented\n", "Broken entry (missing components) found in\n'"},
        {"GIMP Palette\n12 0x10 3\n", "Invalid number found in\n'"},
        {"GIMP Palette\n1 2 3a\n", "Invalid number found in\n'"},
    };
    for (const Case& c : cases) {
        writeFile(path("bad.gpl"), c.content);
        EXPECT_TRUE(throwsDescribed([&] { PaletteIO::importPalette(path("bad.gpl"), PF_GIMP); },
            GIMP_CAPTION, std::string(c.message) + path("bad.gpl") + "'."))
            << c.content;
    }
}

TEST_F(GimpPaletteTest, RefusesMissingFileAndFolder)
{
    for (const std::string& p : {path("missing.gpl"), dir()}) {
        EXPECT_TRUE(throwsDescribed([&] { PaletteIO::importPalette(p, PF_GIMP); }, GIMP_CAPTION,
            fileMessage("Could not open file", p)));
    }
}

TEST_F(GimpPaletteTest, WritesExactBytes)
{
    Palette16 fire = palette8({{255, 0, 0}, {0, 128, 255}});
    fire.setHint(Palette16::HINT_NAME, "Fire");
    fire.setHint(Palette16::HINT_FILE_EXT, "fire.gpl");
    PaletteIO::exportGimp(path("out.gpl"), fire);
    // The output is the header, a "Name:" line and a "#" line, then each colour as right-aligned
    // three-column numbers and a tab with "Untitled".
    EXPECT_EQ(readFile(path("out.gpl")),
        "GIMP Palette\nName: Fire\n#\n255   0   0\tUntitled\n  0 128 255\tUntitled\n");

    // Without a name the file name stands in; without both the name is empty.
    Palette16 unnamed = palette8({{7, 8, 9}});
    unnamed.setHint(Palette16::HINT_FILE_EXT, "fire.gpl");
    // With no name hint, the whole file-extension hint, extension included, is written as the
    // name.
    PaletteIO::exportGimp(path("out.gpl"), unnamed);
    EXPECT_EQ(
        readFile(path("out.gpl")), "GIMP Palette\nName: fire.gpl\n#\n  7   8   9\tUntitled\n");
    PaletteIO::exportGimp(path("out.gpl"), Palette16());
    // With neither hint the name is empty, and an empty palette gives just the three header lines.
    EXPECT_EQ(readFile(path("out.gpl")), "GIMP Palette\nName: \n#\n");
}

TEST_F(GimpPaletteTest, WriterMasksChannelsToTheirByte)
{
    Palette16 p;
    // Only bits 8 to 15 of each channel are written: 0x1FF00 gives 255, 0xFFFFFFFF gives 255 and
    // 0x10000 gives 0.
    p.addColor(0x1FF00u, 0xFFFFFFFFu, 0x10000u, 0xFFFFu);
    PaletteIO::exportGimp(path("out.gpl"), p);
    EXPECT_EQ(readFile(path("out.gpl")), "GIMP Palette\nName: \n#\n255 255   0\tUntitled\n");
}

// The name is written on one "Name: " line, which the reader must take back
// whole: the longest name that keeps the line within 1 MiB is written and
// read back; a longer one, or one with a line break, is refused before the
// file is touched.
TEST_F(GimpPaletteTest, WritesOnlyANameItsReaderTakesBack)
{
    // 6 is the length of "Name: ", so the name line is exactly the longest line the reader takes:
    // 1048576 - 6 = 1048570 bytes.
    const std::size_t most = LineReader::MaxLineLength - 6;
    Palette16 p = palette8({{1, 2, 3}});
    p.setHint(Palette16::HINT_NAME, std::string(most, 'n'));
    PaletteIO::exportGimp(path("most.gpl"), p);
    const Palette16 back = PaletteIO::importPalette(path("most.gpl"), PF_GIMP);
    // Compared with a plain boolean check, so that a failure does not report the whole
    // million-byte name.
    EXPECT_TRUE(back.getHint(Palette16::HINT_NAME) == std::string(most, 'n'));
    EXPECT_EQ(describe(back), "(256,512,768,65535)");

    const std::string kept = "GIMP Palette\nName: kept\n";
    struct Case {
        std::string name;
        std::string message;
    };
    const Case cases[] = {
        {std::string(most + 1, 'n'),
            "The palette's name is 1048571 bytes long; a GIMP palette's name is at most 1048570 "
            "(its line of at most 1 MiB)."},
        {"x\n1 2 3", "The palette's name holds a line break; a GIMP palette's name is one line."},
        {"x\nabc", "The palette's name holds a line break; a GIMP palette's name is one line."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        p.setHint(Palette16::HINT_NAME, c.name);
        // Each case starts from the same file, so each refusal can be shown to leave it unchanged,
        // as the error text also states.
        writeFile(path("out.gpl"), kept);
        EXPECT_TRUE(throwsDescribed([&] { PaletteIO::exportGimp(path("out.gpl"), p); },
            "Error on palette export",
            c.message + "\nThe destination file\n'" + path("out.gpl") + "'\nwas not written."));
        EXPECT_TRUE(readFile(path("out.gpl")) == kept); // not printed whole
    }
}

} // namespace
