// GIF reading and writing: the bytes written, round trips, peers (Pillow,
// gifsicle), the real GIF files and hostile files.

#include <QDir>
#include <QFileInfo>

#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <sstream>

#include "ImageTestUtil.h"
#include "utils/image/GifIO.h"
#include "utils/image/HMImage.h"

using namespace imagetest;

namespace {

// Builds a Format_Indexed8 image whose table has colors entries, entry i being (i, 255 - i, 3i mod
// 256), the 8-bit twin of rampPalette; bytes gives the indexes row by row and must hold w × h
// values.
QImage indexedImage(int w, int h, const std::vector<unsigned char>& bytes, int colors)
{
    QImage img(w, h, QImage::Format_Indexed8);
    QVector<QRgb> table;
    for (int i = 0; i < colors; ++i)
        table.append(qRgb(i, 255 - i, (i * 3) & 255));
    img.setColorTable(table);
    // Pixels go through scanLine because Qt pads each row to 4 bytes, so bytes cannot be copied as
    // one block.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.scanLine(y)[x] = bytes[size_t(y * w + x)];
    return img;
}

// Same colours as indexedImage's table, shifted into the high byte of each 16-bit channel and
// fully opaque, so packing this palette to 8 bits gives exactly that table.
Palette<unsigned int> rampPalette(int n)
{
    Palette<unsigned int> p;
    for (int i = 0; i < n; ++i)
        p.addColor(unsigned(i) << 8, unsigned(255 - i) << 8, unsigned((i * 3) & 255) << 8, 65535);
    return p;
}

// Values 0, 1, …, modulo - 1 repeated up to length n; modulo must be above zero.
std::vector<unsigned char> sequence(size_t n, int modulo)
{
    std::vector<unsigned char> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<unsigned char>(i % size_t(modulo));
    return v;
}

// A GIF made with giflib's encoder directly, for reader cases our writer
// never produces (local maps, offsets, interlace, several images).
struct GifFrame {
    // Position and size of the image inside the logical screen.
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<unsigned int> localMap; // 0xRRGGBB, empty for none
    bool interlace = false;
    std::vector<unsigned char> pixels; // row by row
};

// Turns 0xRRGGBB values into a giflib map; an empty list gives nullptr, which the writer calls
// take as no map. Callers here pass 2, 8 or 256 entries.
ColorMapObject* mapOf(const std::vector<unsigned int>& colors)
{
    if (colors.empty())
        return nullptr;
    ColorMapObject* m = GifMakeMapObject(int(colors.size()), nullptr);
    for (size_t i = 0; i < colors.size(); ++i) {
        m->Colors[i].Red = GifByteType(colors[i] >> 16);
        m->Colors[i].Green = GifByteType(colors[i] >> 8);
        m->Colors[i].Blue = GifByteType(colors[i]);
    }
    return m;
}

// Writes a GIF with giflib's own encoder: a screen with colour resolution 8 and background index
// 0, then each frame with its descriptor and optional local map. A failed ASSERT returns from this
// helper, not from the calling test.
void craftGif(const std::string& path, int screenW, int screenH,
    const std::vector<unsigned int>& globalMap, const std::vector<GifFrame>& frames)
{
    int err = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &err);
    ASSERT_TRUE(gif);
    ColorMapObject* global = mapOf(globalMap);
    ASSERT_EQ(EGifPutScreenDesc(gif, screenW, screenH, 8, 0, global), GIF_OK);
    if (global)
        GifFreeMapObject(global);
    for (const GifFrame& f : frames) {
        ColorMapObject* local = mapOf(f.localMap);
        ASSERT_EQ(
            EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlace, local), GIF_OK);
        if (local)
            GifFreeMapObject(local);
        std::vector<int> rows;
        // EGifPutLine takes rows in stream order, so an interlaced frame is fed in the four GIF
        // passes: rows 0, 8, 16…, then 4, 12…, then 2, 6…, then the odd rows. For height 9 that is
        // 0, 8, 4, 2, 6, 1, 3, 5, 7.
        if (f.interlace) {
            const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int r = start[pass]; r < f.height; r += step[pass])
                    rows.push_back(r);
        } else {
            for (int r = 0; r < f.height; ++r)
                rows.push_back(r);
        }
        for (int r : rows) {
            std::vector<GifPixelType> line(
                f.pixels.begin() + r * f.width, f.pixels.begin() + (r + 1) * f.width);
            ASSERT_EQ(EGifPutLine(gif, line.data(), f.width), GIF_OK);
        }
    }
    ASSERT_EQ(EGifCloseFile(gif, &err), GIF_OK);
}

