/*
 * Connects an ASF media writer to the MovieWriter state machine. The constructor loads and applies
 * the profile and sets the output name. openStream sets the media type and starts writing at the
 * first frame. Each storeFrame allocates, locks, fills and writes one sample, then releases it.
 * Any frame failure records its text, releases the sample and closes the writer.
 */
#include "utils/video/WmvMovieWriter.h"

#include "utils/video/AsfMediaWriter.h"

namespace {

const char* const kWmvFrameWriteError = "Unable to Write Frame";

} // namespace

const HMGUID kWmvVideoProfile
    = {0x29B00C2B, 0x09A9, 0x48BD, {0xAD, 0x09, 0xCD, 0xAE, 0x11, 0x7D, 0x1D, 0xA7}};

// Compares field by field, including all eight trailing bytes, so struct padding never enters the
// comparison.
bool HMGUID::operator==(const HMGUID& o) const
{
    if (data1 != o.data1 || data2 != o.data2 || data3 != o.data3)
        return false;
    for (int i = 0; i < 8; ++i)
        if (data4[i] != o.data4[i])
            return false;
    return true;
}

WmvMovieWriter::WmvMovieWriter(const char* fileName, const HMGUID& profile, int fps)
    : frameRate_(fps)
{
    media_.reset(new AsfMediaWriter());
    // Only the WMV 8 profile is carried, and only when its encoder is there.
    if (profile != kWmvVideoProfile || !media_->loadProfile()) {
        fail("Unable to Load System Profile");
        closeAll();
        return;
    }
    if (!media_->createWriter()) {
        fail("Unable to Create Media Writer Object");
        closeAll();
        return;
    }
    if (!media_->setProfile()) {
        fail("Unable to Set System Profile");
        closeAll();
        return;
    }
    if (!media_->setOutputFilename(fileName ? fileName : "")) {
        fail("Unable to Set Output Filename");
        closeAll();
        return;
    }
}

WmvMovieWriter::~WmvMovieWriter() { closeAll(); }

int64_t WmvMovieWriter::getBitRate() const { return bitRate_; }

HMRESULT WmvMovieWriter::failFrame(const char* text)
{
    fail(text);
    if (media_)
        media_->releaseSample();
    closeAll();
    return HM_E_FAIL;
}

HMRESULT WmvMovieWriter::openStream(int width, int height, int bitsPerPixel)
{
    if (!media_)
        return fail("Unable to Set Media Type");
    if (!media_->setMediaType(width, height, bitsPerPixel, frameRate_))
        return fail("Unable to Set Media Type");
    if (!media_->setInputProps())
        return fail("Unable to Set Input Properties for Media Writer");
    if (!media_->beginWriting())
        return fail("Unable to Initialize Writing");
    setFrameFormat(width, height, bitsPerPixel);
    bitRate_ = media_->bitRate();
    frameCount_ = 0;
    presentationTime_ = 0;
    return HM_S_OK;
}

HMRESULT WmvMovieWriter::storeFrame(int width, int height, const void* pixels, int bitsPerPixel)
{
    if (!media_)
        return failFrame(kWmvFrameWriteError);
    if (!media_->allocateSample())
        return failFrame("Unable to Allocate Memory");
    if (!media_->lockSample())
        return failFrame("Unable to Lock Buffer");
    // Every frame of the stream has the format of the first.
    const bool sameFormat = hasFrameFormat(width, height, bitsPerPixel);
    if (!sameFormat || !media_->fillSample(pixels)
        || !media_->writeSample(presentationTime_ * 10000))
        return failFrame(kWmvFrameWriteError);
    ++frameCount_;
    // Times are computed from the frame count instead of adding a rounded step, so rounding does
    // not pile up: at 30 fps frame 1 is at 33 ms and frame 3 at 100.
    presentationTime_ = frameCount_ * 1000 / frameRate_;
    media_->releaseSample();
    return HM_S_OK;
}

HMRESULT WmvMovieWriter::releaseOutput(bool wasWriting)
{
    HMRESULT result = HM_S_OK;
    // A writer that never began writing is not ended; the media object is dropped in either case.
    if (wasWriting && media_ && !media_->endWriting())
        result = fail(kWmvFrameWriteError);
    media_.reset();
    return result;
}
