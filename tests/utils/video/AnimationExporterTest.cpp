// The animation exporter: format choice, GIF delays, movie frames, errors,
// finishing on close and on destruction; and the codec listing.

#include <gtest/gtest.h>

#include <QString>

#include <memory>

#include "VideoTestUtil.h"
#include "support/PaletteBuilders.h"
#include "utils/image/HMImage.h"
#include "utils/video/AnimationExporter.h"
#include "utils/video/VideoCodecs.h"

using hmtest::paletteOfRgb24;
using namespace videotest;

namespace {

// An 8-bit indexed image; bytes row by row from the top.
std::unique_ptr<HMImage> indexed8(
    int w, int h, const std::vector<uint8_t>& bytes, const Palette<unsigned int>& pal)
{
    // Rows are padded to a multiple of four bytes, so widths 2 and 3 both give a stride of 4.
    const int stride = (w + 3) & ~3;
    // The trailing () zero-fills the buffer, so the padding bytes at the end of each row are 0.
    unsigned char* data = new unsigned char[size_t(stride * h)]();
    // Copies the tightly packed test bytes into the padded layout: pixel (x, y) lands at y *
    // stride + x, so for w = 3 the second row starts at offset 4, not 3.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            data[y * stride + x] = bytes[size_t(y * w + x)];
    return std::make_unique<HMImage>(w, h, HMImage::MODE_INDEXED_8BIT, data, pal);
}

// An RGB image as the animation export makes it: 0x00RRGGBB, rows from the top.
std::unique_ptr<HMImage> rgbImage(int w, int h, const std::vector<uint32_t>& pixels)
{
    // One unsigned int per pixel and no row padding, so pixel (x, y) sits at y * w + x.
    unsigned int* data = new unsigned int[pixels.size()];
    std::copy(pixels.begin(), pixels.end(), data);
    return std::make_unique<HMImage>(w, h, HMImage::MODE_RGB, data, Palette<unsigned int>());
}

// 2x2: a red top row over a blue bottom row.
std::unique_ptr<HMImage> redOverBlue()
{
    // The values run top row first, so the first two are the red top row.
    return rgbImage(2, 2, {0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF});
}

QString q(const std::string& s) { return QString::fromStdString(s); }

// The delays of the graphics control extensions of a GIF file, in order.
std::vector<int> gifDelays(const std::vector<uint8_t>& d)
{
    std::vector<int> delays;
    // Scans every offset for the start of a graphics control extension: bytes 0x21, 0xF9 and block
    // size 4, with a zero block terminator at offset 7. The bound i + 8 <= size keeps d[i + 7]
    // inside the data.
    for (size_t i = 0; i + 8 <= d.size(); ++i)
        if (d[i] == 0x21 && d[i + 1] == 0xF9 && d[i + 2] == 0x04 && d[i + 7] == 0x00)
            delays.push_back(d[i + 4] | d[i + 5] << 8);
    return delays;
}

} // namespace

// The suffix is compared exactly as written, so upper-case or mixed-case spellings are refused at
// open like unknown ones. A name with no suffix reports an empty format.
TEST(AnimationExporter, SuffixChoosesTheFormatCaseSensitively)
{
    struct Case {
        const char* name;
        const char* error;
    } cases[] = {
        {"movie.AVI", "Unkown export format 'AVI'."},
        {"movie.Gif", "Unkown export format 'Gif'."},
        {"movie.mp4", "Unkown export format 'mp4'."},
        {"movie", "Unkown export format ''."},
    };
    TempDir tmp;
    auto image = redOverBlue();
    for (const Case& c : cases) {
        AnimationExporter e;
        EXPECT_TRUE(e.getError().isEmpty());
        EXPECT_FALSE(e.open(q(tmp.path(c.name)), 25, 3, *image));
        EXPECT_EQ(QString(c.error), e.getError());
        // Once open has been refused, addFrame and close fail as well, and no file is left behind.
        EXPECT_FALSE(e.addFrame(*image));
        EXPECT_FALSE(e.close());
        EXPECT_FALSE(fileExists(tmp.path(c.name)));
    }
}

// Rates of 0 and below are refused at open for every format before any file is created. The
// message embeds the rate as given, for example -3.
TEST(AnimationExporter, FrameRateBelowOneIsRefusedAtOpen)
{
    TempDir tmp;
    auto image = indexed8(2, 2, {0, 1, 1, 0}, paletteOfRgb24({0x000000, 0xFFFFFF}));
    for (const char* name : {"a.gif", "a.avi", "a.wmv"}) {
        for (int fps : {0, -3}) {
            AnimationExporter e;
            EXPECT_FALSE(e.open(q(tmp.path(name)), fps, 3, *image)) << name;
            EXPECT_EQ(
                QString("Invalid frame rate %1: at least 1 frame per second is needed.").arg(fps),
                e.getError());
            EXPECT_FALSE(fileExists(tmp.path(name))) << name;
        }
    }
}