std::vector<unsigned char> row(const QImage& img, int y)
{
    // Copies only width bytes, leaving out Qt's row padding, so rows of different images compare
    // equal.
    return std::vector<unsigned char>(img.constScanLine(y), img.constScanLine(y) + img.width());
}

size_t find(const std::vector<unsigned char>& hay, const std::vector<unsigned char>& needle,
    size_t from = 0)
{
    // Plain search for the first index at or after from where needle occurs in full; npos when
    // there is none.
    for (size_t i = from; i + needle.size() <= hay.size(); ++i)
        if (std::equal(needle.begin(), needle.end(), hay.begin() + long(i)))
            return i;
    return std::string::npos;
}

class GifTest : public ::testing::Test {
protected:
    // Each test gets its own temporary folder; path and spath name the same file as QString or
    // std::string.
    hmtest::TempDir tmp_;
    QString path(const char* name) const { return QString::fromStdString(tmp_.path(name)); }
    std::string spath(const char* name) const { return tmp_.path(name); }
};

} // namespace

TEST_F(GifTest, ScreenDescriptorDeclaresTheGlobalMapSize)
{
    struct Case {
        int colors;
        unsigned char packed;
    };
    // The packed byte holds the global map flag (0x80), colour resolution 8 bits (0x70) and a size
    // n meaning 2^(n+1) entries: 2 colours give 0xF0, 16 give 0xF3, 256 give 0xF7.
    for (const Case& c : {Case {2, 0xF0}, Case {16, 0xF3}, Case {256, 0xF7}}) {
        const QImage img = indexedImage(3, 2, sequence(6, c.colors), c.colors);
        ASSERT_TRUE(writeGIF(img, rampPalette(c.colors), path("out.gif"))) << c.colors;
        const std::vector<unsigned char> bytes = readBytes(spath("out.gif"));
        // The 13 bytes of header and screen descriptor come first, then 3 bytes per map entry.
        ASSERT_GT(bytes.size(), size_t(13 + 3 * c.colors));
        // A single image is written as GIF87a; width 3 and height 2 are little-endian 16-bit
        // values at bytes 6 to 9.
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF87a");
        EXPECT_EQ(bytes[6] | (bytes[7] << 8), 3);
        EXPECT_EQ(bytes[8] | (bytes[9] << 8), 2);
        EXPECT_EQ(bytes[10], c.packed) << c.colors;
        // The colour map: the palette's high bytes in order.
        EXPECT_EQ(bytes[13 + 3 * (c.colors - 1)], c.colors - 1);
        EXPECT_EQ(bytes[13 + 3 * (c.colors - 1) + 1], 255 - (c.colors - 1));
        EXPECT_EQ(bytes[13 + 3 * c.colors], 0x2C); // the image descriptor follows the map
    }
}

TEST_F(GifTest, RoundTripKeepsSizePaletteAndIndexes)
{
    const QImage img = indexedImage(7, 5, sequence(35, 16), 16);
    ASSERT_TRUE(writeGIF(img, rampPalette(16), path("rt.gif")));
    std::unique_ptr<QImage> back(readGIF(path("rt.gif")));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->format(), QImage::Format_Indexed8);
    EXPECT_EQ(back->size(), QSize(7, 5));
    // The reader rebuilds the table from the file's map, so it must equal the palette packed to 8
    // bits.
    EXPECT_EQ(back->colorTable(), paletteToColorTable(rampPalette(16)));
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(row(*back, y), row(img, y)) << y;
}

