// The GIMP reader judges the header from the first line as read and splits
// entries in place; these files put control characters, upper-case keys and
// odd separators where a shortcut would show, with the answers of the
// original byte-wise reading.

#include "FormatTestUtil.h"

#include "utils/palette/FractintPalette.h"
#include "utils/palette/GimpPalette.h"

using namespace hmtest;
using namespace palette_test;

namespace {

class GimpReaderBytesTest : public TempDirTest { };

TEST_F(GimpReaderBytesTest, HeadersWithControlCharacters)
{
    const struct {
        std::string content;
        std::string quoted; // empty: accepted
    } cases[] = {
        {std::string("GIMP Palette\x01xyz\n1 2 3\n"), ""},
        {std::string("GIMP Palette\r\n1 2 3\r\n"), ""},
        {std::string("GIMP Palette"), ""},
        {std::string("GIMP Pal\x01\x01\x01\x01rest\n"), "GIMP Pal"},
        {std::string("GIMP\rPalette\n"), "GIMP\\x0dPalette"},
        {std::string("GIMP Pa\x01\x02\x03\x04\x05xyz\n"), "GIMP Pa"},
        {std::string("\x01\x02GIMP Palette\n"), "\\x01\\x02GIMP Palet"},
        {std::string("GIMP Palett\x00\n", 13), "GIMP Palett"},
        // The quoted bytes never reach a terminal raw: a retitling sequence
        // and a bell, NUL bytes, a clear-screen sequence on a first line too
        // long to be read as a line.
        {std::string("GIMP\033]0;x\007Palette\n"), "GIMP\\x1b]0;x\\x07Pa"},
        {std::string("\0\0\0\x01GIF\0\x7f\0xyz", 13), "\\x00\\x00\\x00\\x01GIF\\x00\\x7f\\x00xy"},
        {"\033[2J\033[H" + std::string(2 << 20, 'x'), "\\x1b[2J\\x1b[Hxxxxx"},
        {std::string("\n"), ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string file = path("h" + std::to_string(n++) + ".gpl");
        writeFile(file, c.content);
        if (c.quoted.empty() && c.content != "\n") {
            EXPECT_EQ(describe(PaletteIO::importPalette(file, PF_GIMP)),
                c.content.find("1 2 3") != std::string::npos ? "(256,512,768,65535)" : "")
                << c.content;
            continue;
        }
        EXPECT_TRUE(throwsDescribed([&] { PaletteIO::importPalette(file, PF_GIMP); }, GIMP_CAPTION,
            "Found mismatching header '" + c.quoted + "' in\n'" + file + "'."))
            << file;
    }
}

TEST_F(GimpReaderBytesTest, KeysAndSeparators)
{
    // An error's text, or the colours read and the name hint.
    const struct {
        std::string lines;
        std::string error, colors, name;
    } cases[] = {
        {"nAmE:Mixed\nCOLUMNS: 4\n", "", "", "Mixed"},
        {"NAME:\n1 2 3\n", "", "(256,512,768,65535)", ""},
        {std::string("1\x01"
                     "2\x0b"
                     "3\x00tail\n",
             11),
            "", "(256,512,768,65535)", "k2"},
        {"\t+7  -0 0008 name with 4 5 6\n", "", "(1792,0,2048,65535)", "k3"},
        {"columns\n", "Broken entry (missing components) found in", "", ""},
        {"name 1 2 3\n", "Invalid number found in", "", ""},
        {"\xC4name: x y\n", "Invalid number found in", "", ""},
        {"1 2\x80 3\n", "Invalid number found in", "", ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string file = path("k" + std::to_string(n++) + ".gpl");
        writeFile(file, "GIMP Palette\n" + c.lines);
        if (!c.error.empty()) {
            EXPECT_TRUE(throwsDescribed([&] { PaletteIO::importPalette(file, PF_GIMP); },
                GIMP_CAPTION, c.error + "\n'" + file + "'."))
                << c.lines;
            continue;
        }
        const Palette16 p = PaletteIO::importPalette(file, PF_GIMP);
        EXPECT_EQ(describe(p), c.colors) << c.lines;
        EXPECT_EQ(p.getHint(Palette16::HINT_NAME), c.name) << c.lines;
    }
}

TEST_F(GimpReaderBytesTest, WritersPadEveryWidth)
{
    Palette16 p = palette8({{0, 9, 10}, {99, 100, 255}, {5, 55, 200}});
    PaletteIO::exportFractint(path("out.map"), p);
    EXPECT_EQ(readFile(path("out.map")), "  0   9  10\n 99 100 255\n  5  55 200\n");
    PaletteIO::exportGimp(path("out.gpl"), p);
    EXPECT_EQ(readFile(path("out.gpl")),
        "GIMP Palette\nName: \n#\n  0   9  10\tUntitled\n 99 100 255\tUntitled\n"
        "  5  55 200\tUntitled\n");
}

} // namespace
