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
}

WmvMovieWriter::~WmvMovieWriter() { closeAll(); }

int64_t WmvMovieWriter::getBitRate() const { return bitRate; }

HMRESULT WmvMovieWriter::failFrame(const char* text)
{
    fail(text);
    if (media)
        media->releaseSample();
    closeAll();
    return HM_E_FAIL;
}

HMRESULT WmvMovieWriter::openStream(int width, int height, int bitsPerPixel)
{
    if (!media)
        return fail("Unable to Set Media Type");
    if (!media->setMediaType(width, height, bitsPerPixel, frameRate))
        return fail("Unable to Set Media Type");
    if (!media->setInputProps())
        return fail("Unable to Set Input Properties for Media Writer");
    if (!media->beginWriting())
        return fail("Unable to Initialize Writing");
    setFrameFormat(width, height, bitsPerPixel);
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
    const bool sameFormat = hasFrameFormat(width, height, bitsPerPixel);
    if (!sameFormat || !media->fillSample(pixels) || !media->writeSample(presentationTime * 10000))
        return failFrame(kFrameWriteError);
    ++frameCount;
    presentationTime = frameCount * 1000 / frameRate;
    media->releaseSample();
    return HM_S_OK;
}

HMRESULT WmvMovieWriter::releaseOutput(bool wasWriting)
{
    HMRESULT result = HM_S_OK;
    if (wasWriting && media && !media->endWriting())
        result = fail(kFrameWriteError);
    media.reset();
    return result;
}
