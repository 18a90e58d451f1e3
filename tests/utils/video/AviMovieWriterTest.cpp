// The AVI writer: its RIFF file, its state machine and its error texts, and
// what ffprobe and ffmpeg make of the file.

#include <gtest/gtest.h>

#include <cstdio>

#include "VideoTestUtil.h"
#include "utils/video/AviMovieWriter.h"
#include "utils/video/RiffAviFile.h"

using namespace videotest;

namespace {

// The AVI writer reports this text both for a refused frame and for a failed finish.
const char* const kAviFrameError = "Unable to Write Video Stream to the output Movie File";

// Writes frames of 3x2 pixels, each with its own two row colours.
std::vector<std::vector<uint8_t>> writeThreeFrames(AviMovieWriter& w)
{
    // Each frame is 3 pixels by 2 rows, so 3 * 2 * 4 = 24 bytes, which is the size the header and
    // index later report.
    std::vector<std::vector<uint8_t>> frames = {
        bottomUpFrame(3, {0xFF0000, 0x0000FF}),
        bottomUpFrame(3, {0x00FF00, 0x123456}),
        bottomUpFrame(3, {0xFFFFFF, 0x000000}),
    };
    for (const auto& f : frames)
        EXPECT_EQ(HM_S_OK, w.writeFrame(3, 2, f.data(), 32));
    return frames;
}

} // namespace

TEST(AviMovieWriter, WritesAnUncompressedRiffAviWithIndex)
{
    TempDir tmp;
    const std::string path = tmp.path("movie.avi");
    std::vector<std::vector<uint8_t>> frames;
    {
        // The second argument, 0 here, appears in the file as handler 0 and compression 0. The
        // writer starts READY and turns WRITING with its first frame.
        AviMovieWriter w(path.c_str(), 0, 25);
        EXPECT_EQ(AviMovieWriter::STATE_READY, w.getState());
        EXPECT_STREQ("Method Succeeded", w.getLastError());
        frames = writeThreeFrames(w);
        EXPECT_EQ(AviMovieWriter::STATE_WRITING, w.getState());
        EXPECT_EQ(HM_S_OK, w.finish(3, 2, 32));
        EXPECT_EQ(AviMovieWriter::STATE_CLOSED, w.getState());
    }
    const std::vector<uint8_t> bytes = hmtest::readBytes(path);
    const AviFile a = parseAvi(bytes);
    ASSERT_TRUE(a.valid);
    // The RIFF size counts every byte after the 8-byte RIFF id and size, so it equals the file
    // length minus 8.
    EXPECT_EQ(bytes.size() - 8, a.riffSize);
    EXPECT_EQ(0x10u, a.avihFlags & 0x10u); // has an index
    EXPECT_EQ(3u, a.avihFrames);
    EXPECT_EQ(1u, a.avihStreams);
    EXPECT_EQ(3u, a.avihWidth);
    EXPECT_EQ(2u, a.avihHeight);
    EXPECT_EQ("vids", a.streamType);
    EXPECT_EQ(0u, a.handler);
    EXPECT_EQ(1u, a.scale);
    EXPECT_EQ(25u, a.rate);
    EXPECT_EQ(3u, a.length);
    // A quality of -1 in the stream header asks for the default quality.
    EXPECT_EQ(-1, a.quality);
    EXPECT_EQ(0, a.rect[0]);
    EXPECT_EQ(0, a.rect[1]);
    // rect holds left, top, right and bottom, so right 3 and bottom 2 equal the frame size.
    EXPECT_EQ(3, a.rect[2]);
    EXPECT_EQ(2, a.rect[3]);
    EXPECT_EQ("Video Stream", a.name);
    EXPECT_EQ(40u, a.bmSize);
    EXPECT_EQ(3, a.bmWidth);
    EXPECT_EQ(2, a.bmHeight); // positive: bottom-up rows
    EXPECT_EQ(1, a.bmPlanes);
    EXPECT_EQ(32, a.bmBitCount);
    EXPECT_EQ(0u, a.bmCompression);
    // 3 * 2 pixels * 4 bytes = 24 bytes per frame.
    EXPECT_EQ(24u, a.bmSizeImage);
    ASSERT_EQ(3u, a.frames.size());
    ASSERT_EQ(3u, a.index.size());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ("00db", a.frameIds[i]);
        EXPECT_EQ(frames[i], a.frames[i]);
        EXPECT_EQ("00db", a.index[i].id);
        EXPECT_EQ(0x10u, a.index[i].flags); // key frame
        EXPECT_EQ(24u, a.index[i].size);
        // Offsets count from the 'movi' list type to the chunk's id.
        const size_t chunk = a.moviStart + a.index[i].offset;
        // Each chunk is an 8-byte id-and-size header followed by the 24 frame bytes. The bound
        // keeps the memcmp reads inside the file.
        ASSERT_LE(chunk + 8 + 24, bytes.size());
        EXPECT_EQ(0, std::memcmp(&bytes[chunk], "00db", 4));
        EXPECT_EQ(0, std::memcmp(&bytes[chunk + 8], frames[i].data(), 24));
    }
}

