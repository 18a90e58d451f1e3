/*
 * Checks the GIF palette writer and reader against libgd. Export paints each colour as one cell of
 * a grid, and the result must match, byte for byte, the image that expectedGif builds with libgd.
 * Import reads an image's colour table back. The fixture registers the render options in SetUp;
 * tests set columns and cell sizes before calling write. Error cases check that bad grids, too
 * many colours and option errors throw before the destination file is created or changed, and that
 * unreadable files fail without printing to stderr.
 */
#include "FormatTestUtil.h"

#include <gd.h>

#include <climits>
#include <memory>

#include "utils/palette/GifPalette.h"

using namespace hmtest;
using namespace palette_test;

namespace {

const std::string WRITE = "Error on writing GIF image";
const std::string READ = "Error on parsing GIF image";

struct GdDeleter {
    // Lets unique_ptr free libgd images with gdImageDestroy on every return path, including failed
    // assertions.
    void operator()(gdImage* im) const { gdImageDestroy(im); }
};
typedef std::unique_ptr<gdImage, GdDeleter> GdPtr;

// libgd's own GIF encoding of an image, for whole-file comparisons.
std::string gifBytes(gdImagePtr im)
{
    int size = 0;
    // gdImageGifPtr allocates the encoded buffer; it is copied into the string and then released
    // with gdFree.
    void* data = gdImageGifPtr(im, &size);
    std::string bytes(static_cast<const char*>(data), static_cast<std::size_t>(size));
    gdFree(data);
    return bytes;
}

GdPtr loadGif(const std::string& file)
{
    const std::string bytes = readFile(file);
    // libgd returns null for data it cannot decode, leaving the pointer empty; callers assert on
    // it.
    return GdPtr(
        gdImageCreateFromGifPtr(static_cast<int>(bytes.size()), const_cast<char*>(bytes.data())));
}

// The image the writer should produce, built here cell by cell.
std::string expectedGif(const Palette16& p, int columns, int cellW, int cellH)
{
    const int n = static_cast<int>(p.colors.size());
    // Rows are rounded up: 10 colours in 4 columns give 3 rows.
    const int rows = (n + columns - 1) / columns;
    GdPtr im(gdImageCreate(columns * cellW, rows * cellH));
    for (int k = 0; k < n; ++k) {
        const auto& c = p.colors[k];
        // Only the high byte of each channel is used. Colours are allocated in order, so colour k
        // gets palette index k.
        const int slot = gdImageColorAllocate(im.get(), c.r >> 8, c.g >> 8, c.b >> 8);
        // Cell k lies at column k % columns and row k / columns. The rectangle's corners are
        // inclusive, hence the -1. Cells past the last colour keep index 0.
        gdImageFilledRectangle(im.get(), (k % columns) * cellW, (k / columns) * cellH,
            (k % columns) * cellW + cellW - 1, (k / columns) * cellH + cellH - 1, slot);
    }
    return gifBytes(im.get());
}

Palette16 numbered(int n)
{
    Palette16 p;
    // Red is i % 256, green its complement, and blue i / 256, each moved to the high byte, so the
    // colours differ for every count these tests use.
    for (int i = 0; i < n; ++i)
        p.addColor(static_cast<unsigned int>(i % 256) << 8,
            static_cast<unsigned int>(255 - i % 256) << 8, static_cast<unsigned int>(i / 256) << 8,
            65535);
    return p;
}

class GifPaletteTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        registerRenderOptions(options_);
    }
    void cells(const char* w, const char* h)
    {
        options_.setValue("cell-width", w);
        options_.setValue("cell-height", h);
    }
    // Goes through the general exportPalette with PF_GIF and the fixture's options.
    void write(const Palette16& p) { PaletteIO::exportPalette(p, path("p.gif"), PF_GIF, options_); }
    OptionsCont options_;
};

