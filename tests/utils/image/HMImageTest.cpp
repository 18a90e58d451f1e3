// The image model: what each mode shows, copies, palettes and colour tables.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>

#include "ImageTestUtil.h"
#include "utils/image/HMImage.h"
#include "utils/image/PackedRGB.h"

using namespace imagetest;

namespace {

// 256 entries that all differ: entry i = (i, 255-i, 7i mod 256).
Palette<unsigned int> distinct256()
{
    std::vector<unsigned int> c;
    for (unsigned int i = 0; i < 256; ++i)
        c.push_back((i << 16) | ((255 - i) << 8) | ((i * 7) & 255));
    return paletteOfRgb24(c);
}

// The colour an entry should show: its packed RGB with alpha forced to 0xFF.
QRgb entry(const Palette<unsigned int>& p, size_t i) { return 0xFF000000u | packRGB(p.colors[i]); }

} // namespace

TEST(HMImageDisplay, ContinuousValuesAlongA256EntryPalette)
{
    const Palette<unsigned int> pal = distinct256();
    // Values run from 0 to 65535 over the palette: 0 shows entry 0, while 65535 and 65536 show the
    // last entry, 255. For 256 the position 1.0000153 equals 256 × 256 / 65535, and without
    // interpolation its integer part picks entry 1.
    std::unique_ptr<HMImage> img(continuous(4, 1, {0.0f, 65535.0f, 65536.0f, 256.0f}, pal));
    EXPECT_EQ(shown(*img, 0, 0), entry(pal, 0));
    EXPECT_EQ(shown(*img, 1, 0), entry(pal, 255));
    EXPECT_EQ(shown(*img, 2, 0), entry(pal, 255));
    EXPECT_EQ(shown(*img, 3, 0), entry(pal, 1)); // e = 1.0000153, no interpolation

    img->setInterpolate(true);
    const float e = HMImage::continuousPosition(256.0f, 256);
    EXPECT_NEAR(e, 1.0000153, 1e-7);
    // With interpolation the fraction 0.0000153 moves entry 1 toward entry 2; the expected colour
    // comes from the same interpolate call.
    const auto blend
        = RGBAColor<unsigned int>::interpolate(pal.colors[1], pal.colors[2], double(e - 1.0f));
    EXPECT_EQ(shown(*img, 3, 0), 0xFF000000u | packRGB(blend));
    // The last entry has no neighbour to blend with, so it is unchanged.
    EXPECT_EQ(shown(*img, 1, 0), entry(pal, 255));
}

TEST(HMImageDisplay, ContinuousInterpolationBlendsNeighbors)
{
    const Palette<unsigned int> pal = paletteOfRgb24({0x000000, 0xFFFFFF});
    // With 2 entries, 16383.75 sits at position 0.5 and 32767.5 at 1.0.
    std::unique_ptr<HMImage> img(continuous(2, 1, {16383.75f, 65535.0f / 2.0f}, pal));
    EXPECT_EQ(shown(*img, 0, 0), 0xFF000000u); // e = 0.5 shows entry 0
    EXPECT_EQ(shown(*img, 1, 0), 0xFFFFFFFFu); // e = 1.0 is the last entry
    img->setInterpolate(true);
    // Black and white blended half way give 32640 per channel, whose high byte is 0x7F.
    EXPECT_EQ(shown(*img, 0, 0), 0xFF7F7F7Fu); // half way: 32640 >> 8
    EXPECT_EQ(shown(*img, 1, 0), 0xFFFFFFFFu);
}

TEST(HMImageDisplay, OneEntryPaletteShowsThatEntryEverywhere)
{
    // With a single entry there is nothing to blend, so every value, in range or not, shows it.
    const Palette<unsigned int> pal = paletteOfRgb24({0x123456});
    std::unique_ptr<HMImage> img(continuous(4, 1, {0.0f, 30000.0f, 65535.0f, 65536.0f}, pal));
    for (bool interpolate : {false, true}) {
        img->setInterpolate(interpolate);
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(shown(*img, x, 0), 0xFF123456u) << x << " " << interpolate;
    }
}