TEST_F(GifTest, RefusedWritesLeaveAnExistingFileAlone)
{
    const std::vector<unsigned char> existing = {'k', 'e', 'e', 'p'};
    const QImage img = indexedImage(2, 2, {0, 1, 1, 0}, 2);
    struct Case {
        const char* what;
        QImage image;
        int colors;
    };
    const std::vector<Case> cases = {
        {"3 entries", img, 3},
        {"300 entries", img, 300},
        {"0 entries", img, 0},
        {"not indexed", img.convertToFormat(QImage::Format_ARGB32), 2},
        {"null image", QImage(), 2},
        {"too wide", QImage(65536, 1, QImage::Format_Indexed8), 2},
    };
    // keep.gif is rewritten before every case, so each refusal is checked against the same four
    // bytes. Palettes of 3, 300 and 0 entries fit no GIF map size, and width 65536 exceeds the
    // 16-bit width field.
    for (const Case& c : cases) {
        writeBytes(spath("keep.gif"), existing);
        EXPECT_FALSE(writeGIF(c.image, rampPalette(c.colors), path("keep.gif"))) << c.what;
        EXPECT_EQ(readBytes(spath("keep.gif")), existing) << c.what;
    }
    for (int colors : {3, 300}) {
        // The animation writer refuses the same palette sizes before touching the file.
        EXPECT_EQ(gifOpenAnimation(rampPalette(colors), 1, 4, 4, path("keep.gif")), nullptr);
        EXPECT_EQ(readBytes(spath("keep.gif")), existing);
    }
    // A screen width of 0, or of 70000, which exceeds 16 bits, is refused as well.
    EXPECT_EQ(gifOpenAnimation(rampPalette(4), 1, 0, 4, path("keep.gif")), nullptr);
    EXPECT_EQ(gifOpenAnimation(rampPalette(4), 1, 70000, 4, path("keep.gif")), nullptr);
    EXPECT_EQ(readBytes(spath("keep.gif")), existing);
    // Writing into a folder that does not exist fails.
    EXPECT_FALSE(writeGIF(img, rampPalette(2), path("no/such/folder/x.gif")));
}

TEST_F(GifTest, WritingLeavesBytesBeyondTheMapInTheImage)
{
    // Indexes 7 and 200 lie beyond the 4-entry map; both writers must leave the caller's pixels as
    // they were.
    QImage img = indexedImage(4, 1, {0, 3, 7, 200}, 4);
    const std::vector<unsigned char> before = row(img, 0);
    ASSERT_TRUE(writeGIF(img, rampPalette(4), path("mask.gif")));
    EXPECT_EQ(row(img, 0), before);

    GifFileType* gif = gifOpenAnimation(rampPalette(4), 1, 4, 1, path("anim.gif"));
    ASSERT_TRUE(gif);
    EXPECT_TRUE(gifAddFrame(gif, img, 5));
    EXPECT_TRUE(gifClose(gif));
    EXPECT_EQ(row(img, 0), before);

    // giflib keeps as many low bits as the map has.
    std::unique_ptr<QImage> back(readGIF(path("mask.gif")));
    ASSERT_TRUE(back);
    // With 2 bits kept, 7 reads back as 3 and 200 (binary 11001000) as 0.
    EXPECT_EQ(row(*back, 0), (std::vector<unsigned char> {0, 3, 3, 0}));
}

TEST_F(GifTest, AnimationBytes)
{
    // A 4-entry palette on a 3 × 2 screen.
    GifFileType* gif = gifOpenAnimation(rampPalette(4), 3, 3, 2, path("anim.gif"));
    ASSERT_TRUE(gif);
    const QImage frame = indexedImage(3, 2, {0, 1, 2, 3, 2, 1}, 4);
    EXPECT_TRUE(gifAddFrame(gif, frame, 3));
    EXPECT_TRUE(gifAddFrame(gif, frame, 300));
    // A 4-wide frame on a 3-wide screen and a non-indexed frame are refused while the file stays
    // writable; both calls also return false for a null handle.
    EXPECT_FALSE(
        gifAddFrame(gif, indexedImage(4, 2, sequence(8, 4), 4), 3)); // larger than the screen
    EXPECT_FALSE(gifAddFrame(gif, frame.convertToFormat(QImage::Format_ARGB32), 3));
    EXPECT_TRUE(gifClose(gif));
    EXPECT_FALSE(gifClose(nullptr));
    EXPECT_FALSE(gifAddFrame(nullptr, frame, 3));

    const std::vector<unsigned char> b = readBytes(spath("anim.gif"));
    ASSERT_GT(b.size(), 60u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 6), "GIF89a");
    EXPECT_EQ(b[10], 0xF1); // global map, 2 bits: exactly 4 entries
    // The loop block follows the 12 bytes of the map directly.
    const std::vector<unsigned char> loop = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P',
        'E', '2', '.', '0', 0x03, 0x01, 0x00, 0x00, 0x00};
    // The NETSCAPE2.0 application extension with loop count 0, meaning repeat forever; 13 + 12
    // puts it right after the header, screen descriptor and 4-entry map.
    EXPECT_EQ(find(b, loop), 13u + 12u);
    // Graphic control extensions: block size 4, packed 0x04 for disposal method 1 with no
    // transparency, the delay in hundredths of a second little-endian (3 is 03 00, 300 is 2C 01),
    // transparent index 0xFF left unused, and the block terminator.
    const size_t first = find(b, {0x21, 0xF9, 0x04, 0x04, 0x03, 0x00, 0xFF, 0x00});
    const size_t second = find(b, {0x21, 0xF9, 0x04, 0x04, 0x2C, 0x01, 0xFF, 0x00});
    // The first frame's control block follows the loop block directly.
    EXPECT_EQ(first, 13u + 12u + loop.size());
    ASSERT_NE(second, std::string::npos);
    EXPECT_GT(second, first);
    // 0x3B is the GIF trailer.
    EXPECT_EQ(b.back(), 0x3B);
}

