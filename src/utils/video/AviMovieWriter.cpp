#include "utils/video/AviMovieWriter.h"

#include <cstdint>

namespace {

const char* const kFrameWriteError = "Unable to Write Video Stream to the output Movie File";

} // namespace

AviMovieWriter::AviMovieWriter(const char* name, uint32_t codecFourCC, int fps)
    : frameRate(fps), codec(codecFourCC), fileName(name ? name : "")
{ }

AviMovieWriter::~AviMovieWriter() { closeAll(); }

HMRESULT AviMovieWriter::openStream(int width, int height, int bitsPerPixel)
{
    // Frames are written straight from the caller's buffer, so the set-up
    // is the file's alone.
    const uint64_t frameBytes
        = uint64_t(width > 0 ? width : 0) * uint64_t(height > 0 ? height : 0) * 4;

    file.reset(new RiffAviFile());
    if (!file->create(fileName))
        return fail("Unable to Create the Movie File");

    // A stream needs a positive frame rate and a frame to show.
    if (frameRate < 1 || width < 1 || height < 1)
        return fail("Unable to Create Video Stream in the Movie File");
    streamInfo = AviStreamInfo();
    streamInfo.handler = codec;
    streamInfo.scale = 1;
    streamInfo.rate = uint32_t(frameRate);
    streamInfo.suggestedBufferSize = uint32_t(frameBytes > UINT32_MAX ? UINT32_MAX : frameBytes);
    streamInfo.quality = -1;
    streamInfo.right = width;
    streamInfo.bottom = height;
    streamInfo.name = "Video Stream";
    if (!file->createStream(streamInfo))
        return fail("Unable to Create Video Stream in the Movie File");

    // Frames are stored as they come: no compressor can be chosen.
    if (codec != 0)
        return fail("Unable to Create Compressed Stream: Check your CODEC options");

    // Uncompressed 32-bit rows need no padding, so every frame is
    // width * height * 4 bytes; other depths are not taken.
    AviBitmapFormat format;
    format.width = width;
    format.height = height;
    format.planes = 1;
    format.bitCount = uint16_t(bitsPerPixel);
    format.compression = 0;
    format.sizeImage = uint32_t(frameBytes > UINT32_MAX ? 0 : frameBytes);
    if (bitsPerPixel != 32 || frameBytes > UINT32_MAX || !file->setFormat(format))
        return fail("Unable to Set Video Stream Format");

    setFrameFormat(width, height, bitsPerPixel);
    frameIndex = 0;
    return HM_S_OK;
}

HMRESULT AviMovieWriter::storeFrame(int width, int height, const void* pixels, int bitsPerPixel)
{
    // Every frame of a stream has the format of the first.
    const bool sameFormat = hasFrameFormat(width, height, bitsPerPixel);
    const uint64_t bytes = uint64_t(width) * uint64_t(height) * uint64_t(bitsPerPixel) / 8;
    if (!sameFormat || !pixels || !file || !file->writeFrame(pixels, uint32_t(bytes))) {
        fail(kFrameWriteError);
        closeAll();
        return HM_E_FAIL;
    }
    ++frameIndex;
    return HM_S_OK;
}

HMRESULT AviMovieWriter::releaseOutput(bool wasWriting)
{
    HMRESULT result = HM_S_OK;
    if (file) {
        // Index, sizes and frame count go in now; a file that had its
        // headers written must end up finished, even after a failed frame.
        if (!file->finish() && wasWriting)
            result = fail(kFrameWriteError);
        file.reset();
    }
    return result;
}