TEST_F(GifPaletteTest, TenColorsInFourColumns)
{
    // 10 colours in 4 columns of 8x8 cells give a 32x24 image.
    options_.setValue("columns", "4");
    cells("8", "8");
    const Palette16 p = numbered(10);
    write(p);
    EXPECT_EQ(readFile(path("p.gif")), expectedGif(p, 4, 8, 8));
    GdPtr im = loadGif(path("p.gif"));
    ASSERT_TRUE(im);
    EXPECT_EQ(gdImageSX(im.get()), 32);
    EXPECT_EQ(gdImageSY(im.get()), 24);
    // Last row: colours 8 and 9, then two cells of colour 0.
    EXPECT_EQ(gdImageGetPixel(im.get(), 4, 20), 8);
    EXPECT_EQ(gdImageGetPixel(im.get(), 12, 20), 9);
    EXPECT_EQ(gdImageGetPixel(im.get(), 20, 20), 0);
    EXPECT_EQ(gdImageGetPixel(im.get(), 31, 23), 0);
}

TEST_F(GifPaletteTest, DefaultColumnsAreTheColorCount)
{
    // No columns value is set, so the three colours lie in one row: 3 x 5 = 15 wide and 7 high.
    cells("5", "7");
    const Palette16 p = numbered(3);
    write(p);
    EXPECT_EQ(readFile(path("p.gif")), expectedGif(p, 3, 5, 7));
    GdPtr im = loadGif(path("p.gif"));
    ASSERT_TRUE(im);
    EXPECT_EQ(gdImageSX(im.get()), 15);
    EXPECT_EQ(gdImageSY(im.get()), 7);
}

TEST_F(GifPaletteTest, MoreThan256ColorsFail)
{
    cells("1", "1");
    // 300 colours exceed the 256 palette entries of a GIF; no file is created.
    EXPECT_TRUE(throwsDescribed([&] { write(numbered(300)); }, WRITE, "Too many colors."));
    EXPECT_FALSE(fileExists(path("p.gif")));
    // Exactly 256 colours in one row of 1x1 cells still succeeds.
    write(numbered(256));
    EXPECT_EQ(readFile(path("p.gif")), expectedGif(numbered(256), 256, 1, 1));
}

TEST_F(GifPaletteTest, UnsoundGridsFailBeforeTheFileIsTouched)
{
    // The file is filled first so each case can show it is left untouched.
    writeFile(path("p.gif"), "precious");
    struct Case {
        int colors;
        const char* columns; // nullptr: no value
        const char* w;
        const char* h;
        const char* message;
    };
    const Case cases[] = {
        {0, nullptr, "4", "4", "The palette has no colours: there is nothing to paint."},
        {0, "3", "4", "4", "The palette has no colours: there is nothing to paint."},
        {3, "0", "4", "4", "The number of columns is 0; it must be at least 1."},
        {3, "-2", "4", "4", "The number of columns is -2; it must be at least 1."},
        {3, nullptr, "0", "4", "The cells are 0 x 4 pixels; both sides must be at least 1."},
        {3, nullptr, "4", "-1", "The cells are 4 x -1 pixels; both sides must be at least 1."},
        {256, nullptr, "300", "1",
            "The image would be 76800 x 1 pixels; a GIF image is at most 65535 pixels wide and "
            "high."},
        {2, "1", "1", "40000",
            "The image would be 1 x 80000 pixels; a GIF image is at most 65535 pixels wide and "
            "high."},
        {2, "2147483647", "2147483647", "2147483647",
            "The image would be 4611686014132420609 x 2147483647 pixels; a GIF image is at most "
            "65535 pixels wide and high."},
    };
    for (const Case& c : cases) {
        // A fresh container for each case, so no value set in an earlier case carries over.
        OptionsCont o;
        registerRenderOptions(o);
        if (c.columns)
            o.setValue("columns", c.columns);
        o.setValue("cell-width", c.w);
        o.setValue("cell-height", c.h);
        EXPECT_TRUE(throwsDescribed(
            [&] { PaletteIO::exportPalette(numbered(c.colors), path("p.gif"), PF_GIF, o); }, WRITE,
            c.message))
            << c.message;
        EXPECT_EQ(readFile(path("p.gif")), "precious");
    }
}

