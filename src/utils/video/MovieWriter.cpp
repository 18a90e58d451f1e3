/*
 * Drives every movie writer by state. writeFrame sends the first frame through openStream and then
 * storeFrame, and sends later frames straight to storeFrame. closeAll marks the writer closed
 * before the format's releaseOutput finishes the file. fail keeps only the first error text.
 */
#include "utils/video/MovieWriter.h"

#include <cstddef>

void MovieWriter::setLastError(const char* text)
{
    lastError_.assign(text ? text : "");
    if (lastError_.size() > std::size_t(kMaxErrorLength))
        lastError_.resize(kMaxErrorLength);
}

HMRESULT MovieWriter::fail(const char* text)
{
    // failed_ stays set even when the new text is dropped, so later failures cannot replace the
    // first cause.
    if (!failed_)
        setLastError(text);
    failed_ = true;
    return HM_E_FAIL;
}

HMRESULT MovieWriter::writeFrame(int width, int height, const void* pixels, int bitsPerPixel)
{
    switch (state_) {
    case STATE_READY:
        return firstFrame(width, height, pixels, bitsPerPixel);
    case STATE_WRITING:
        return storeFrame(width, height, pixels, bitsPerPixel);
    default:
        return HM_E_FAIL;
    }
}

HMRESULT MovieWriter::firstFrame(int width, int height, const void* pixels, int bitsPerPixel)
{
    if (openStream(width, height, bitsPerPixel) != HM_S_OK) {
        closeAll();
        return HM_E_FAIL;
    }
    state_ = STATE_WRITING;
    return storeFrame(width, height, pixels, bitsPerPixel);
}

HMRESULT MovieWriter::finish(int width, int height, int bitsPerPixel)
{
    // With no frame yet, the stream is opened now so the finished movie is empty but valid; if
    // that fails the state stays ready and the result is HM_E_FAIL.
    if (state_ == STATE_READY && openStream(width, height, bitsPerPixel) == HM_S_OK)
        state_ = STATE_WRITING;
    const bool wasWriting = state_ == STATE_WRITING;
    const HMRESULT closed = closeAll();
    return wasWriting && closed == HM_S_OK ? HM_S_OK : HM_E_FAIL;
}

HMRESULT MovieWriter::closeAll()
{
    const bool wasWriting = state_ == STATE_WRITING;
    state_ = STATE_CLOSED;
    return releaseOutput(wasWriting);
}

void MovieWriter::setFrameFormat(int width, int height, int bitsPerPixel)
{
    frameWidth_ = width;
    frameHeight_ = height;
    frameBitsPerPixel_ = bitsPerPixel;
}

bool MovieWriter::hasFrameFormat(int width, int height, int bitsPerPixel) const
{
    return width == frameWidth_ && height == frameHeight_ && bitsPerPixel == frameBitsPerPixel_;
}
