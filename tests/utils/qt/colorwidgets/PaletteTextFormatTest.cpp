// Palette text templates: placeholders, escapes, single colours and writing.

#include <QByteArray>
#include <QTextStream>

#include <gtest/gtest.h>

#include "PaletteViewTestUtil.h"
#include "utils/qt/colorwidgets/PaletteTextFormat.h"

using namespace hmtest;
using namespace pvtest;

namespace {

QString writeText(const PaletteTextFormat& f, const Palette16& p, const std::set<int>& sel = {},
    unsigned int limit = 262140)
{
    QString out;
    QTextStream s(&out);
    f.write(p, sel, &s, limit);
    s.flush();
    return out;
}

PaletteTextFormat bracketTemplate()
{
    return PaletteTextFormat("ASCII", "[", "%i:%R%G%B", ",", "]");
}

} // namespace

TEST(PaletteTextFormat, HoldsItsFiveTexts)
{
    PaletteTextFormat f("UTF-8", "h", "e", "d", "f");
    EXPECT_EQ(f.getCodecName(), "UTF-8");
    EXPECT_EQ(f.getHeader(), "h");
    EXPECT_EQ(f.getEntry(), "e");
    EXPECT_EQ(f.getDivider(), "d");
    EXPECT_EQ(f.getFooter(), "f");
}

TEST(PaletteTextFormat, WritesHeaderEntriesDividersAndFooter)
{
    EXPECT_EQ(writeText(bracketTemplate(), threeEntries()), "[0:ff8000,1:000000,2:123456]");
    EXPECT_EQ(writeText(bracketTemplate(), threeEntries(), {0, 2}), "[0:ff8000,2:123456]");
    EXPECT_EQ(writeText(bracketTemplate(), threeEntries(), {1, 7}), "[1:000000]");
    EXPECT_EQ(writeText(bracketTemplate(), threeEntries(), {}, 2), "[0:ff8000,1:000000]");
    EXPECT_EQ(writeText(bracketTemplate(), threeEntries(), {0, 2}, 2), "[0:ff8000]");
    EXPECT_EQ(writeText(bracketTemplate(), Palette16()), "[]");
    // The divider carries the values of the entry that follows it.
    EXPECT_EQ(writeText(PaletteTextFormat("", "", "%i", "<%i>", ""), threeEntries()), "0<1>1<2>2");
    // Header and footer see no entry placeholders.
    EXPECT_EQ(writeText(PaletteTextFormat("", "%r%i", "", "", "%G"), threeEntries()), "%r%i%G");
}