TEST_F(GifTest, ReaderUsesTheFirstImageAndItsLocalMap)
{
    // Both images carry local maps that differ from the global one; only the first image and its
    // own map may reach the result.
    GifFrame one;
    one.width = 2;
    one.height = 2;
    one.localMap = {0x110000, 0x220000};
    one.pixels = {0, 1, 1, 0};
    GifFrame two = one;
    two.localMap = {0x000033, 0x000044};
    two.pixels = {1, 1, 1, 1};
    craftGif(spath("local.gif"), 2, 2, {0xAAAAAA, 0xBBBBBB}, {one, two});
    std::unique_ptr<QImage> img(readGIF(path("local.gif")));
    ASSERT_TRUE(img);
    // Local map colours come back opaque, and the second image's all-1 indexes do not overwrite
    // the first.
    EXPECT_EQ(img->colorTable(), (QVector<QRgb> {0xFF110000u, 0xFF220000u}));
    EXPECT_EQ(row(*img, 0), (std::vector<unsigned char> {0, 1}));
    EXPECT_EQ(row(*img, 1), (std::vector<unsigned char> {1, 0}));
}

TEST_F(GifTest, ReaderPlacesASmallFirstImageOverIndexZero)
{
    // A 3 × 2 image at (2, 1) on a 4 × 4 screen: its third column falls at x = 4, past the edge,
    // so pixels 3 and 6 are dropped and the rest of the screen stays index 0.
    GifFrame f;
    f.left = 2;
    f.top = 1;
    f.width = 3;
    f.height = 2;
    f.pixels = {1, 2, 3, 4, 5, 6};
    craftGif(spath("small.gif"), 4, 4, std::vector<unsigned int>(8, 0x808080), {f});
    std::unique_ptr<QImage> img(readGIF(path("small.gif")));
    ASSERT_TRUE(img);
    EXPECT_EQ(img->size(), QSize(4, 4));
    EXPECT_EQ(row(*img, 0), (std::vector<unsigned char> {0, 0, 0, 0}));
    EXPECT_EQ(row(*img, 1), (std::vector<unsigned char> {0, 0, 1, 2})); // clipped at the right edge
    EXPECT_EQ(row(*img, 2), (std::vector<unsigned char> {0, 0, 4, 5}));
    EXPECT_EQ(row(*img, 3), (std::vector<unsigned char> {0, 0, 0, 0}));
}

