// The WMV writer: its state machine, frame times and error texts, and what
// ffprobe and ffmpeg make of the file.

#include <gtest/gtest.h>

#include "VideoTestUtil.h"
#include "utils/video/AsfMediaWriter.h"
#include "utils/video/WmvMovieWriter.h"

using namespace videotest;

namespace {

// The text that getLastError holds after a frame is refused or the finished file cannot be
// written. The size-change and full-device tests expect it after writeFrame and after finish.
const char* const kWmvFrameError = "Unable to Write Frame";

// Builds a frame in which every one of the height rows has the same colour. It passes
// bottomUpFrame one colour per row.
std::vector<uint8_t> uniformFrame(int width, int height, uint32_t rgb)
{
    return bottomUpFrame(width, std::vector<uint32_t>(size_t(height), rgb));
}

// The packet times ffprobe reads, in milliseconds.
std::string packetTimes(const std::string& path, bool* ok)
{
    // With csv=p=0, ffprobe prints only the pts value of each video packet, one per line. The
    // newlines become spaces, so "0\n40\n80\n" comes back as "0 40 80".
    std::string out = run(
        "ffprobe -v error -select_streams v:0 -show_entries packet=pts -of csv=p=0 '" + path + "'",
        ok);
    std::string joined;
    for (char c : out)
        joined += c == '\n' ? ' ' : c;
    // Drops the space left by the final newline, so the result compares equal to a plain
    // space-joined list.
    while (!joined.empty() && joined.back() == ' ')
        joined.pop_back();
    return joined;
}

} // namespace

TEST(WmvMovieWriter, PresentationTimesAreWholeMillisecondsPerFrame)
{
    // The times are frame index times 1000 / fps, cut down to a whole millisecond rather than
    // adding a rounded step each frame. At 30 fps the third frame is 66 (66.67 cut down) and the
    // fourth is 100, not 99 as adding 33 three times would give. At 7 fps, 142.86 and 285.71
    // become 142 and 285.
    struct Case {
        int fps;
        std::vector<int64_t> times; // of the frames written, in milliseconds
    } cases[] = {
        {25, {0, 40, 80}},
        {30, {0, 33, 66, 100}},
        {7, {0, 142, 285}},
    };
    TempDir tmp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        const std::string path = tmp.path("times" + std::to_string(c.fps) + ".wmv");
        const std::vector<uint8_t> f = uniformFrame(16, 16, 0x336699);
        WmvMovieWriter w(path.c_str(), kWmvVideoProfile, c.fps);
        // A new writer is READY with the success text before any frame is written.
        EXPECT_EQ(WmvMovieWriter::STATE_READY, w.getState());
        EXPECT_STREQ("Method Succeeded", w.getLastError());
        for (int64_t t : c.times) {
            // getPresentationTime reports the time the next frame will get, so it is read before
            // each writeFrame.
            EXPECT_EQ(t, w.getPresentationTime());
            // The last argument is bits per pixel, as the failure cases show with 16 being
            // refused.
            ASSERT_EQ(HM_S_OK, w.writeFrame(16, 16, f.data(), 32));
        }
        EXPECT_EQ(HM_S_OK, w.finish(16, 16, 32));
        EXPECT_STREQ("Method Succeeded", w.getLastError());
        // Without ffprobe only the writer's own clock is checked; with it, the file's packet times
        // must match the same list.
        if (haveTool("ffprobe")) {
            bool ok = false;
            std::string expected;
            for (int64_t t : c.times)
                expected += (expected.empty() ? "" : " ") + std::to_string(t);
            EXPECT_EQ(expected, packetTimes(path, &ok));
            EXPECT_TRUE(ok);
        }
    }
}