// The expected delays equal 100 / fps in integer division: 25 gives 4, 30 gives 3, 60 gives 1, 1
// gives 100, and 120 gives 0.
TEST(AnimationExporter, GifFramesCarryTheDelayOfTheFrameRate)
{
    struct Case {
        int fps, delay;
    } cases[] = {{25, 4}, {30, 3}, {60, 1}, {1, 100}, {120, 0}};
    TempDir tmp;
    // Four colours make every index 0 to 3 in the frames below a valid palette entry.
    const Palette<unsigned int> pal = paletteOfRgb24({0x000000, 0xFF0000, 0x00FF00, 0x0000FF});
    auto f0 = indexed8(3, 2, {0, 1, 2, 3, 0, 1}, pal);
    auto f1 = indexed8(3, 2, {1, 2, 3, 0, 1, 2}, pal);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        const std::string path = tmp.path("delay" + std::to_string(c.fps) + ".gif");
        AnimationExporter e;
        // The expected list has one delay per addFrame call, so the image passed to open adds no
        // delay of its own.
        ASSERT_TRUE(e.open(q(path), c.fps, 3, *f0));
        EXPECT_TRUE(e.addFrame(*f0));
        EXPECT_TRUE(e.addFrame(*f1));
        EXPECT_TRUE(e.addFrame(*f0));
        EXPECT_TRUE(e.close());
        // Every frame, the repeated f0 included, must carry the same delay.
        EXPECT_EQ(std::vector<int>(3, c.delay), gifDelays(hmtest::readBytes(path)));
    }
}

TEST(AnimationExporter, PillowReadsTheAnimatedGif)
{
    // Pillow acts as an independent GIF reader. The test is skipped when that interpreter cannot
    // import it.
    if (std::system("/usr/bin/python3 -c 'import PIL' >/dev/null 2>&1") != 0)
        GTEST_SKIP()
            << "/usr/bin/python3 with Pillow is not available; the GIF reader check is skipped";
    TempDir tmp;
    const std::string path = tmp.path("cycle.gif");
    const Palette<unsigned int> pal = paletteOfRgb24({0x000000, 0xFF0000, 0x00FF00, 0x0000FF});
    {
        AnimationExporter e;
        auto first = indexed8(4, 2, {0, 1, 2, 3, 3, 2, 1, 0}, pal);
        ASSERT_TRUE(e.open(q(path), 25, 5, *first));
        for (int i = 0; i < 5; ++i) {
            std::vector<uint8_t> bytes(8);
            for (int p = 0; p < 8; ++p)
                bytes[size_t(p)] = uint8_t((p + i) % 4);
            ASSERT_TRUE(e.addFrame(*indexed8(4, 2, bytes, pal)));
        }
        ASSERT_TRUE(e.close());
    }
    bool ok = false;
    // The script prints the frame count, the loop value, the duration of each frame in
    // milliseconds, the size, and the RGB colour at (0, 0) of frame 1.
    const std::string out = run("/usr/bin/python3 -c \"\n"
                                "from PIL import Image\n"
                                "im = Image.open('"
            + path
            + "')\n"
              "durations = []\n"
              "for i in range(im.n_frames):\n"
              "    im.seek(i); durations.append(im.info['duration'])\n"
              "im.seek(1)\n"
              "print(im.n_frames, im.info.get('loop'), durations, im.size, "
              "im.convert('RGB').getpixel((0, 0)))\n\"",
        &ok);
    ASSERT_TRUE(ok);
    // Five frames at 25 fps give 40 ms each, which is 4 hundredths. A loop value of 0 repeats
    // forever, and frame 1's top-left pixel is index 1, red.
    EXPECT_EQ("5 0 [40, 40, 40, 40, 40] (4, 2) (255, 0, 0)\n", out);
}

// A GIF in a missing folder already fails at open, whereas AVI and WMV targets fail only at the
// first frame.
TEST(AnimationExporter, GifTargetThatCannotBeCreatedFailsAtOpen)
{
    TempDir tmp;
    const std::string path = tmp.path("no/such/folder/a.gif");
    auto image = indexed8(2, 2, {0, 1, 1, 0}, paletteOfRgb24({0x000000, 0xFFFFFF}));
    AnimationExporter e;
    EXPECT_FALSE(e.open(q(path), 25, 3, *image));
    EXPECT_EQ(QString("Could not open destination file '%1'.").arg(q(path)), e.getError());
}

