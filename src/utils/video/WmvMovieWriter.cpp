#include "utils/video/WmvMovieWriter.h"

#include "utils/video/AsfMediaWriter.h"

namespace {

const char* const kFrameWriteError = "Unable to Write Frame";

} // namespace

const HMGUID kWmvVideoProfile
    = {0x29B00C2B, 0x09A9, 0x48BD, {0xAD, 0x09, 0xCD, 0xAE, 0x11, 0x7D, 0x1D, 0xA7}};

bool HMGUID::operator==(const HMGUID& o) const
{
    if (data1 != o.data1 || data2 != o.data2 || data3 != o.data3)
        return false;
    for (int i = 0; i < 8; ++i)
        if (data4[i] != o.data4[i])
            return false;
    return true;
}

const WmvMovieWriter::RawFrameHandler WmvMovieWriter::rawFrameHandlers[3] = {
    &WmvMovieWriter::refuseFrame, // closed
    &WmvMovieWriter::firstFrame, // ready
    &WmvMovieWriter::storeFrame, // writing
};

WmvMovieWriter::WmvMovieWriter(const char* fileName, const HMGUID& profile, int fps)
    : frameRate(fps)
{
    media.reset(new AsfMediaWriter());
    // Only the WMV 8 profile is carried, and only when its encoder is there.
    if (profile != kWmvVideoProfile || !media->loadProfile()) {
        fail("Unable to Load System Profile");
        closeAll();
        return;
    }
    if (!media->createWriter()) {
        fail("Unable to Create Media Writer Object");
        closeAll();
        return;
    }
    if (!media->setProfile()) {
        fail("Unable to Set System Profile");
        closeAll();
        return;
    }
    if (!media->setOutputFilename(fileName ? fileName : "")) {
        fail("Unable to Set Output Filename");
        closeAll();
        return;
    }
    state = STATE_READY;
}

WmvMovieWriter::~WmvMovieWriter() { closeAll(); }

int64_t WmvMovieWriter::getBitRate() const { return bitRate; }

void WmvMovieWriter::setLastError(const char* text)
{
    lastError.assign(text ? text : "");
    if (lastError.size() > size_t(kMaxErrorLength))
        lastError.resize(kMaxErrorLength);
}

HMRESULT WmvMovieWriter::fail(const char* text)
{
    // Only the first failure is kept: it is the cause the user needs to see.
    if (!failed)
        setLastError(text);
    failed = true;
    return HM_E_FAIL;
}

HMRESULT WmvMovieWriter::failFrame(const char* text)
{
    fail(text);
    if (media)
        media->releaseSample();
    closeAll();
    return HM_E_FAIL;
}

HMRESULT WmvMovieWriter::writeFrame(int width, int height, const void* pixels, int bitsPerPixel)
{
    return (this->*rawFrameHandlers[state])(width, height, pixels, bitsPerPixel);
}

HMRESULT WmvMovieWriter::refuseFrame(int, int, const void*, int) { return HM_E_FAIL; }

HMRESULT WmvMovieWriter::firstFrame(int width, int height, const void* pixels, int bitsPerPixel)
{
    if (openStream(width, height, bitsPerPixel) != HM_S_OK) {
        closeAll();
        return HM_E_FAIL;
    }
    state = STATE_WRITING;
    return storeFrame(width, height, pixels, bitsPerPixel);
}

HMRESULT WmvMovieWriter::openStream(int width, int height, int bitsPerPixel)
{
    if (!media)
        return fail("Unable to Set Media Type");
    // The device context of the original design served bitmap frames only.
    if (!media->setMediaType(width, height, bitsPerPixel, frameRate))
        return fail("Unable to Set Media Type");
    if (!media->setInputProps())
        return fail("Unable to Set Input Properties for Media Writer");
    if (!media->beginWriting())
        return fail("Unable to Initialize Writing");
    frameWidth = width;
    frameHeight = height;
    frameBitsPerPixel = bitsPerPixel;
    bitRate = media->bitRate();
    frameCount = 0;
    presentationTime = 0;
    return HM_S_OK;
}

HMRESULT WmvMovieWriter::storeFrame(int width, int height, const void* pixels, int bitsPerPixel)
{
    if (!media)
        return failFrame(kFrameWriteError);
    if (!media->allocateSample())
        return failFrame("Unable to Allocate Memory");
    if (!media->lockSample())
        return failFrame("Unable to Lock Buffer");
    // Every frame of the stream has the format of the first.
    const bool sameFormat
        = width == frameWidth && height == frameHeight && bitsPerPixel == frameBitsPerPixel;
    if (!sameFormat || !media->fillSample(pixels) || !media->writeSample(presentationTime * 10000))
        return failFrame(kFrameWriteError);
    ++frameCount;
    presentationTime = frameCount * 1000 / frameRate;
    media->releaseSample();
    return HM_S_OK;
}

HMRESULT WmvMovieWriter::finish(int width, int height, int bitsPerPixel)
{
    if (state == STATE_READY && openStream(width, height, bitsPerPixel) == HM_S_OK)
        state = STATE_WRITING;
    const bool wasWriting = state == STATE_WRITING;
    const HMRESULT closed = closeAll();
    return wasWriting && closed == HM_S_OK ? HM_S_OK : HM_E_FAIL;
}

HMRESULT WmvMovieWriter::closeAll()
{
    HMRESULT result = HM_S_OK;
    if (state == STATE_WRITING && media && !media->endWriting())
        result = fail(kFrameWriteError);
    state = STATE_CLOSED;
    media.reset();
    return result;
}