TEST(WmvMovieWriter, FfprobeReadsAsfWithWmv2AndFfmpegDecodesTheColors)
{
    if (!haveTool("ffprobe") || !haveTool("ffmpeg"))
        GTEST_SKIP() << "ffprobe or ffmpeg is not installed; the WMV reader check is skipped";
    TempDir tmp;
    const std::string path = tmp.path("probe.wmv");
    // Top half red over a bottom half blue, 32x32.
    std::vector<uint32_t> rows(32, 0xFF0000);
    // Rows 16 to 31 are blue, so at (5, 2) a correctly oriented decode shows red and at (5, 29) it
    // shows blue.
    std::fill(rows.begin() + 16, rows.end(), 0x0000FF);
    const std::vector<uint8_t> f = bottomUpFrame(32, rows);
    {
        WmvMovieWriter w(path.c_str(), kWmvVideoProfile, 30);
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(HM_S_OK, w.writeFrame(32, 32, f.data(), 32));
        ASSERT_EQ(HM_S_OK, w.finish(32, 32, 32));
    }
    bool ok = false;
    // keyValues turns the "key=value" lines of the default writer into a map; info.at throws if
    // ffprobe left a key out.
    const auto info
        = keyValues(run("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                        "format=format_name:stream=codec_name,width,height,nb_read_frames "
                        "-of default=noprint_wrappers=1 '"
                + path + "'",
            &ok));
    ASSERT_TRUE(ok);
    EXPECT_EQ("asf", info.at("format_name"));
    EXPECT_EQ("wmv2", info.at("codec_name"));
    EXPECT_EQ("32", info.at("width"));
    EXPECT_EQ("32", info.at("height"));
    // nb_read_frames is only filled because of -count_frames, which makes ffprobe decode the whole
    // stream.
    EXPECT_EQ("4", info.at("nb_read_frames"));
    EXPECT_EQ("0 33 66 100", packetTimes(path, &ok));

    const std::string rgb
        = run("ffmpeg -v error -i '" + path + "' -frames:v 1 -f rawvideo -pix_fmt rgb24 -", &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(32u * 32 * 3, rgb.size());
    // The index is (y * 32 + x) * 3 + channel, with 0 as red and 2 as blue. For example, at(5, 29,
    // 2) reads byte (29 * 32 + 5) * 3 + 2 = 2801.
    auto at = [&](int x, int y, int channel) {
        return int(uint8_t(rgb[size_t(y * 32 + x) * 3 + size_t(channel)]));
    };
    // Right way up: red at the top, blue at the bottom (lossy: near, not equal).
    EXPECT_GT(at(5, 2, 0), 220);
    EXPECT_LT(at(5, 2, 2), 40);
    EXPECT_LT(at(5, 29, 0), 40);
    EXPECT_GT(at(5, 29, 2), 220);
}

TEST(WmvMovieWriter, OddSizesArePaddedByRepeatingTheLastColumnAndRow)
{
    if (!haveTool("ffprobe") || !haveTool("ffmpeg"))
        GTEST_SKIP() << "ffprobe or ffmpeg is not installed; the padding check is skipped";
    TempDir tmp;
    const std::string path = tmp.path("odd.wmv");
    // White: a black fill would show as a dark last column and row.
    const std::vector<uint8_t> f = uniformFrame(33, 17, 0xFFFFFF);
    {
        WmvMovieWriter w(path.c_str(), kWmvVideoProfile, 10);
        ASSERT_EQ(HM_S_OK, w.writeFrame(33, 17, f.data(), 32));
        ASSERT_EQ(HM_S_OK, w.finish(33, 17, 32));
    }
    bool ok = false;
    const auto info
        = keyValues(run("ffprobe -v error -select_streams v:0 -show_entries stream=width,height "
                        "-of default=noprint_wrappers=1 '"
                + path + "'",
            &ok));
    ASSERT_TRUE(ok);
    // Both dimensions are rounded up to even: 33x17 is stored as 34x18.
    EXPECT_EQ("34", info.at("width"));
    EXPECT_EQ("18", info.at("height"));
    const std::string gray
        = run("ffmpeg -v error -i '" + path + "' -frames:v 1 -f rawvideo -pix_fmt gray -", &ok);
    ASSERT_TRUE(ok);
    // A gray frame is one byte per pixel, so 34 * 18 = 612 bytes.
    ASSERT_EQ(34u * 18, gray.size());
    for (int y = 0; y < 18; ++y)
        EXPECT_GT(int(uint8_t(gray[size_t(y * 34 + 33)])), 230) << "last column, row " << y;
    for (int x = 0; x < 34; ++x)
        EXPECT_GT(int(uint8_t(gray[size_t(17 * 34 + x)])), 230) << "last row, column " << x;
}

TEST(WmvMovieWriter, MovieWithoutFramesIsAValidEmptyMovieAtTheGivenSize)
{
    TempDir tmp;
    const std::string path = tmp.path("empty.wmv");
    {
        WmvMovieWriter w(path.c_str(), kWmvVideoProfile, 30);
        // With no frame written, finish still produces a file, and the stream takes the size
        // passed to finish.
        EXPECT_EQ(HM_S_OK, w.finish(64, 48, 32));
    }
    ASSERT_TRUE(fileExists(path));
    if (!haveTool("ffprobe"))
        GTEST_SKIP() << "ffprobe is not installed; the empty movie was written but not read back";
    bool ok = false;
    const auto info = keyValues(
        run("ffprobe -v error -select_streams v:0 -show_entries stream=codec_name,width,height "
            "-of default=noprint_wrappers=1 '"
                + path + "'",
            &ok));
    ASSERT_TRUE(ok);
    EXPECT_EQ("wmv2", info.at("codec_name"));
    EXPECT_EQ("64", info.at("width"));
    EXPECT_EQ("48", info.at("height"));
}

TEST(WmvMovieWriter, ProfileThatCannotBeLoadedFailsAtTheFirstFrame)
{
    TempDir tmp;
    HMGUID other = kWmvVideoProfile;
    // Flipping one bit gives a GUID that differs from kWmvVideoProfile.
    other.data1 ^= 1;
    WmvMovieWriter w(tmp.path("profile.wmv").c_str(), other, 25);
    // Constructed without complaint; closed, with the cause kept.
    EXPECT_EQ(WmvMovieWriter::STATE_CLOSED, w.getState());
    const std::vector<uint8_t> f = uniformFrame(2, 2, 0);
    EXPECT_EQ(HM_E_FAIL, w.writeFrame(2, 2, f.data(), 32));
    EXPECT_STREQ("Unable to Load System Profile", w.getLastError());
    // The failure leaves no file behind at the path.
    EXPECT_FALSE(fileExists(tmp.path("profile.wmv")));
}

// Each failing step, with the text it leaves for this and every later frame.
TEST(WmvMovieWriter, FailuresGiveTheTextOfTheirStepAndStay)
{
    TempDir tmp;
    struct Case {
        std::string path;
        int fps, width, height, bpp;
        const char* text;
    } cases[] = {
        {tmp.path("no/such/folder/movie.wmv"), 25, 16, 16, 32, "Unable to Initialize Writing"},
        {tmp.path("fps0.wmv"), 0, 16, 16, 32, "Unable to Set Media Type"},
        {tmp.path("bpp.wmv"), 25, 16, 16, 16, "Unable to Set Media Type"},
        {tmp.path("size.wmv"), 25, 0, 16, 32, "Unable to Set Media Type"},
        {"", 25, 16, 16, 32, "Unable to Set Output Filename"},
    };
    const std::vector<uint8_t> f = uniformFrame(16, 16, 0x808080);
    // Every case fails on its first frame. The next frame and finish then fail too without
    // changing the text, so the first cause stays visible.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WmvMovieWriter w(c.path.c_str(), kWmvVideoProfile, c.fps);
        EXPECT_EQ(HM_E_FAIL, w.writeFrame(c.width, c.height, f.data(), c.bpp));
        EXPECT_STREQ(c.text, w.getLastError());
        EXPECT_EQ(WmvMovieWriter::STATE_CLOSED, w.getState());
        EXPECT_EQ(HM_E_FAIL, w.writeFrame(16, 16, f.data(), 32));
        EXPECT_STREQ(c.text, w.getLastError());
        EXPECT_EQ(HM_E_FAIL, w.finish(16, 16, 32));
        EXPECT_STREQ(c.text, w.getLastError());
    }
}