TEST_F(GifPaletteTest, OptionErrorsPassThrough)
{
    OptionsCont none;
    // Errors from the options container come through unchanged as plain messages, not wrapped in
    // the GIF write caption.
    EXPECT_TRUE(
        throwsMessage([&] { PaletteIO::exportPalette(numbered(2), path("p.gif"), PF_GIF, none); },
            "The option 'columns' is not known."));
    OptionsCont onlyColumns;
    onlyColumns.addOption("columns", new Option_Integer());
    EXPECT_TRUE(throwsMessage(
        [&] { PaletteIO::exportPalette(numbered(2), path("p.gif"), PF_GIF, onlyColumns); },
        "This is not an integer option!"));
    // options_ has every option registered but no values set.
    EXPECT_TRUE(throwsMessage(
        [&] { PaletteIO::exportPalette(numbered(2), path("p.gif"), PF_GIF, options_); },
        "The option is not set!"));
    // None of the three failures creates the file.
    EXPECT_FALSE(fileExists(path("p.gif")));
}

TEST_F(GifPaletteTest, ReadsTheFullColorTableWhenEveryEntryIsUsed)
{
    GdPtr im(gdImageCreate(16, 1));
    // Each of the 16 colours is painted once, so every table entry is in use.
    for (int i = 0; i < 16; ++i)
        gdImageSetPixel(im.get(), i, 0, gdImageColorAllocate(im.get(), i * 16, 255 - i, i));
    writeFile(path("t.gif"), gifBytes(im.get()));
    const Palette16 p = PaletteIO::importPalette(path("t.gif"), PF_GIF);
    ASSERT_EQ(p.colors.size(), 16u);
    for (unsigned int i = 0; i < 16; ++i) {
        // Each byte is read back into the high byte, with alpha 65535.
        EXPECT_EQ(p.colors[i], RGBAColor<unsigned int>(i * 16 << 8, (255 - i) << 8, i << 8, 65535))
            << i;
    }
}

TEST_F(GifPaletteTest, TrailingUnusedEntriesAreLeftOutAsLibgdReportsThem)
{
    // Four colours in the table, only the first two painted.
    GdPtr im(gdImageCreate(2, 1));
    // Four colours are allocated. Pixel 0 keeps index 0 and pixel 1 gets index 1, so indexes 2 and
    // 3 are never painted.
    for (int i = 0; i < 4; ++i)
        gdImageColorAllocate(im.get(), 10 * i, 0, 0);
    gdImageSetPixel(im.get(), 1, 0, 1);
    writeFile(path("t.gif"), gifBytes(im.get()));
    EXPECT_EQ(
        describe(PaletteIO::importPalette(path("t.gif"), PF_GIF)), "(0,0,0,65535)(2560,0,0,65535)");
}

TEST_F(GifPaletteTest, BadFilesFailQuietly)
{
    // A text file, an empty file and a GIF header cut after two size bytes. All three open but
    // fail to decode, which gives a different message from the open failures below.
    writeFile(path("text.gif"), "GIMP Palette\n");
    writeFile(path("empty.gif"), "");
    writeFile(path("cut.gif"), "GIF89a\x10\0");
    ::testing::internal::CaptureStderr();
    for (const char* name : {"text.gif", "empty.gif", "cut.gif"})
        EXPECT_TRUE(throwsDescribed([&] { PaletteIO::importPalette(path(name), PF_GIF); }, READ,
            fileMessage("Could not read file", path(name))));
    for (const std::string& p : {path("missing.gif"), dir()})
        EXPECT_TRUE(throwsDescribed([&] { PaletteIO::importPalette(p, PF_GIF); }, READ,
            fileMessage("Could not open file", p)));
    // Nothing, including any message from libgd, may reach stderr.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

} // namespace
