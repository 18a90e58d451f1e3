/*
 * Checks the two hexadecimal palette formats through PaletteIO: hex text with one colour per line,
 * and hex with every colour packed into one line. Each read test writes a file into the temporary
 * directory, imports it and compares describe() output, where an 8-bit channel shows shifted left
 * by 8 (ff is 65280, 80 is 32768) with alpha 65535. Broken lines and unopenable paths must throw
 * with HEX_CAPTION. The writer tests check exact bytes, the channel masking, and the colour limit
 * that keeps the single hex line readable.
 */
#include "FormatTestUtil.h"

#include "utils/palette/HexPalette.h"

using namespace hmtest;
using namespace palette_test;

namespace {

const std::string THREE_BYTE = "An entry that does not have a three-byte entry occured in";
const std::string NOT_HEX = "A component in a RGB-triplet is not hexadecimal in";

class HexPaletteTest : public TempDirTest { };

TEST_F(HexPaletteTest, HexTextReadsOneColorPerLine)
{
    // Hex text tolerates CRLF endings, leading blanks and a trailing "# green" comment after the
    // six digits.
    writeFile(path("p.hextxt"), "FF8000\r\n  00ff00  # green\n");
    EXPECT_EQ(describe(PaletteIO::importPalette(path("p.hextxt"), PF_HEXTEXT)),
        "(65280,32768,0,65535)(0,65280,0,65535)");
}

TEST_F(HexPaletteTest, HexReadsEveryGroupOfEveryLine)
{
    // Unlike hex text, the hex reader skips a blank line and takes consecutive six-digit groups,
    // so "ff000000ff00" gives two colours.
    writeFile(path("p.hex"), "ff000000ff00\n\n  0000ff  \n");
    EXPECT_EQ(describe(PaletteIO::importPalette(path("p.hex"), PF_HEX)),
        "(65280,0,0,65535)(0,65280,0,65535)(0,0,65280,65535)");
}

TEST_F(HexPaletteTest, RejectsBrokenLines)
{
    struct Case {
        PaletteFormat format;
        const char* content;
        // A reference is enough here because it binds to one of the namespace-level constants,
        // which outlive the array.
        const std::string& message;
    };
    // Hex text answers THREE_BYTE for a blank line, a leading '#' or a seventh digit, and NOT_HEX
    // for bad characters. Hex answers NOT_HEX for every case, including a seven-digit line whose
    // last group is incomplete.
    const Case cases[] = {
        {PF_HEXTEXT, "#ff8000\n", THREE_BYTE},
        {PF_HEXTEXT, "ff8000\n\nff8000\n", THREE_BYTE},
        {PF_HEXTEXT, "ff80001\n", THREE_BYTE},
        {PF_HEXTEXT, "ff80zz\n", NOT_HEX},
        {PF_HEXTEXT, "ff 800\n", NOT_HEX},
        {PF_HEX, "ff00000\n", NOT_HEX},
        {PF_HEX, "ff0000 00ff00\n", NOT_HEX},
        {PF_HEX, "#ff0000\n", NOT_HEX},
        {PF_HEX, "gg0000\n", NOT_HEX},
    };
    for (const Case& c : cases) {
        writeFile(path("bad"), c.content);
        EXPECT_TRUE(throwsDescribed([&] { PaletteIO::importPalette(path("bad"), c.format); },
            HEX_CAPTION, fileMessage(c.message, path("bad"))))
            << c.content;
    }
    // Both a missing path and a directory fail at opening, with the same message.
    for (PaletteFormat f : {PF_HEXTEXT, PF_HEX})
        for (const std::string& p : {path("missing"), dir()})
            EXPECT_TRUE(throwsDescribed([&] { PaletteIO::importPalette(p, f); }, HEX_CAPTION,
                fileMessage("Could not open file", p)));
}

TEST_F(HexPaletteTest, WritesExactBytes)
{
    const Palette16 p = palette8({{255, 128, 0}, {0, 255, 16}});
    PaletteIO::exportHexText(path("o.hextxt"), p);
    EXPECT_EQ(readFile(path("o.hextxt")), "ff8000\n00ff10\n");
    PaletteIO::exportHex(path("o.hex"), p);
    // Hex writes both colours on one line, ending in a single newline.
    EXPECT_EQ(readFile(path("o.hex")), "ff800000ff10\n");
    // An empty palette gives an empty hex text file, but hex still writes its one line, as a lone
    // newline.
    PaletteIO::exportHexText(path("o.hextxt"), Palette16());
    EXPECT_EQ(readFile(path("o.hextxt")), "");
    PaletteIO::exportHex(path("o.hex"), Palette16());
    EXPECT_EQ(readFile(path("o.hex")), "\n");
}

TEST_F(HexPaletteTest, WriterMasksChannelsToTheirByte)
{
    Palette16 p;
    // The writer takes bits 8 to 15 of each channel. For example 0x12345 >> 8 is 0x123, masked to
    // 0x23, and 0x100FF gives 0x00.
    p.addColor(0xFFFFFFFFu, 0x12345u, 0x100FFu, 0);
    PaletteIO::exportHex(path("o.hex"), p);
    EXPECT_EQ(readFile(path("o.hex")), "ff2300\n");
}

// All colours of a hex palette share one line, so the writer takes no more
// than that line can hold within the reader's limit of 1 MiB: one colour more
// is refused before the file is touched, and the previous file stays.
TEST_F(HexPaletteTest, WritesOnlyWhatItsOneLineLetsTheReaderTakeBack)
{
    // 1 MiB is 1048576 bytes, and 1048576 / 6 rounds down to 174762. That gives 1048572 bytes of
    // digits plus one newline.
    EXPECT_EQ(PaletteIO::MaxHexColors, 174762u);
    Palette16 most;
    // Each index spreads its three bytes over R, G and B. Every index is below 2^24, so all
    // colours differ and a lost or reordered colour would break the comparison.
    for (unsigned int i = 0; i < 174762u; ++i)
        most.addColor((i & 0xFFu) << 8, ((i >> 8) & 0xFFu) << 8, ((i >> 16) & 0xFFu) << 8, 65535u);
    PaletteIO::exportHex(path("most.hex"), most);
    EXPECT_EQ(readFile(path("most.hex")).size(), 174762u * 6 + 1);
    // Compared whole, not printed whole.
    EXPECT_TRUE(PaletteIO::importPalette(path("most.hex"), PF_HEX).colors == most.colors);

    Palette16 more = most;
    more.addColor(0, 0, 0, 65535u);
    // The existing content is written first so the test can show that a refused export leaves it
    // unchanged.
    writeFile(path("more.hex"), "ff0000\n");
    EXPECT_TRUE(throwsDescribed([&] { PaletteIO::exportHex(path("more.hex"), more); },
        "Error on palette export",
        "The palette holds 174763 colours; a hexadecimal palette holds at most 174762 (its one "
        "line of at most 1 MiB).\nThe destination file\n'"
            + path("more.hex") + "'\nwas not written."));
    EXPECT_EQ(readFile(path("more.hex")), "ff0000\n");
    // The refusal also holds through the generic exportPalette path, where no file is created at
    // all.
    EXPECT_TRUE(throwsDescribedPrefix(
        [&] { PaletteIO::exportPalette(more, path("new.hex"), PF_HEX, OptionsCont()); },
        "Error on palette export", "The palette holds 174763 colours;"));
    EXPECT_FALSE(fileExists(path("new.hex")));

    // One colour a line: any number of them reads back.
    PaletteIO::exportHexText(path("more.hextxt"), more);
    EXPECT_TRUE(PaletteIO::importPalette(path("more.hextxt"), PF_HEXTEXT).colors == more.colors);
}

} // namespace