TEST(WmvMovieWriter, FrameOfAnotherSizeIsRefusedAndTheFileKeepsTheFramesBefore)
{
    TempDir tmp;
    const std::string path = tmp.path("sizes.wmv");
    const std::vector<uint8_t> first = uniformFrame(16, 16, 0x00FF00);
    const std::vector<uint8_t> other = uniformFrame(18, 16, 0x00FF00);
    {
        WmvMovieWriter w(path.c_str(), kWmvVideoProfile, 10);
        EXPECT_EQ(HM_S_OK, w.writeFrame(16, 16, first.data(), 32));
        EXPECT_EQ(HM_S_OK, w.writeFrame(16, 16, first.data(), 32));
        // The first two frames fix the size at 16x16, so an 18-wide frame is refused and the
        // writer closes.
        EXPECT_EQ(HM_E_FAIL, w.writeFrame(18, 16, other.data(), 32));
        EXPECT_STREQ(kWmvFrameError, w.getLastError());
        EXPECT_EQ(WmvMovieWriter::STATE_CLOSED, w.getState());
        EXPECT_EQ(HM_E_FAIL, w.writeFrame(16, 16, first.data(), 32));
        EXPECT_STREQ(kWmvFrameError, w.getLastError());
    }
    if (!haveTool("ffprobe"))
        GTEST_SKIP() << "ffprobe is not installed; the finished file is not read back";
    bool ok = false;
    // Leaving the scope destroys the writer, and the file still holds the two frames written at 10
    // fps, at 0 and 100 ms.
    EXPECT_EQ("0 100", packetTimes(path, &ok));
    EXPECT_TRUE(ok);
}