TEST_F(GifTest, ReaderInterlacedAndWithoutColorMap)
{
    GifFrame f;
    f.width = 2;
    f.height = 9;
    f.interlace = true;
    // Rows are written interlaced but must come back in plain order.
    for (int i = 0; i < 18; ++i)
        f.pixels.push_back(static_cast<unsigned char>(i / 2 * 10)); // row r holds 10 r
    craftGif(spath("interlaced.gif"), 2, 9, std::vector<unsigned int>(256, 0x123456), {f});
    // Take the global map out: clear its flag and drop its 768 bytes.
    std::vector<unsigned char> bytes = readBytes(spath("interlaced.gif"));
    // Clearing bit 7 of the packed byte removes the global map flag; 768 bytes are its 256 entries
    // of 3 bytes.
    bytes[10] &= 0x7F;
    bytes.erase(bytes.begin() + 13, bytes.begin() + 13 + 768);
    writeBytes(spath("interlaced.gif"), bytes);
    std::unique_ptr<QImage> img(readGIF(path("interlaced.gif")));
    ASSERT_TRUE(img);
    // Column 1 of row y must hold 10y, which shows the reader undoes the four passes.
    for (int y = 0; y < 9; ++y)
        EXPECT_EQ(img->constScanLine(y)[1], 10 * y) << y;
    // No map anywhere: a grey ramp of 256 entries.
    ASSERT_EQ(img->colorCount(), 256);
    EXPECT_EQ(img->color(200), qRgb(200, 200, 200));
}

TEST_F(GifTest, PaletteFromImageQuantized)
{
    QImage img(6, 4, QImage::Format_ARGB32);
    const QRgb colors[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            img.setPixel(x, y, colors[(x + y) % 3]);
    // The palette starts with 2 entries; the quantiser appends after them and entry 0 must
    // survive.
    Palette<unsigned int> pal = rampPalette(2);
    ASSERT_TRUE(paletteFromImageQuantized(img, pal));
    // Three distinct colours give at least three new entries, each checked to be opaque.
    EXPECT_GE(pal.colors.size(), 2u + 3u);
    EXPECT_LT(pal.colors.size(), 2u + 256u); // only as many as giflib reports
    EXPECT_EQ(pal.colors[0], rampPalette(2).colors[0]);
    for (size_t i = 2; i < pal.colors.size(); ++i)
        EXPECT_EQ(pal.colors[i].a, 65535u);
    Palette<unsigned int> none;
    // A null image fails and adds nothing.
    EXPECT_FALSE(paletteFromImageQuantized(QImage(), none));
    EXPECT_TRUE(none.colors.empty());
}

TEST_F(GifTest, PillowReadsOurFiles)
{
    REQUIRE_PYTHON();
    ASSERT_TRUE(
        writeGIF(indexedImage(5, 3, sequence(15, 8), 8), rampPalette(8), path("single.gif")));
    GifFileType* gif = gifOpenAnimation(rampPalette(4), 3, 3, 2, path("anim.gif"));
    ASSERT_TRUE(gif);
    ASSERT_TRUE(gifAddFrame(gif, indexedImage(3, 2, {0, 1, 2, 3, 0, 1}, 4), 3));
    ASSERT_TRUE(gifAddFrame(gif, indexedImage(3, 2, {3, 3, 3, 2, 2, 2}, 4), 300));
    ASSERT_TRUE(gifAddFrame(gif, indexedImage(3, 2, {1, 1, 1, 1, 1, 1}, 4), 10));
    ASSERT_TRUE(gifClose(gif));

    int rc = 0;
    // One Python run prints size, mode, indexes and palette of the still image, then size, frame
    // count, loop and palette of the animation, then each frame's duration and RGB pixels.
    const std::string out = runPython(tmp_.path(), R"(
from PIL import Image
im = Image.open('single.gif')
print(im.size, im.mode, list(im.getdata()))
print(im.getpalette()[:24])
im = Image.open('anim.gif')
print(im.size, im.n_frames, im.info.get('loop'))
print(im.getpalette()[:12])
for i in range(im.n_frames):
    im.seek(i)
    print(i, im.info.get('duration'), ' '.join('%d,%d,%d' % p for p in im.convert('RGB').getdata()))
)",
        rc);
    ASSERT_EQ(rc, 0) << out;
    // Pillow reports the palette as flat r, g, b values: here the ramp's first 8 entries.
    std::string expectedPalette8 = "[";
    for (int i = 0; i < 8; ++i)
        expectedPalette8 += std::string(i ? ", " : "") + std::to_string(i) + ", "
            + std::to_string(255 - i) + ", " + std::to_string((i * 3) & 255);
    expectedPalette8 += "]";
    // Pillow reports durations in milliseconds, so delays of 3, 300 and 10 hundredths appear as
    // 30, 3000 and 100, and loop 0 is the forever loop. The still image's 15 pixels are
    // sequence(15, 8): 0 to 7, then 0 to 6.
    const std::string expected = "(5, 3) P [0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6]\n"
        + expectedPalette8
        + "\n(3, 2) 3 0\n[0, 255, 0, 1, 254, 3, 2, 253, 6, 3, 252, 9]\n"
          "0 30 0,255,0 1,254,3 2,253,6 3,252,9 0,255,0 1,254,3\n"
          "1 3000 3,252,9 3,252,9 3,252,9 2,253,6 2,253,6 2,253,6\n"
          "2 100 1,254,3 1,254,3 1,254,3 1,254,3 1,254,3 1,254,3\n";
    EXPECT_EQ(out, expected);
}

