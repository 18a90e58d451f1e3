/*
 * Tests the Microsoft RIFF palette reader and writer. riff() assembles a file from chosen tags,
 * sizes, version, count and raw entries, so a test can break one piece at a time. The fixture
 * writes that content to p.pal, imports it as PF_MICROSOFT and builds the expected error text for
 * that path. The checks cover exact export bytes, the ignored flags byte, each header error
 * message, truncated files, the signed entry count, unopenable paths and the 32767-colour export
 * limit.
 */
#include "FormatTestUtil.h"

#include "utils/palette/RiffPalette.h"

using namespace hmtest;
using namespace palette_test;

namespace {

// A RIFF palette with the given pieces; entries are raw bytes.
std::string riff(const std::string& magic, const std::string& form, const std::string& chunk,
    unsigned int chunkSize, unsigned int version, unsigned int count, const std::string& entries)
{
    // The RIFF size counts the form tag (4), the chunk tag and size (8), version and count (4) and
    // the entries. The chunk size is passed separately so that a test can make it disagree.
    return magic + le32(4 + 8 + 4 + static_cast<unsigned int>(entries.size())) + form + chunk
        + le32(chunkSize) + le16(version) + le16(count) + entries;
}

class RiffPaletteTest : public TempDirTest {
protected:
    Palette16 read(const std::string& content)
    {
        writeFile(path("p.pal"), content);
        return PaletteIO::importPalette(path("p.pal"), PF_MICROSOFT);
    }
    std::string message(const std::string& text) const
    {
        // Header errors put a space before the newline, unlike the "Could not open file" message
        // built by fileMessage.
        return text + " \n'" + path("p.pal") + "'.";
    }
};

TEST_F(RiffPaletteTest, WritesExactBytes)
{
    Palette16 p;
    p.addColor(65535, 32768, 1, 0);
    PaletteIO::exportRiff(path("p.pal"), p);
    // One colour gives RIFF size 4 + 8 + 4 + 4 = 20 and chunk size 4 + 4 * 1 = 8. Each channel
    // keeps its high byte (65535 becomes 0xFF, 32768 becomes 0x80, 1 becomes 0), and the fourth
    // byte is written as 0 even though the alpha is 0.
    EXPECT_EQ(readFile(path("p.pal")),
        "RIFF" + le32(20) + "PAL data" + le32(8) + le16(768) + le16(1)
            + bytes({0xFF, 0x80, 0x00, 0x00}));
    PaletteIO::exportRiff(path("p.pal"), Palette16());
    EXPECT_EQ(
        readFile(path("p.pal")), "RIFF" + le32(16) + "PAL data" + le32(4) + le16(768) + le16(0));
    EXPECT_TRUE(PaletteIO::importPalette(path("p.pal"), PF_MICROSOFT).colors.empty());
}

TEST_F(RiffPaletteTest, EntriesAreOpaqueWhateverTheFlagsByte)
{
    // The fourth byte holds flags (0 as written, 1 = PC_RESERVED, ...): never
    // alpha, or every palette this library wrote would load transparent.
    const Palette16 p = read(
        riff("RIFF", "PAL ", "data", 12, 768, 2, bytes({0xFF, 0x80, 0x00, 0x00, 1, 2, 3, 0x01})));
    // Each byte is shifted left by 8 and alpha becomes 65535, whatever the fourth byte holds.
    EXPECT_EQ(describe(p), "(65280,32768,0,65535)(256,512,768,65535)");

    Palette16 written;
    written.addColor(65535, 32768, 1, 0);
    PaletteIO::exportRiff(path("w.pal"), written);
    EXPECT_EQ(
        describe(PaletteIO::importPalette(path("w.pal"), PF_MICROSOFT)), "(65280,32768,0,65535)");
}

TEST_F(RiffPaletteTest, RejectsWrongHeadersWithTheirMessages)
{
    const std::string entry = bytes({1, 2, 3, 0});
    struct Case {
        std::string content;
        const char* text;
    };
    const Case cases[] = {
        {riff("RIFX", "PAL ", "data", 8, 768, 1, entry), "False header in"},
        {riff("RIFF", "PAL1", "data", 8, 768, 1, entry), "First entry is not a palette in"},
        {riff("RIFF", "PAL ", "date", 8, 768, 1, entry), "False data chunk in"},
        {riff("RIFF", "PAL ", "data", 12, 768, 1, entry), "Mismatching length in"},
        {riff("RIFF", "PAL ", "data", 8, 769, 1, entry), "Unsupported palette version in"},
        {"", "False header in"},
        {"RIF", "False header in"},
        {"JASC-PAL\r\n0100\r\n", "False header in"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(throwsDescribed([&] { read(c.content); }, RIFF_CAPTION, message(c.text)))
            << c.text;
}

TEST_F(RiffPaletteTest, TruncatedFilesFailWithMismatchingLength)
{
    // The full file is 32 bytes. Cuts at 5 and 7 fall in the RIFF size, 17 in the chunk size, 21
    // and 23 in the version and count, and 27 to 31 in the entries. Cuts at 20 and 24 end exactly
    // at a field boundary, and every cut gets the length error.
    const std::string full
        = riff("RIFF", "PAL ", "data", 12, 768, 2, bytes({1, 2, 3, 0, 4, 5, 6, 0}));
    // Cut inside a number or an entry (the tags are whole at these lengths).
    for (std::size_t n : {5u, 7u, 17u, 20u, 21u, 23u, 24u, 27u, 30u, 31u})
        EXPECT_TRUE(throwsDescribed(
            [&] { read(full.substr(0, n)); }, RIFF_CAPTION, message("Mismatching length in")))
            << n;
    // A count of 32767 with a matching chunk size but one entry present.
    EXPECT_TRUE(throwsDescribed(
        [&] {
            // 4 * 32767 + 4 = 131072 matches the declared count, but only 4 entry bytes follow.
            read(riff("RIFF", "PAL ", "data", 4 * 32767 + 4, 768, 32767, bytes({1, 2, 3, 0})));
        },
        RIFF_CAPTION, message("Mismatching length in")));
}

TEST_F(RiffPaletteTest, CountIsSigned)
{
    // -1 entries with chunk size 0 (= 4 * -1 + 4): an empty palette, nothing read.
    EXPECT_TRUE(read(riff("RIFF", "PAL ", "data", 0, 768, 0xFFFF, "")).colors.empty());
    // 0x8000 reads as -32768, so the expected size is 4 * -32768 + 4, which does not match 131076.
    EXPECT_TRUE(throwsDescribed(
        [&] { read(riff("RIFF", "PAL ", "data", 4 * 0x8000 + 4, 768, 0x8000, "")); }, RIFF_CAPTION,
        message("Mismatching length in")));
}

TEST_F(RiffPaletteTest, RefusesMissingFileAndFolder)
{
    // Opening a folder fails with the same message as a missing file.
    for (const std::string& p : {path("missing.pal"), dir()})
        EXPECT_TRUE(throwsDescribed([&] { PaletteIO::importPalette(p, PF_MICROSOFT); },
            RIFF_CAPTION, fileMessage("Could not open file", p)));
}

TEST_F(RiffPaletteTest, RefusesMoreEntriesThanTheSignedCountHoldsBeforeCreatingTheFile)
{
    Palette16 big;
    big.colors.assign(32768, RGBAColor<unsigned int>(1 << 8, 2 << 8, 3 << 8, 65535));
    // 32768 does not fit the signed 16-bit count. The export refuses before the output file
    // exists, while 32767 colours still write and read back.
    EXPECT_TRUE(throwsDescribedPrefix([&] { PaletteIO::exportRiff(path("big.pal"), big); },
        "Error on palette export",
        "The palette holds 32768 colours; a Microsoft palette holds at most 32767."));
    EXPECT_FALSE(fileExists(path("big.pal")));

    big.colors.pop_back();
    PaletteIO::exportRiff(path("big.pal"), big);
    EXPECT_EQ(PaletteIO::importPalette(path("big.pal"), PF_MICROSOFT).colors.size(), 32767u);
}

} // namespace