TEST(WmvMovieWriter, FailureToFinishTheFileIsReported)
{
    if (!fileExists("/dev/full"))
        GTEST_SKIP() << "/dev/full is missing";
    TempDir tmp;
    const std::string path = tmp.path("full.wmv");
    // Writes to /dev/full fail with no space left on the device.
    ASSERT_EQ(0, symlink("/dev/full", path.c_str()));
    WmvMovieWriter w(path.c_str(), kWmvVideoProfile, 25);
    const std::vector<uint8_t> f = uniformFrame(16, 16, 0x102030);
    // Small writes are buffered, so the full device shows when the file is finished.
    EXPECT_EQ(HM_S_OK, w.writeFrame(16, 16, f.data(), 32));
    EXPECT_EQ(HM_E_FAIL, w.finish(16, 16, 32));
    EXPECT_STREQ(kWmvFrameError, w.getLastError());
}

TEST(WmvMovieWriter, BitRateGrowsWithTheFrameSize)
{
    // Full HD at 30 frames per second gets a quarter bit per pixel; tiny
    // frames keep libavcodec's default of 200 kbit/s as a floor.
    EXPECT_EQ(1920 * 1080 * 30 / 4, AsfMediaWriter::bitRateFor(1920, 1080, 30));
    // 16 * 16 * 30 / 4 is 1920, below the floor, so the floor of 200000 is returned.
    EXPECT_EQ(200000, AsfMediaWriter::bitRateFor(16, 16, 30));
    TempDir tmp;
    WmvMovieWriter w(tmp.path("rate.wmv").c_str(), kWmvVideoProfile, 25);
    const std::vector<uint8_t> f = uniformFrame(640, 480, 0x123456);
    ASSERT_EQ(HM_S_OK, w.writeFrame(640, 480, f.data(), 32));
    // The rate follows the first frame's size and the writer's fps: 640 * 480 * 25 / 4 =
    // 1,920,000.
    EXPECT_EQ(640 * 480 * 25 / 4, w.getBitRate());
}

TEST(WmvMovieWriter, LastErrorKeepsAtMost259Characters)
{
    WmvMovieWriter w("unused.wmv", kWmvVideoProfile, 25);
    // A 300-character text is cut to its first 259 characters.
    w.setLastError(std::string(300, 'y').c_str());
    EXPECT_EQ(std::string(259, 'y'), w.getLastError());
}