TEST_F(GifTest, GifsicleReadsOurAnimation)
{
    if (std::system("gifsicle --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "gifsicle is missing: not checked";
    GifFileType* gif = gifOpenAnimation(rampPalette(4), 2, 3, 2, path("anim.gif"));
    ASSERT_TRUE(gif);
    ASSERT_TRUE(gifAddFrame(gif, indexedImage(3, 2, {0, 1, 2, 3, 0, 1}, 4), 3));
    ASSERT_TRUE(gifAddFrame(gif, indexedImage(3, 2, {0, 1, 2, 3, 0, 1}, 4), 300));
    ASSERT_TRUE(gifClose(gif));
    int rc = 0;
    // gifsicle prints delays in seconds: 3 and 300 hundredths show as 0.03s and 3.00s.
    const std::string info = hmtest::run("gifsicle --info '" + spath("anim.gif") + "' 2>&1", rc);
    EXPECT_EQ(rc, 0) << info;
    EXPECT_NE(info.find("2 images"), std::string::npos) << info;
    EXPECT_NE(info.find("logical screen 3x2"), std::string::npos) << info;
    EXPECT_NE(info.find("global color table [4]"), std::string::npos) << info;
    EXPECT_NE(info.find("loop forever"), std::string::npos) << info;
    EXPECT_NE(info.find("delay 0.03s"), std::string::npos) << info;
    EXPECT_NE(info.find("delay 3.00s"), std::string::npos) << info;
}

TEST_F(GifTest, RealFilesLoadLikePillowSeesThemOrAreRefused)
{
    const char* override = std::getenv("HM_REALDATA_DIR");
    // HM_REALDATA_DIR in the environment overrides the compiled-in folder.
    const QString folder = QString::fromUtf8(override ? override : HM_REALDATA_DIR) + "/gif";
    if (!QFileInfo(folder).isDir())
        GTEST_SKIP() << "no real GIF files at " << folder.toStdString();
    const bool python = havePython();
    if (!python)
        std::cout
            << "[ SKIPPED  ] comparison with Pillow: /usr/bin/python3 with Pillow is missing\n";
    // Pillow's view of every file in one run: size, first tile and colours.
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    std::map<std::string, std::string> pillow;
    // All files go to one Python process; for each it prints a FILE line with the path, then
    // width, height and the first tile's box x0 y0 x1 y1, then every pixel as six hex digits, or
    // an ERROR line when Pillow fails.
    if (python) {
        std::string script = "from PIL import Image\nimport sys\nfor f in sys.argv[1:]:\n"
                             "    try:\n"
                             "        im = Image.open(f)\n"
                             "        t = im.tile[0][1]\n"
                             "        im = im.convert('RGB')\n"
                             "        print('FILE', f)\n"
                             "        print(im.size[0], im.size[1], *t)\n"
                             "        print(' '.join('%06x' % (r << 16 | g << 8 | b) for r, g, b "
                             "in im.getdata()))\n"
                             "    except Exception as e:\n"
                             "        print('FILE', f)\n        print('ERROR', e)\n"
                             "        print()\n";
        std::string list;
        for (const QFileInfo& fi : files)
            list += " '" + fi.absoluteFilePath().toStdString() + "'";
        int rc = 0;
        {
            std::ofstream out(spath("pillow.py"));
            out << script;
        }
        const std::string all
            = hmtest::run("/usr/bin/python3 '" + spath("pillow.py") + "'" + list, rc);
        ASSERT_EQ(rc, 0);
        std::istringstream in(all);
        std::string line, name;
        // Lines after a FILE line are collected under that path until the next FILE line.
        while (std::getline(in, line)) {
            if (line.rfind("FILE ", 0) == 0) {
                name = line.substr(5);
                pillow[name].clear();
            } else {
                pillow[name] += line + "\n";
            }
        }
    }
    int loaded = 0;
    for (const QFileInfo& fi : files) {
        const std::string fileName = fi.fileName().toStdString();
        std::unique_ptr<QImage> img(readGIF(fi.absoluteFilePath()));
        if (!img)
            continue; // refused cleanly
        ++loaded;
        EXPECT_EQ(img->format(), QImage::Format_Indexed8) << fileName;
        if (!python)
            continue;
        const std::string out = pillow[fi.absoluteFilePath().toStdString()];
        // A file Pillow rejects but this reader loads counts as a failure.
        if (out.rfind("ERROR", 0) == 0) {
            ADD_FAILURE() << fileName << " loads here but not in Pillow: " << out;
            continue;
        }
        std::istringstream in(out);
        int w, h, x0, y0, x1, y1;
        in >> w >> h >> x0 >> y0 >> x1 >> y1;
        EXPECT_EQ(img->size(), QSize(w, h)) << fileName;
        // The pixel walk relies on equal sizes, so a size mismatch skips the compare.
        if (img->size() != QSize(w, h))
            continue;
        int mismatches = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                std::string hex;
                in >> hex;
                // Each hex word is read before the check so the stream stays in step; only pixels
                // inside Pillow's first tile are compared, since outside it the screen fill may
                // differ.
                if (x < x0 || x >= x1 || y < y0 || y >= y1)
                    continue;
                // An index past the colour table counts as opaque black; alpha is masked off
                // before comparing with Pillow's RGB.
                const QRgb ours
                    = img->colorTable().value(img->constScanLine(y)[x], 0xFF000000u) & 0xFFFFFFu;
                if (ours != std::stoul(hex, nullptr, 16))
                    ++mismatches;
            }
        }
        EXPECT_EQ(mismatches, 0) << fileName;
    }
    EXPECT_GT(loaded, 0);
    // Files known to be broken: refused, or loaded as a usable image.
    for (const QFileInfo& fi : QDir(folder + "/invalid").entryInfoList(QDir::Files, QDir::Name)) {
        std::unique_ptr<QImage> img(readGIF(fi.absoluteFilePath()));
        if (img) {
            EXPECT_EQ(img->format(), QImage::Format_Indexed8) << fi.fileName().toStdString();
        }
    }
}