TEST(HMImageDisplay, Indexed32BeyondThePaletteShowsTheLastEntry)
{
    const Palette<unsigned int> pal = distinct256();
    // Indexes 300 and 0xFFFFFFFF are past the 256 entries and show entry 255, unlike 8-bit
    // indexes, which show black.
    std::unique_ptr<HMImage> img(indexed32(3, 1, {5, 300, 0xFFFFFFFFu}, pal));
    EXPECT_EQ(shown(*img, 0, 0), entry(pal, 5));
    EXPECT_EQ(shown(*img, 1, 0), entry(pal, 255));
    EXPECT_EQ(shown(*img, 2, 0), entry(pal, 255));
}

TEST(HMImageDisplay, ContinuousValuesOutsideTheRange)
{
    const Palette<unsigned int> pal = paletteOfRgb24({0x112233, 0x445566, 0x778899});
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN and every value below 0 show the first entry; infinity and everything above 65535 show
    // the last, with or without interpolation.
    std::unique_ptr<HMImage> img(continuous(6, 1, {nan, -1.0f, -inf, inf, 1e30f, 70000.0f}, pal));
    for (bool interpolate : {false, true}) {
        img->setInterpolate(interpolate);
        EXPECT_EQ(shown(*img, 0, 0), 0xFF112233u);
        EXPECT_EQ(shown(*img, 1, 0), 0xFF112233u);
        EXPECT_EQ(shown(*img, 2, 0), 0xFF112233u);
        EXPECT_EQ(shown(*img, 3, 0), 0xFF778899u);
        EXPECT_EQ(shown(*img, 4, 0), 0xFF778899u);
        EXPECT_EQ(shown(*img, 5, 0), 0xFF778899u);
    }
}

TEST(HMImageDisplay, EmptyPaletteShowsOpaqueBlack)
{
    // Neither mode has an entry to show, so both fall back to opaque black.
    std::unique_ptr<HMImage> i32(indexed32(2, 1, {0, 7}, Palette<unsigned int>()));
    std::unique_ptr<HMImage> cont(continuous(2, 1, {0.0f, 65535.0f}, Palette<unsigned int>()));
    cont->setInterpolate(true);
    for (int x = 0; x < 2; ++x) {
        EXPECT_EQ(shown(*i32, x, 0), 0xFF000000u);
        EXPECT_EQ(shown(*cont, x, 0), 0xFF000000u);
    }
}