// With no frame written, finish takes the movie size from its own arguments, 64x48.
TEST(AviMovieWriter, MovieWithoutFramesIsAValidEmptyMovieAtTheGivenSize)
{
    TempDir tmp;
    const std::string path = tmp.path("empty.avi");
    AviMovieWriter w(path.c_str(), 0, 30);
    EXPECT_EQ(HM_S_OK, w.finish(64, 48, 32));
    const AviFile a = parseAvi(hmtest::readBytes(path));
    ASSERT_TRUE(a.valid);
    EXPECT_EQ(0u, a.avihFrames);
    EXPECT_EQ(0u, a.length);
    EXPECT_EQ(64, a.bmWidth);
    EXPECT_EQ(48, a.bmHeight);
    EXPECT_TRUE(a.frames.empty());
    EXPECT_TRUE(a.index.empty());
}

// Constructing the writer does not touch the folder. Creation fails at the first frame, the writer
// closes, and every later call returns HM_E_FAIL with the first text.
TEST(AviMovieWriter, UnwritableTargetFailsAtTheFirstFrameAndKeepsItsText)
{
    TempDir tmp;
    const std::string path = tmp.path("no/such/folder/movie.avi");
    AviMovieWriter w(path.c_str(), 0, 25);
    const std::vector<uint8_t> f = bottomUpFrame(2, {0xFF0000, 0x0000FF});
    EXPECT_EQ(HM_E_FAIL, w.writeFrame(2, 2, f.data(), 32));
    EXPECT_STREQ("Unable to Create the Movie File", w.getLastError());
    EXPECT_EQ(AviMovieWriter::STATE_CLOSED, w.getState());
    EXPECT_EQ(HM_E_FAIL, w.writeFrame(2, 2, f.data(), 32));
    EXPECT_STREQ("Unable to Create the Movie File", w.getLastError());
    EXPECT_EQ(HM_E_FAIL, w.finish(2, 2, 32));
    EXPECT_STREQ("Unable to Create the Movie File", w.getLastError());
}

// Each set-up step that can fail, with the text it leaves.
TEST(AviMovieWriter, SetUpFailuresGiveTheTextOfTheirStep)
{
    struct Case {
        uint32_t codec;
        int fps, width, height, bpp;
        // fps 0, fps -5 and width 0 fail when the stream is created. The non-zero codec value
        // fails when the compressed stream is made, and 24 bits per pixel fails when the format is
        // set.
        const char* text;
    } cases[] = {
        {0, 0, 2, 2, 32, "Unable to Create Video Stream in the Movie File"},
        {0, -5, 2, 2, 32, "Unable to Create Video Stream in the Movie File"},
        {0, 25, 0, 2, 32, "Unable to Create Video Stream in the Movie File"},
        {0x56495844 /* DXIV */, 25, 2, 2, 32,
            "Unable to Create Compressed Stream: Check your CODEC options"},
        {0, 25, 2, 2, 24, "Unable to Set Video Stream Format"},
    };
    TempDir tmp;
    // The 64 bytes exceed what any case reads, since 2x2 at 32 bits needs only 16.
    const std::vector<uint8_t> f(64, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        AviMovieWriter w(tmp.path("setup.avi").c_str(), c.codec, c.fps);
        EXPECT_EQ(HM_E_FAIL, w.writeFrame(c.width, c.height, f.data(), c.bpp));
        EXPECT_STREQ(c.text, w.getLastError());
        EXPECT_EQ(AviMovieWriter::STATE_CLOSED, w.getState());
        // Even a valid 2x2 32-bit frame is refused after the failure, and the text stays that of
        // the failed step.
        EXPECT_EQ(HM_E_FAIL, w.writeFrame(2, 2, f.data(), 32));
        EXPECT_STREQ(c.text, w.getLastError());
    }
}