// A GIF of a screen and one image at (0, 0), every pixel index 0.
bool writeZeroGif(const QString& file, int screenW, int screenH, int imageW, int imageH)
{
    // Writes the smallest GIF that still declares the given sizes: a 2-entry map with colour
    // resolution 1, an image without local map, and rows of zeros. It returns false if any giflib
    // step fails, and still closes the file.
    int error = 0;
    GifFileType* gif = EGifOpenFileName(file.toLocal8Bit().constData(), false, &error);
    if (!gif)
        return false;
    GifColorType colors[2] = {{0, 0, 0}, {255, 255, 255}};
    ColorMapObject* map = GifMakeMapObject(2, colors);
    bool ok = map && EGifPutScreenDesc(gif, screenW, screenH, 1, 0, map) == GIF_OK
        && EGifPutImageDesc(gif, 0, 0, imageW, imageH, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(size_t(imageW), 0);
    for (int y = 0; ok && y < imageH; ++y)
        ok = EGifPutLine(gif, line.data(), imageW) == GIF_OK;
    GifFreeMapObject(map);
    return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

// No rectangle of at most 65535 x 65535 has 2^27 + 1 pixels; the next area
// above the limit is 2^27 + 2.
TEST_F(GifTest, AScreenOrImageOfTwoToThe27PixelsLoadsAndTheNextLargerDoesNot)
{
    // 16384 × 8192 is exactly 2^27 = 134217728 pixels; 3226 × 41605 = 134217730 is the smallest
    // area past it. The image cases keep a 1 × 1 screen so only the image size is at stake.
    const struct {
        const char* what;
        int screenW, screenH, imageW, imageH;
        bool loads;
    } cases[] = {
        {"screen of 2^27 pixels", 16384, 8192, 1, 1, true},
        {"screen of 2^27 + 2 pixels", 3226, 41605, 1, 1, false},
        {"image of 2^27 pixels", 1, 1, 16384, 8192, true},
        {"image of 2^27 + 2 pixels", 1, 1, 3226, 41605, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeZeroGif(path("edge.gif"), c.screenW, c.screenH, c.imageW, c.imageH));
        std::unique_ptr<QImage> result(readGIF(path("edge.gif")));
        EXPECT_EQ(bool(result), c.loads);
        if (result) {
            // A loaded file takes the screen's size and the written index 0.
            EXPECT_EQ(result->size(), QSize(c.screenW, c.screenH));
            EXPECT_EQ(result->pixelIndex(0, 0), 0);
        }
    }
}

TEST_F(GifTest, HostileFilesGiveNullWithoutCrashing)
{
    // A valid base file: screen 6x4, 4-entry map, one image.
    const QImage img = indexedImage(6, 4, sequence(24, 4), 4);
    ASSERT_TRUE(writeGIF(img, rampPalette(4), path("base.gif")));
    const std::vector<unsigned char> base = readBytes(spath("base.gif"));
    const size_t descriptor = 13 + 12; // after the header, screen and map
    ASSERT_EQ(base[descriptor], 0x2C);

    // Copies the base file and overwrites bytes starting at offset at; the patch must fit inside
    // the file.
    auto patched = [&](size_t at, std::vector<unsigned char> bytes) {
        std::vector<unsigned char> b = base;
        std::copy(bytes.begin(), bytes.end(), b.begin() + long(at));
        return b;
    };
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        bool mayLoad; // a clipped or background image is a fine answer too
    };
    // Screen width and height sit at bytes 6 to 9; in the image descriptor, left and top start at
    // +1 and width and height at +5. So 0xFFFF gives a 65535 × 65535 screen or image, 0x0040 a 64
    // × 64 image whose data holds only 24 pixels, and 0xFFF0 places the image at 65520. "no image"
    // is a bare 1 × 1 header followed by the trailer 0x3B.
    std::vector<Case> cases = {
        {"empty", {}, false},
        {"garbage", {'G', 'I', 'F', '8', '9', 'a', 1, 2, 3}, false},
        {"huge screen", patched(6, {0xFF, 0xFF, 0xFF, 0xFF}), false},
        {"zero screen", patched(6, {0, 0, 0, 0}), false},
        {"huge first image", patched(descriptor + 5, {0xFF, 0xFF, 0xFF, 0xFF}), false},
        {"image larger than its data", patched(descriptor + 5, {0x40, 0x00, 0x40, 0x00}), false},
        {"image far outside the screen", patched(descriptor + 1, {0xF0, 0xFF, 0xF0, 0xFF}), true},
        {"no image", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B}, false},
    };
    // Every prefix of the valid file, from empty to one byte short.
    for (size_t cut = 0; cut < base.size(); ++cut)
        cases.push_back({"truncated",
            std::vector<unsigned char>(base.begin(), base.begin() + long(cut)), true});
    // A fixed seed keeps the 300 three-byte mutations the same on every run.
    std::mt19937 rng(42);
    for (int i = 0; i < 300; ++i) {
        std::vector<unsigned char> b = base;
        for (int k = 0; k < 3; ++k)
            b[rng() % b.size()] = static_cast<unsigned char>(rng());
        cases.push_back({"flipped bytes", b, true});
    }
    for (const Case& c : cases) {
        writeBytes(spath("hostile.gif"), c.bytes);
        std::unique_ptr<QImage> result(readGIF(path("hostile.gif")));
        if (!c.mayLoad) {
            EXPECT_FALSE(result) << c.what;
        }
        // Anything that loads must be Indexed8, at most 2^27 pixels, and convertible to RGB
        // through HMImage.
        if (result) {
            EXPECT_EQ(result->format(), QImage::Format_Indexed8) << c.what;
            EXPECT_LE(int64_t(result->width()) * result->height(), int64_t(1) << 27) << c.what;
            // Whatever loads must be usable as an image.
            HMImage image(new QImage(*result));
            std::unique_ptr<HMImage> rgbImage(image.toRGB());
            EXPECT_TRUE(rgbImage) << c.what;
        }
    }
    // A missing file gives nullptr.
    EXPECT_EQ(readGIF(path("does-not-exist.gif")), nullptr);
}