TEST(HMImageDisplay, Indexed8BytesBeyondThePaletteShowOpaqueBlack)
{
    const Palette<unsigned int> pal = paletteOfRgb24({0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
    // Bytes 4 and 200 are past a 4-entry palette: the display shows them black, Qt paints them
    // black too, and getPalette still reports only the 4 real entries.
    std::unique_ptr<HMImage> img(indexed8(3, 1, {2, 4, 200}, pal));
    EXPECT_EQ(shown(*img, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(shown(*img, 1, 0), 0xFF000000u);
    EXPECT_EQ(shown(*img, 2, 0), 0xFF000000u);
    // Also as Qt paints it.
    const QImage painted = img->getQImage()->convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(painted.pixel(2, 0), 0xFF000000u);
    Palette<unsigned int> out;
    img->getPalette(out);
    EXPECT_EQ(out.colors.size(), 4u);

    // An empty palette: every byte is beyond it.
    std::unique_ptr<HMImage> empty(indexed8(2, 1, {0, 9}, Palette<unsigned int>()));
    const QImage emptyPainted = empty->getQImage()->convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(emptyPainted.pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(emptyPainted.pixel(1, 0), 0xFF000000u);
}

TEST(HMImageDisplay, SoundIndexed8ImageKeepsItsPaletteAsColorTable)
{
    const Palette<unsigned int> pal = paletteOfRgb24({0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
    std::unique_ptr<HMImage> img(indexed8(3, 1, {0, 3, 1}, pal));
    // The colour table holds exactly the palette's entries, so a PNG saved by Qt stays indexed
    // with 4 colours.
    EXPECT_EQ(img->getQImage()->colorTable(), paletteToColorTable(pal));
    // So Qt writes files with exactly the palette.
    hmtest::TempDir dir;
    const QString file = QString::fromStdString(dir.path("a.png"));
    ASSERT_TRUE(img->getQImage()->save(file));
    QImage back(file);
    EXPECT_EQ(back.format(), QImage::Format_Indexed8);
    EXPECT_EQ(back.colorCount(), 4);
}

TEST(HMImageDisplay, SetInterpolateOnlyRebuildsContinuousImagesOnChange)
{
    const Palette<unsigned int> pal = paletteOfRgb24({0x000000, 0xFFFFFF});
    std::unique_ptr<HMImage> rgbImage(rgb(1, 1, {0xFF102030}));
    // RGB and 8-bit indexed images ignore interpolation: the flag stays false.
    rgbImage->setInterpolate(true);
    EXPECT_FALSE(rgbImage->getInterpolate());
    std::unique_ptr<HMImage> idx(indexed8(1, 1, {1}, pal));
    idx->setInterpolate(true);
    EXPECT_FALSE(idx->getInterpolate());

    // A mark painted into the display survives until the next rebuild.
    std::unique_ptr<HMImage> cont(continuous(1, 1, {0.0f}, pal));
    // The mark goes straight into the displayed pixels; setInterpolate(false) on an image already
    // without interpolation changes nothing, so the mark stays, while switching to true redraws
    // value 0 as black.
    reinterpret_cast<QRgb*>(cont->getQImage()->scanLine(0))[0] = 0xFFABCDEFu;
    cont->setInterpolate(false);
    EXPECT_EQ(shown(*cont, 0, 0), 0xFFABCDEFu);
    cont->setInterpolate(true);
    EXPECT_TRUE(cont->getInterpolate());
    EXPECT_EQ(shown(*cont, 0, 0), 0xFF000000u);
}

TEST(HMImageCopy, ContinuousCopyKeepsInterpolation)
{
    const Palette<unsigned int> pal = paletteOfRgb24({0x000000, 0xFFFFFF});
    std::unique_ptr<HMImage> img(continuous(1, 1, {16383.75f}, pal));
    img->setInterpolate(true);
    // A copy keeps the interpolation flag but has its own data buffer.
    HMImage copy(*img);
    EXPECT_TRUE(copy.getInterpolate());
    EXPECT_NE(copy.getData(), img->getData());
    // Recolouring the copy blends 0x000000 with 0x00FF00 half way, giving 0x7F green, and leaves
    // the original's grey.
    copy.setPalette(paletteOfRgb24({0x000000, 0x00FF00}));
    EXPECT_EQ(shown(copy, 0, 0), 0xFF007F00u);
    EXPECT_EQ(shown(*img, 0, 0), 0xFF7F7F7Fu);
}

// Flips the lowest bit of pixel x in row 0 through the writable scan line.
static void poke(HMImage& img, int x)
{
    // Indexed8 pixels are bytes and the other formats 32-bit words, so the flip follows the
    // format.
    QImage* q = img.getQImage();
    if (q->format() == QImage::Format_Indexed8)
        q->scanLine(0)[x] ^= 1;
    else
        reinterpret_cast<QRgb*>(q->scanLine(0))[x] ^= 1;
}

TEST(HMImageCopy, WritesToOneCopyNeverReachTheOther)
{
    const Palette<unsigned int> pal = paletteOfRgb24({0x000000, 0xFFFFFF});
    std::unique_ptr<HMImage> rgbImage(rgb(2, 1, {0xFF000001u, 0xFF000002u}));
    std::unique_ptr<HMImage> idx(indexed8(2, 1, {0, 1}, pal));
    for (HMImage* original : {rgbImage.get(), idx.get()}) {
        std::unique_ptr<HMImage> copy(new HMImage(*original));
        const QRgb before = shown(*original, 0, 0);
        poke(*copy, 0); // detaches
        EXPECT_EQ(shown(*original, 0, 0), before);
        EXPECT_NE(shown(*copy, 0, 0), before);
        // And the other way round, with the copy destroyed first.
        std::unique_ptr<HMImage> second(new HMImage(*original));
        // Writing to the original must not reach the second copy, and destroying both copies must
        // leave the original intact.
        poke(*original, 1);
        EXPECT_NE(shown(*second, 1, 0), shown(*original, 1, 0));
        copy.reset();
        second.reset();
        EXPECT_EQ(shown(*original, 0, 0), before);
    }
}

TEST(HMImageCopy, EveryBufferTypeIsFreedAsAllocated)
{
    // Under the sanitizer build a mismatched delete fails here.
    const Palette<unsigned int> pal = paletteOfRgb24({0, 0xFFFFFF});
    // One image for each element type the constructor is given here: unsigned int, int, bytes,
    // float, plus no buffer and zero width.
    std::unique_ptr<HMImage> a(new HMImage(3, 2, HMImage::MODE_RGB, new unsigned int[6](), pal));
    std::unique_ptr<HMImage> b(new HMImage(3, 2, HMImage::MODE_RGB, new int[6](), pal));
    std::unique_ptr<HMImage> c(new HMImage(3, 2, HMImage::MODE_RGB, new unsigned char[24](), pal));
    std::unique_ptr<HMImage> d(
        new HMImage(3, 2, HMImage::MODE_INDEXED_8BIT, new unsigned char[8](), pal));
    std::unique_ptr<HMImage> e(
        new HMImage(3, 2, HMImage::MODE_INDEXED_32BIT, new unsigned int[6](), pal));
    std::unique_ptr<HMImage> f(new HMImage(3, 2, HMImage::MODE_INDEXED_32BIT, new int[6](), pal));
    std::unique_ptr<HMImage> g(new HMImage(3, 2, HMImage::MODE_CONTINUOUS, new float[6](), pal));
    std::unique_ptr<HMImage> h(new HMImage(0, 0, HMImage::MODE_NONE, nullptr, pal));
    // Width 0 with height 5 gives a null QImage, while MODE_NONE gives no QImage at all.
    std::unique_ptr<HMImage> i(new HMImage(0, 5, HMImage::MODE_RGB, new unsigned int[1](), pal));
    for (HMImage* img : {a.get(), b.get(), c.get(), d.get(), e.get(), f.get(), g.get()}) {
        std::unique_ptr<HMImage> copy(new HMImage(*img));
        EXPECT_EQ(copy->getMode(), img->getMode());
        EXPECT_EQ(copy->getQImage()->size(), QSize(3, 2));
    }
    EXPECT_EQ(h->getQImage(), nullptr);
    EXPECT_TRUE(i->getQImage()->isNull());
}

TEST(HMImageCopyData, RowsPackedByDisplayFormat)
{
    const Palette<unsigned int> pal = paletteOfRgb24({0x000000, 0xFFFFFF, 0xFF0000});
    // The 10 bytes come back contiguous: the copy holds rows of 5 without Qt's row padding.
    std::unique_ptr<HMImage> idx(indexed8(5, 2, {0, 1, 2, 1, 0, 2, 2, 2, 1, 1}, pal));
    std::unique_ptr<unsigned char[]> bytes(idx->copyData());
    EXPECT_EQ(std::vector<unsigned char>(bytes.get(), bytes.get() + 10),
        (std::vector<unsigned char> {0, 1, 2, 1, 0, 2, 2, 2, 1, 1}));

    // RGB pixels come back as the same 32-bit words.
    std::unique_ptr<HMImage> rgbImage(rgb(2, 2, {1, 2, 3, 4}));
    std::unique_ptr<unsigned char[]> words(rgbImage->copyData());
    unsigned int w[4];
    std::memcpy(w, words.get(), sizeof w);
    EXPECT_EQ(std::vector<unsigned int>(w, w + 4), (std::vector<unsigned int> {1, 2, 3, 4}));

    // Modes 3 and 4 give the colours shown, 32 bits a pixel.
    std::unique_ptr<HMImage> i32(indexed32(2, 1, {2, 1}, pal));
    std::unique_ptr<unsigned char[]> shownWords(i32->copyData());
    std::memcpy(w, shownWords.get(), 8);
    // Index 2 is red and index 1 white, each with alpha 0xFF.
    EXPECT_EQ(w[0], 0xFFFF0000u);
    EXPECT_EQ(w[1], 0xFFFFFFFFu);

    HMImage none(0, 0, HMImage::MODE_NONE, nullptr, pal);
    // An image without data copies nothing.
    EXPECT_EQ(none.copyData(), nullptr);
}

TEST(HMImagePalette, RgbImageListsDistinctColorsInOctreeOrder)
{
    // Black appears twice but is listed once. In octree order black (child 0 at every level) comes
    // first, red (child 4 at the top) next, white (child 7) last; each 8-bit channel moves into
    // the high byte, 255 giving 65280.
    std::unique_ptr<HMImage> img(rgb(2, 2, {0xFF000000u, 0xFFFFFFFFu, 0xFF000000u, 0xFFFF0000u}));
    Palette<unsigned int> out;
    img->getPalette(out);
    ASSERT_EQ(out.colors.size(), 3u);
    EXPECT_EQ(out.colors[0], RGBAColor<unsigned int>(0, 0, 0, 65535));
    EXPECT_EQ(out.colors[1], RGBAColor<unsigned int>(65280, 0, 0, 65535));
    EXPECT_EQ(out.colors[2], RGBAColor<unsigned int>(65280, 65280, 65280, 65535));
}

TEST(HMImagePalette, OctreeOrderOfManyColors)
{
    // Reference order: the child index (red, green, blue bit) at each level
    // from the most significant bit down, as a depth-first octree walk.
    auto octreeLess = [](unsigned int a, unsigned int b) {
        // At each bit from 7 down, the child index is red bit × 4 + green bit × 2 + blue bit; the
        // first level where a and b differ decides.
        for (int bit = 7; bit >= 0; --bit) {
            auto child = [bit](unsigned int c) {
                return (((c >> (16 + bit)) & 1) << 2) | (((c >> (8 + bit)) & 1) << 1)
                    | ((c >> bit) & 1);
            };
            if (child(a) != child(b))
                return child(a) < child(b);
        }
        return false;
    };
    std::mt19937 rng(7);
    std::vector<unsigned int> pixels;
    for (int i = 0; i < 4000; ++i)
        pixels.push_back(0xFF000000u | (rng() & 0xF0F0F0u)); // repeats guaranteed
    std::unique_ptr<HMImage> img(rgb(80, 50, pixels));
    Palette<unsigned int> out;
    out.addColor(1, 2, 3, 4); // appended after
    img->getPalette(out);

    std::vector<unsigned int> expected;
    for (unsigned int p : pixels)
        expected.push_back(p & 0xFFFFFF);
    // The expected list is the 24-bit colours sorted in octree order with duplicates removed;
    // output entry 0 is the one added before the call.
    std::sort(expected.begin(), expected.end(), octreeLess);
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    ASSERT_EQ(out.colors.size(), expected.size() + 1);
    // Sized once: a palette of millions of colours is hundreds of MiB, and
    // growing it by doubling holds two arrays at once and leaves up to twice
    // the room.
    EXPECT_EQ(out.colors.capacity(), out.colors.size());
    EXPECT_EQ(out.colors[0], RGBAColor<unsigned int>(1, 2, 3, 4));
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(packRGB(out.colors[i + 1]), expected[i]) << i;
}

TEST(HMImagePalette, IndexedImagesReplaceTheOutput)
{
    Palette<unsigned int> pal = paletteOfRgb24({0x010203, 0x040506});
    pal.setHint(Palette<unsigned int>::HINT_NAME, "name");
    // Indexed images replace whatever the output held, hints included, so out must equal the
    // image's palette.
    std::unique_ptr<HMImage> img(indexed8(1, 1, {0}, pal));
    Palette<unsigned int> out = paletteOfRgb24({0xFFFFFF, 0xFFFFFF, 0xFFFFFF});
    img->getPalette(out);
    EXPECT_EQ(out, pal);

    // MODE_NONE leaves the output as it was.
    HMImage none(0, 0, HMImage::MODE_NONE, nullptr, pal);
    Palette<unsigned int> untouched = paletteOfRgb24({0xABCDEF});
    none.getPalette(untouched);
    EXPECT_EQ(untouched, paletteOfRgb24({0xABCDEF}));
}

TEST(HMImagePalette, SetPaletteRecolorsEveryIndexedMode)
{
    const Palette<unsigned int> before = paletteOfRgb24({0x000000, 0xFFFFFF});
    const Palette<unsigned int> after = paletteOfRgb24({0x0000FF, 0x00FF00});
    std::unique_ptr<HMImage> i8(indexed8(1, 1, {1}, before));
    std::unique_ptr<HMImage> i32(indexed32(1, 1, {1}, before));
    std::unique_ptr<HMImage> cont(continuous(1, 1, {65535.0f}, before));
    for (HMImage* img : {i8.get(), i32.get(), cont.get()}) {
        // After setPalette, index 1 and value 65535 both show the new second entry, green.
        img->setPalette(after);
        EXPECT_EQ(shown(*img, 0, 0), 0xFF00FF00u);
    }
}

TEST(HMImageColorTable, PackingDropsLowBytesAndAlpha)
{
    Palette<unsigned int> p;
    // 16-bit channels keep their high byte: 65535 gives FF, 32768 gives 80, 255 gives 00; alpha 0
    // is dropped and the entry comes out opaque.
    p.addColor(65535, 32768, 255, 0);
    const QVector<QRgb> table = paletteToColorTable(p);
    ASSERT_EQ(table.size(), 1);
    EXPECT_EQ(table[0], 0xFFFF8000u);

    // The other way, 0xFF becomes 65280, the table's alpha 0x80 gives way to 65535, and no hints
    // are set.
    const Palette<unsigned int> back = paletteFromColorTable(QVector<QRgb> {0x80FF0000u});
    ASSERT_EQ(back.colors.size(), 1u);
    EXPECT_EQ(back.colors[0], RGBAColor<unsigned int>(65280, 0, 0, 65535));
    EXPECT_TRUE(back.hints.empty());

    // toPackedRGB gives each entry as a 0xRRGGBB int.
    EXPECT_EQ(
        toPackedRGB(paletteOfRgb24({0x12AB34, 0xFFFFFF})), (std::vector<int> {0x12AB34, 0xFFFFFF}));
}

TEST(HMImageFromQImage, FormatsGiveTheirModes)
{
    QImage* indexed = new QImage(2, 1, QImage::Format_Indexed8);
    // The second table entry has alpha 0x80; the palette keeps only its RGB, and pixel 0, holding
    // index 1, is shown opaque.
    indexed->setColorTable({0xFF102030u, 0x80405060u});
    indexed->scanLine(0)[0] = 1;
    indexed->scanLine(0)[1] = 0;
    HMImage i8(indexed);
    EXPECT_EQ(i8.getMode(), HMImage::MODE_INDEXED_8BIT);
    Palette<unsigned int> pal;
    i8.getPalette(pal);
    EXPECT_EQ(pal, paletteOfRgb24({0x102030, 0x405060}));
    EXPECT_EQ(shown(i8, 0, 0), 0xFF405060u);

    // An RGB888 image becomes MODE_RGB with an ARGB32 display image, and its colours survive the
    // conversion.
    QImage* rgb888 = new QImage(2, 1, QImage::Format_RGB888);
    rgb888->fill(QColor(1, 2, 3));
    HMImage fromRgb(rgb888);
    EXPECT_EQ(fromRgb.getMode(), HMImage::MODE_RGB);
    EXPECT_EQ(fromRgb.getQImage()->format(), QImage::Format_ARGB32);
    EXPECT_EQ(shown(fromRgb, 1, 0), 0xFF010203u);
    EXPECT_EQ(fromRgb.getWidth(), 2);
    EXPECT_EQ(fromRgb.getHeight(), 1);
}