TEST(PaletteTextFormat, EntryPlaceholders)
{
    struct Case {
        Color16 color;
        int index;
        const char* text;
        const char* want;
    } cases[] = {
        {rgb8(255, 128, 0), 0, "%r %g %b", "255 128 0"},
        {rgb8(255, 128, 0), 0, "%R%G%B", "ff8000"},
        {rgb8(18, 52, 86), 0, "%R-%G-%B", "12-34-56"},
        {rgb8(1, 2, 3), 0, "%R%G%B", "010203"},
        {rgb8(1, 2, 3), 1023, "%i:%i", "1023:1023"},
        // Hue in degrees, saturation and value 0..1, printf's %g.
        {Color16(65280, 0, 65280, 65535), 0, "%h|%s|%v", "300|1|0.996109"},
        {Color16(32768, 16384, 0, 65535), 0, "%h|%s|%v", "30|1|0.500008"},
        {Color16(32768, 32768, 32768, 65535), 0, "%h|%s|%v", "0|0|0.500008"},
        {Color16(0, 0, 0, 65535), 0, "%h|%s|%v", "0|0|0"},
        // The low byte of the 16-bit channel does not show.
        {Color16(0xFFFF, 0x80FF, 0x00FF, 0), 0, "%r %G", "255 80"},
        {rgb8(1, 2, 3), 0, "%x %a %% %", "%x %a %% %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PaletteTextFormat::expandEntryFields(c.index, c.color, c.text), c.want) << c.text;
    EXPECT_EQ(PaletteTextFormat::expandColor(rgb8(9, 8, 7), "%i %r%g%b"), "0 987");
}

TEST(PaletteTextFormat, SingleColorFormats)
{
    const Color16 c = rgb8(255, 128, 0);
    EXPECT_EQ(PaletteTextFormat::formatSingleColor(c, 0), "#ff8000");
    EXPECT_EQ(PaletteTextFormat::formatSingleColor(c, 1), "ff8000");
    EXPECT_EQ(PaletteTextFormat::formatSingleColor(c, 2), "(255, 128, 0)");
    EXPECT_EQ(PaletteTextFormat::formatSingleColor(c, -1), "(255, 128, 0)");
    EXPECT_EQ(PaletteTextFormat::formatSingleColor(c, 99), "(255, 128, 0)");
}

TEST(PaletteTextFormat, EscapesAndPalettePlaceholders)
{
    Palette16 p;
    p.setHint(Palette16::HINT_NAME, "Sunset");
    p.setHint(Palette16::HINT_COMMENT, "warm");
    p.setHint(Palette16::HINT_FILE, "sunset");
    p.setHint(Palette16::HINT_FILE_EXT, "sunset.gpl");
    struct Case {
        const char* text;
        const char* want;
    } cases[] = {
        {"\\a\\b\\f\\n\\r\\t\\v", "\a\b\f\n\r\t\v"},
        {"a\\nb", "a\nb"},
        {"100\\%", "100%"},
        {"%f|%n|%c", "sunset|Sunset|warm"},
        {"%n%n", "SunsetSunset"},
        // "\%" turns into "%" first, so it does not protect a placeholder.
        {"\\%n", "Sunset"},
        {"\\%%n", "%Sunset"},
        // Entry placeholders are not palette placeholders.
        {"%i %r %N %C", "%i %r %N %C"},
        {"\\x \\", "\\x \\"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PaletteTextFormat::expandPaletteFields(p, c.text), c.want) << c.text;

    // Missing hints give nothing.
    EXPECT_EQ(PaletteTextFormat::expandPaletteFields(Palette16(), "Name: %n"), "Name: ");
    EXPECT_EQ(PaletteTextFormat::expandPaletteFields(Palette16(), "[%f%c]"), "[]");

    // In an entry, a backslash, a percent sign and i give the index.
    EXPECT_EQ(writeText(PaletteTextFormat("", "", "\\%i\\t", "", ""), threeEntries()), "0\t1\t2\t");
    EXPECT_EQ(writeText(PaletteTextFormat("", "%n\\n", "\\%r", "\\n", "\\n-- %c"), p),
        "Sunset\n\n-- warm");
}

TEST(PaletteTextFormat, HintTextIsNeverScannedAgain)
{
    // A name or comment holding placeholder-like text or backslashes is
    // written as it stands, in every part and through the entry expansion.
    Palette16 p = threeEntries();
    p.setHint(Palette16::HINT_NAME, "50%c off %r\\n");
    p.setHint(Palette16::HINT_COMMENT, "%n %i %R");
    p.setHint(Palette16::HINT_FILE, "%c");

    EXPECT_EQ(PaletteTextFormat::expandPaletteFields(p, "%f|%n|%c"), "%c|50%c off %r\\n|%n %i %R");
    PaletteTextFormat f("", "%n;", "%i=%c", ",%n,", ";%f");
    EXPECT_EQ(writeText(f, p, {0, 1}), "50%c off %r\\n;0=%n %i %R,50%c off %r\\n,1=%n %i %R;%c");

    // An empty hint does not join the text around it into a placeholder.
    Palette16 bare = threeEntries();
    bare.setHint(Palette16::HINT_NAME, "");
    EXPECT_EQ(writeText(PaletteTextFormat("", "%%nc", "%%ni", "", ""), bare, {2}), "%c%i");
}

TEST(PaletteTextFormat, WritesThroughTheNamedCodec)
{
    Palette16 p;
    p.setHint(Palette16::HINT_NAME, "\xc3\x84"); // "Ä" as UTF-8 bytes
    auto bytesOf = [&](const char* codec) {
        QByteArray out;
        QTextStream s(&out);
        s.setCodec("UTF-8");
        PaletteTextFormat(codec, "%n", "", "", "").write(p, {}, &s, 10);
        s.flush();
        return out;
    };
    EXPECT_EQ(bytesOf("ISO-8859-1"), QByteArray("\xc4"));
    EXPECT_EQ(bytesOf("UTF-16LE"), QByteArray("\xc4\x00", 2));
    // An unknown codec leaves the stream's own.
    EXPECT_EQ(bytesOf("no-such-codec"), QByteArray("\xc3\x84"));
}
