#include "utils/video/AviMovieWriter.h"

#include <cstdint>

namespace {

const char* const kAviFrameWriteError = "Unable to Write Video Stream to the output Movie File";

} // namespace

AviMovieWriter::AviMovieWriter(const char* name, uint32_t codecFourCC, int fps)
    : frameRate_(fps), codec_(codecFourCC), fileName_(name ? name : "")
{ }

AviMovieWriter::~AviMovieWriter() { closeAll(); }

HMRESULT AviMovieWriter::openStream(int width, int height, int bitsPerPixel)
{
    // Frames are written straight from the caller's buffer, so the set-up
    // is the file's alone.
    const uint64_t frameBytes
        = uint64_t(width > 0 ? width : 0) * uint64_t(height > 0 ? height : 0) * 4;

    file_.reset(new RiffAviFile());
    if (!file_->create(fileName_))
        return fail("Unable to Create the Movie File");

    // A stream needs a positive frame rate and a frame to show.
    if (frameRate_ < 1 || width < 1 || height < 1)
        return fail("Unable to Create Video Stream in the Movie File");
    streamInfo_ = AviStreamInfo();
    streamInfo_.handler = codec_;
    streamInfo_.scale = 1;
    streamInfo_.rate = uint32_t(frameRate_);
    streamInfo_.suggestedBufferSize = uint32_t(frameBytes > UINT32_MAX ? UINT32_MAX : frameBytes);
    streamInfo_.quality = -1;
    streamInfo_.right = width;
    streamInfo_.bottom = height;
    streamInfo_.name = "Video Stream";
    if (!file_->createStream(streamInfo_))
        return fail("Unable to Create Video Stream in the Movie File");

    // Frames are stored as they come: no compressor can be chosen.
    if (codec_ != 0)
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
    if (bitsPerPixel != 32 || frameBytes > UINT32_MAX || !file_->setFormat(format))
        return fail("Unable to Set Video Stream Format");

    setFrameFormat(width, height, bitsPerPixel);
    frameIndex_ = 0;
    return HM_S_OK;
}

HMRESULT AviMovieWriter::storeFrame(int width, int height, const void* pixels, int bitsPerPixel)
{
    // Every frame of a stream has the format of the first.
    const bool sameFormat = hasFrameFormat(width, height, bitsPerPixel);
    const uint64_t bytes = uint64_t(width) * uint64_t(height) * uint64_t(bitsPerPixel) / 8;
    if (!sameFormat || !pixels || !file_ || !file_->writeFrame(pixels, uint32_t(bytes))) {
        fail(kAviFrameWriteError);
        closeAll();
        return HM_E_FAIL;
    }
    ++frameIndex_;
    return HM_S_OK;
}

HMRESULT AviMovieWriter::releaseOutput(bool wasWriting)
{
    HMRESULT result = HM_S_OK;
    if (file_) {
        // Index, sizes and frame count go in now; a file that had its
        // headers written must end up finished, even after a failed frame.
        if (!file_->finish() && wasWriting)
            result = fail(kAviFrameWriteError);
        file_.reset();
    }
    return result;
}