// Top-down images reach the AVI as bottom-up rows of B, G, R, 0 bytes.
TEST(AnimationExporter, MovieFramesReachTheWriterBottomRowFirst)
{
    TempDir tmp;
    const std::string path = tmp.path("rows.avi");
    {
        AnimationExporter e;
        auto image = redOverBlue();
        ASSERT_TRUE(e.open(q(path), 25, 2, *image));
        EXPECT_TRUE(e.addFrame(*image));
        // An indexed image gives the same bytes through its palette.
        EXPECT_TRUE(
            e.addFrame(*indexed8(2, 2, {1, 1, 0, 0}, paletteOfRgb24({0x0000FF, 0xFF0000}))));
        EXPECT_TRUE(e.close());
        EXPECT_TRUE(e.getError().isEmpty());
    }
    const AviFile a = parseAvi(hmtest::readBytes(path));
    ASSERT_TRUE(a.valid);
    ASSERT_EQ(2u, a.frames.size());
    // Bytes B, G, R, 0: the blue row, then the red row.
    const std::vector<uint8_t> expected = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 0, 0, 255, 0};
    EXPECT_EQ(expected, a.frames[0]);
    EXPECT_EQ(expected, a.frames[1]);
    EXPECT_EQ(25u, a.rate);
}

// AVI and WMV targets in a missing folder pass open. The failure appears at the first addFrame,
// and its text stays the same through later addFrame and close calls.
TEST(AnimationExporter, UnwritableMovieTargetsFailAtTheFirstFrame)
{
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"no/such/folder/a.avi", "Unable to Create the Movie File"},
        {"no/such/folder/a.wmv", "Unable to Initialize Writing"},
    };
    TempDir tmp;
    auto image = rgbImage(16, 16, std::vector<uint32_t>(256, 0x406080));
    for (const Case& c : cases) {
        AnimationExporter e;
        ASSERT_TRUE(e.open(q(tmp.path(c.name)), 30, 3, *image)) << c.name;
        EXPECT_FALSE(e.addFrame(*image));
        EXPECT_EQ(QString(c.text), e.getError());
        EXPECT_FALSE(e.addFrame(*image));
        EXPECT_EQ(QString(c.text), e.getError());
        EXPECT_FALSE(e.close());
        EXPECT_EQ(QString(c.text), e.getError());
    }
}

// After a 16x16 first frame, a 16x18 frame is refused with the format's frame-write text, and
// every frame after it is refused too.
TEST(AnimationExporter, FrameOfAnotherSizeIsRefusedWithTheFrameText)
{
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"a.avi", "Unable to Write Video Stream to the output Movie File"},
        {"a.wmv", "Unable to Write Frame"},
    };
    TempDir tmp;
    auto image = rgbImage(16, 16, std::vector<uint32_t>(256, 0x406080));
    auto bigger = rgbImage(16, 18, std::vector<uint32_t>(16 * 18, 0x406080));
    for (const Case& c : cases) {
        AnimationExporter e;
        ASSERT_TRUE(e.open(q(tmp.path(c.name)), 30, 3, *image));
        EXPECT_TRUE(e.addFrame(*image));
        EXPECT_FALSE(e.addFrame(*bigger));
        EXPECT_EQ(QString(c.text), e.getError());
        EXPECT_FALSE(e.addFrame(*image));
        EXPECT_EQ(QString(c.text), e.getError());
    }
    // The AVI, finished when e was destroyed at the end of its loop pass, holds only the one frame
    // written before the refused frame.
    const AviFile a = parseAvi(hmtest::readBytes(tmp.path("a.avi")));
    ASSERT_TRUE(a.valid);
    EXPECT_EQ(1u, a.avihFrames);
}

// Closing straight after open still writes a movie, sized from the image given to open, here 6x4.
TEST(AnimationExporter, CloseWithoutFramesGivesAValidEmptyMovie)
{
    TempDir tmp;
    auto image = rgbImage(6, 4, std::vector<uint32_t>(24, 0));
    for (const char* name : {"empty.avi", "empty.wmv"}) {
        AnimationExporter e;
        ASSERT_TRUE(e.open(q(tmp.path(name)), 30, 0, *image));
        EXPECT_TRUE(e.close()) << name;
        EXPECT_TRUE(fileExists(tmp.path(name))) << name;
    }
    const AviFile a = parseAvi(hmtest::readBytes(tmp.path("empty.avi")));
    ASSERT_TRUE(a.valid);
    EXPECT_EQ(0u, a.avihFrames);
    EXPECT_EQ(6, a.bmWidth);
    EXPECT_EQ(4, a.bmHeight);
}

