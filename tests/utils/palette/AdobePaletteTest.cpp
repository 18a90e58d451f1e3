/*
 * Checks the Adobe swatch reader and writer through PaletteIO. Tests either write hand-built
 * big-endian words to a temporary file and import it, or export a palette and compare the exact
 * bytes. The fixture's read helper always uses the same file, p.aco. The unsupported and truncated
 * helpers build the exact error texts for that path. Cases cover both file sections, counts above
 * 32767, a colour space other than 0, files cut short, unopenable paths and the export limit of
 * 65535 colours.
 */
#include "FormatTestUtil.h"

#include "utils/palette/AdobePalette.h"

using namespace hmtest;
using namespace palette_test;

namespace {

// Big-endian words.
std::string words(std::initializer_list<unsigned int> values)
{
    // Each value becomes two bytes, high byte first, and anything above 16 bits is dropped; for
    // example, 0x12345 gives 0x23 then 0x45.
    std::string s;
    for (unsigned int v : values) {
        s += static_cast<char>((v >> 8) & 0xFF);
        s += static_cast<char>(v & 0xFF);
    }
    return s;
}

class AdobePaletteTest : public TempDirTest {
protected:
    Palette16 read(const std::string& content)
    {
        writeFile(path("p.aco"), content);
        return PaletteIO::importPalette(path("p.aco"), PF_ADOBE);
    }
    std::string unsupported() const
    {
        return "Palette file\n'" + path("p.aco")
            + "'\nuses an unsupported encoding.\nOnly RGB-palettes are supported.";
    }
    std::string truncated() const
    {
        return "Palette file\n'" + path("p.aco") + "'\nends before all of its colours were read.";
    }
};

TEST_F(AdobePaletteTest, WritesExactBytesAndReadsThemBack)
{
    Palette16 p;
    p.addColor(65535, 32768, 1, 0);
    PaletteIO::exportAco(path("p.aco"), p);
    // The file holds the version 1, the count 1, colour space 0, the three 16-bit channels and a
    // zero fourth word; the stored alpha 0 is not written.
    EXPECT_EQ(readFile(path("p.aco")), words({1, 1, 0, 0xFFFF, 0x8000, 0x0001, 0}));
    // On reading, alpha always comes back as 65535, whatever was exported.
    EXPECT_EQ(describe(PaletteIO::importPalette(path("p.aco"), PF_ADOBE)), "(65535,32768,1,65535)");

    PaletteIO::exportAco(path("p.aco"), Palette16());
    // An empty palette is only the version word and a zero count.
    EXPECT_EQ(readFile(path("p.aco")), words({1, 0}));
    EXPECT_TRUE(PaletteIO::importPalette(path("p.aco"), PF_ADOBE).colors.empty());
}

TEST_F(AdobePaletteTest, VersionTwoNamesAreSkippedAndSecondSectionIgnored)
{
    // Version 1 section of two colours, then the version 2 section.
    const std::string v1 = words({1, 2, 0, 100, 200, 300, 9, 0, 400, 500, 600, 9});
    // In a version 2 entry, each colour is followed by a name: a two-word length, then that many
    // words ('A',0 here has length 2).
    const std::string v2
        = words({2, 2, 0, 100, 200, 300, 9, 0, 2, 'A', 0, 0, 400, 500, 600, 9, 0, 1, 'B'});
    // Once the version 1 section is read, the version 2 section after it is not read at all.
    // Alone, its names are skipped and the same colours result.
    EXPECT_EQ(describe(read(v1 + v2)), "(100,200,300,65535)(400,500,600,65535)");
    EXPECT_EQ(describe(read(v2)), "(100,200,300,65535)(400,500,600,65535)");
}

TEST_F(AdobePaletteTest, CountIsUnsigned)
{
    // 40000 does not fit a signed 16-bit count. Each entry is five words: space 0, red i, then
    // zeros.
    std::string content = words({1, 40000});
    for (unsigned int i = 0; i < 40000; ++i)
        content += words({0, i, 0, 0, 0});
    const Palette16 p = read(content);
    ASSERT_EQ(p.colors.size(), 40000u);
    // The red of the last entry equals its index, so no entry was lost or shifted.
    EXPECT_EQ(p.colors[39999].r, 39999u);
}

TEST_F(AdobePaletteTest, NonRgbColorSpaceFailsAtOnce)
{
    // The first two entries use space 0 and the third names space 1. The whole import throws, and
    // the two readable colours are not returned.
    const std::string hsbThird = words({1, 3, 0, 1, 2, 3, 0, 0, 4, 5, 6, 0, 1, 7, 8, 9, 0});
    EXPECT_TRUE(throwsDescribed([&] { read(hsbThird); }, ADOBE_CAPTION, unsupported()));
}

TEST_F(AdobePaletteTest, TruncatedFilesFailWithoutInventedColors)
{
    // A version 2 file with two named entries (names "abc" and empty), complete to its last word.
    const std::string full = words({2, 2, 0, 1, 2, 3, 0, 0, 3, 'a', 'b', 'c', 0, 4, 5, 6, 0, 0, 0});
    // Every proper prefix is missing something the counts announce.
    for (std::size_t n = 0; n < full.size(); ++n)
        EXPECT_TRUE(throwsDescribed([&] { read(full.substr(0, n)); }, ADOBE_CAPTION, truncated()))
            << n;
    // Every prefix, from the empty file up, fails as truncated, while the full bytes read cleanly.
    EXPECT_EQ(describe(read(full)), "(1,2,3,65535)(4,5,6,65535)");

    // A lying count: 65535 colours announced, one present.
    EXPECT_TRUE(throwsDescribed(
        [&] {
            // 65535 colours are announced but one entry is present; the import fails as truncated
            // instead of returning padded colours.
            read(words({1, 0xFFFF, 0, 1, 2, 3, 0}));
        },
        ADOBE_CAPTION, truncated()));
}

TEST_F(AdobePaletteTest, RefusesMissingFileAndFolder)
{
    // A missing file and a folder both give the same open error.
    for (const std::string& p : {path("missing.aco"), dir()})
        EXPECT_TRUE(throwsDescribed([&] { PaletteIO::importPalette(p, PF_ADOBE); }, ADOBE_CAPTION,
            fileMessage("Could not open file", p)));
}

TEST_F(AdobePaletteTest, RefusesMoreColorsThanTheCountHoldsBeforeCreatingTheFile)
{
    Palette16 big;
    // 65536 colours is one more than the 16-bit count can hold.
    big.colors.assign(65536, RGBAColor<unsigned int>(1, 2, 3, 65535));
    EXPECT_TRUE(throwsDescribedPrefix([&] { PaletteIO::exportAco(path("big.aco"), big); },
        "Error on palette export",
        "The palette holds 65536 colours; an Adobe swatch file holds at most 65535."));
    // The refusal happens before the destination file is created.
    EXPECT_FALSE(fileExists(path("big.aco")));

    // At 65535 colours the export succeeds and every colour reads back.
    big.colors.pop_back();
    PaletteIO::exportAco(path("big.aco"), big);
    EXPECT_EQ(PaletteIO::importPalette(path("big.aco"), PF_ADOBE).colors.size(), 65535u);
}

} // namespace