TEST(AviMovieWriter, FrameOfAnotherSizeIsRefusedAndTheFileKeepsTheFramesBefore)
{
    TempDir tmp;
    const std::string path = tmp.path("sizes.avi");
    const std::vector<uint8_t> first = bottomUpFrame(2, {0xFF0000, 0x0000FF});
    const std::vector<uint8_t> wider = bottomUpFrame(3, {0xFF0000, 0x0000FF});
    {
        AviMovieWriter w(path.c_str(), 0, 10);
        EXPECT_EQ(HM_S_OK, w.writeFrame(2, 2, first.data(), 32));
        // A width of 3 after a width of 2 is refused, and the writer closes, finishing the file
        // with only the first frame.
        EXPECT_EQ(HM_E_FAIL, w.writeFrame(3, 2, wider.data(), 32));
        EXPECT_STREQ(kAviFrameError, w.getLastError());
        EXPECT_EQ(AviMovieWriter::STATE_CLOSED, w.getState());
        // Refused from now on, with the first failure's text.
        EXPECT_EQ(HM_E_FAIL, w.writeFrame(2, 2, first.data(), 32));
        EXPECT_STREQ(kAviFrameError, w.getLastError());
    }
    const std::vector<uint8_t> bytes = hmtest::readBytes(path);
    const AviFile a = parseAvi(bytes);
    ASSERT_TRUE(a.valid);
    // The file is finished properly even though the writer closed on an error.
    EXPECT_EQ(bytes.size() - 8, a.riffSize);
    EXPECT_EQ(1u, a.avihFrames);
    ASSERT_EQ(1u, a.frames.size());
    EXPECT_EQ(first, a.frames[0]);
}

TEST(AviMovieWriter, FailureToFinishTheFileIsReported)
{
    if (!fileExists("/dev/full"))
        GTEST_SKIP() << "/dev/full is missing";
    TempDir tmp;
    const std::string path = tmp.path("full.avi");
    ASSERT_EQ(0, symlink("/dev/full", path.c_str()));
    AviMovieWriter w(path.c_str(), 0, 25);
    const std::vector<uint8_t> f = bottomUpFrame(2, {0xFF0000, 0x0000FF});
    // Small writes are buffered, so the full device shows when the file is finished.
    EXPECT_EQ(HM_S_OK, w.writeFrame(2, 2, f.data(), 32));
    // finish flushes the buffered frame, the device reports no space, and the frame-write text is
    // kept.
    EXPECT_EQ(HM_E_FAIL, w.finish(2, 2, 32));
    EXPECT_STREQ(kAviFrameError, w.getLastError());
}

TEST(AviMovieWriter, LastErrorKeepsAtMost259Characters)
{
    // No frame or finish is called, so the file name is never opened.
    AviMovieWriter w("unused.avi", 0, 25);
    w.setLastError(std::string(400, 'x').c_str());
    EXPECT_EQ(std::string(259, 'x'), w.getLastError());
}