TEST(AnimationExporter, FailureToFinishTheMovieIsReportedByClose)
{
    // Writes to /dev/full fail for lack of space, so a symlink to it lets the file open while the
    // buffered frame fails only when close flushes it.
    if (!fileExists("/dev/full"))
        GTEST_SKIP() << "/dev/full is missing";
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"full.avi", "Unable to Write Video Stream to the output Movie File"},
        {"full.wmv", "Unable to Write Frame"},
    };
    TempDir tmp;
    auto image = rgbImage(16, 16, std::vector<uint32_t>(256, 0x406080));
    for (const Case& c : cases) {
        // symlink fails if the name already exists, which is why each case uses its own file name.
        ASSERT_EQ(0, symlink("/dev/full", tmp.path(c.name).c_str()));
        AnimationExporter e;
        ASSERT_TRUE(e.open(q(tmp.path(c.name)), 30, 1, *image));
        EXPECT_TRUE(e.addFrame(*image)) << c.name; // buffered
        EXPECT_FALSE(e.close()) << c.name;
        EXPECT_EQ(QString(c.text), e.getError());
    }
}

// Each exporter below is destroyed without a close call, and its file must still come out
// complete.
TEST(AnimationExporter, DestructionFinishesWhatIsStillOpen)
{
    TempDir tmp;
    auto image = redOverBlue();
    {
        AnimationExporter e;
        ASSERT_TRUE(e.open(q(tmp.path("left.avi")), 10, 3, *image));
        EXPECT_TRUE(e.addFrame(*image));
        EXPECT_TRUE(e.addFrame(*image));
    }
    const AviFile a = parseAvi(hmtest::readBytes(tmp.path("left.avi")));
    ASSERT_TRUE(a.valid);
    // Both the header frame count and the idx1 entries show the two frames, which proves the file
    // was finished.
    EXPECT_EQ(2u, a.avihFrames);
    EXPECT_EQ(2u, a.index.size());
    {
        AnimationExporter e;
        auto gifImage = indexed8(2, 2, {0, 1, 1, 0}, paletteOfRgb24({0x000000, 0xFFFFFF}));
        ASSERT_TRUE(e.open(q(tmp.path("left.gif")), 10, 3, *gifImage));
        EXPECT_TRUE(e.addFrame(*gifImage));
    }
    const std::vector<uint8_t> gif = hmtest::readBytes(tmp.path("left.gif"));
    ASSERT_FALSE(gif.empty());
    EXPECT_EQ(0x3B, gif.back()); // the trailer is written
}

TEST(AnimationExporter, LongFileNamesAreWritten)
{
    TempDir tmp;
    // A path of more than 300 characters through folders of 100 each.
    std::string dir = tmp.path();
    for (int i = 0; i < 3; ++i) {
        dir += "/" + std::string(100, char('a' + i));
        // Each folder must exist before the next one can be made inside it.
        ASSERT_EQ(0, mkdir(dir.c_str(), 0700));
    }
    const std::string path = dir + "/" + std::string(120, 'm') + ".avi";
    // The added part alone is 3 * 101 + 125 = 428 characters, so the check holds whatever the temp
    // folder's length.
    ASSERT_GT(path.size(), 420u);
    auto image = redOverBlue();
    AnimationExporter e;
    ASSERT_TRUE(e.open(q(path), 25, 1, *image));
    EXPECT_TRUE(e.addFrame(*image));
    EXPECT_TRUE(e.close());
    EXPECT_TRUE(parseAvi(hmtest::readBytes(path)).valid);
}

// renderFrameARGB needs no open. It keeps rows top-down and sets alpha to 0xFF, unlike the
// bottom-up B, G, R, 0 movie frames.
TEST(AnimationExporter, RenderFrameARGBPaintsPaletteColorsFromTheTop)
{
    AnimationExporter e;
    auto image = indexed8(3, 2, {0, 1, 2, 2, 1, 0}, paletteOfRgb24({0x102030, 0xFF8000, 0x0000FF}));
    e.renderFrameARGB(*image);
    const std::vector<uint32_t> expected
        = {0xFF102030, 0xFFFF8000, 0xFF0000FF, 0xFF0000FF, 0xFFFF8000, 0xFF102030};
    // Pixel (0, 0), index 0, gives 0xFF102030, and the second row starts with index 2, 0xFF0000FF.
    EXPECT_EQ(expected, e.getFrameBuffer());
}

// listVideoCodecs appends to the list it is given, so the existing "kept" entry stays first. Every
// entry has an empty description, and wmv2 must be among them.
TEST(VideoCodecs, ListsTheVideoEncodersWithEmptyDescriptions)
{
    QString error;
    QList<QPair<QString, QString>> codecs;
    codecs.append(qMakePair(QString("kept"), QString()));
    listVideoCodecs(error, codecs);
    EXPECT_TRUE(error.isEmpty());
    // More than one entry means at least one codec was appended after "kept".
    ASSERT_GT(codecs.size(), 1);
    EXPECT_EQ(QString("kept"), codecs.first().first);
    bool wmv2 = false;
    for (const auto& c : codecs) {
        EXPECT_TRUE(c.second.isEmpty());
        wmv2 = wmv2 || c.first == "wmv2";
    }
    EXPECT_TRUE(wmv2);
}