TEST(RiffAviFile, FrameThatWouldPassTheSizeLimitIsRefused)
{
    TempDir tmp;
    const std::string path = tmp.path("limit.avi");
    const std::vector<uint8_t> frame(1000, 7);
    // Headers of about 250 bytes, two frames of 1008 bytes with their
    // index entries fit into 2600 bytes; a third does not.
    RiffAviFile file(2600);
    // Set-up runs in the order create, createStream, setFormat before any frame is written.
    ASSERT_TRUE(file.create(path));
    AviStreamInfo info;
    info.rate = 5;
    info.name = "Video Stream";
    ASSERT_TRUE(file.createStream(info));
    AviBitmapFormat format;
    format.width = 25;
    format.height = 10;
    format.bitCount = 32;
    // 25 * 10 pixels * 4 bytes = 1000, the size of each frame written below.
    format.sizeImage = 1000;
    ASSERT_TRUE(file.setFormat(format));
    EXPECT_TRUE(file.writeFrame(frame.data(), 1000));
    EXPECT_TRUE(file.writeFrame(frame.data(), 1000));
    // The third frame is refused, but finish still closes the file with the two frames already
    // written.
    EXPECT_FALSE(file.writeFrame(frame.data(), 1000));
    EXPECT_TRUE(file.finish());
    const std::vector<uint8_t> bytes = hmtest::readBytes(path);
    EXPECT_LE(bytes.size(), 2600u);
    const AviFile a = parseAvi(bytes);
    ASSERT_TRUE(a.valid);
    EXPECT_EQ(2u, a.avihFrames);
    EXPECT_EQ(2u, a.index.size());
}

// ffprobe and ffmpeg, the Debian tools, read the movie as players do.
TEST(AviMovieWriter, FfmpegReadsTheMovieRightWayUp)
{
    // haveTool uses the shell's command -v, so the tools must be on PATH.
    if (!haveTool("ffprobe") || !haveTool("ffmpeg"))
        GTEST_SKIP() << "ffprobe or ffmpeg is not installed; the AVI reader check is skipped";
    TempDir tmp;
    const std::string path = tmp.path("probe.avi");
    // 4x2 pixels: a red top row over a blue bottom row, then other colours.
    const std::vector<uint8_t> f0 = bottomUpFrame(4, {0xFF0000, 0x0000FF});
    const std::vector<uint8_t> f1 = bottomUpFrame(4, {0x00FF00, 0xFFFF00});
    {
        AviMovieWriter w(path.c_str(), 0, 12);
        for (int i = 0; i < 5; ++i)
            ASSERT_EQ(HM_S_OK, w.writeFrame(4, 2, (i % 2 ? f1 : f0).data(), 32));
        ASSERT_EQ(HM_S_OK, w.finish(4, 2, 32));
    }
    bool ok = false;
    const auto info
        = keyValues(run("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                        "stream=codec_name,width,height,r_frame_rate,nb_read_frames,pix_fmt"
                        ":stream_tags=title -of default=noprint_wrappers=1 '"
                + path + "'",
            &ok));
    ASSERT_TRUE(ok);
    EXPECT_EQ("rawvideo", info.at("codec_name"));
    EXPECT_EQ("4", info.at("width"));
    EXPECT_EQ("2", info.at("height"));
    EXPECT_EQ("12/1", info.at("r_frame_rate"));
    EXPECT_EQ("5", info.at("nb_read_frames"));
    EXPECT_EQ("bgra", info.at("pix_fmt")); // 32 bits per pixel
    EXPECT_EQ("Video Stream", info.at("TAG:title"));

    const std::string rgb
        = run("ffmpeg -v error -i '" + path + "' -frames:v 1 -f rawvideo -pix_fmt rgb24 -", &ok);
    ASSERT_TRUE(ok);
    // 4 x 2 pixels x 3 bytes = 24 bytes.
    ASSERT_EQ(4u * 2 * 3, rgb.size());
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(std::string("\xFF\x00\x00", 3), rgb.substr(size_t(x) * 3, 3))
            << "top row, x " << x;
        // The bottom row starts at pixel 4, so its pixel x sits at bytes (4 + x) * 3 to (4 + x) *
        // 3 + 2.
        EXPECT_EQ(std::string("\x00\x00\xFF", 3), rgb.substr(size_t(4 + x) * 3, 3))
            << "bottom row, x " << x;
    }
}
