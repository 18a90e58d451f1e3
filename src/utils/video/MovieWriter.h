#pragma once
// The frame-by-frame state machine of the movie writers (AVI and WMV).
//
//   ready     the first frame sets up the file at that frame's size (so size
//             and depth come from the data), then is written;
//   writing   each frame is appended; it must have the first frame's format;
//   closed    every frame is refused.
//
// Any failure finishes what was written, closes the writer and keeps the
// failure's text: only the first failure is kept, since it is the cause the
// user needs to see, and it stays readable in getLastError(). A writer whose
// preparation fails closes in its constructor, and its first frame is refused
// with that text.
//
// A format supplies the set-up (openStream), the writing of one frame
// (storeFrame) and the release of its file (releaseOutput).

#include <string>

#include "utils/video/MovieResult.h"

class MovieWriter {
public:
    enum State { STATE_CLOSED = 0, STATE_READY = 1, STATE_WRITING = 2 };
    static constexpr int kMaxErrorLength = 259;

    virtual ~MovieWriter() = default;
    MovieWriter(const MovieWriter&) = delete;
    MovieWriter& operator=(const MovieWriter&) = delete;

    // Handles one frame by state; HM_E_FAIL with the last error set.
    HMRESULT writeFrame(int width, int height, const void* pixels, int bitsPerPixel);
    // Finishes the movie. A writer that has seen no frame yet first sets up
    // the file at the given size, so the result is a valid empty movie.
    // HM_E_FAIL when the file could not be finished or the writer had already
    // failed (the last error tells which).
    HMRESULT finish(int width, int height, int bitsPerPixel);

    // Sets up the file for frames of this format; HM_E_FAIL with the last
    // error set.
    virtual HMRESULT openStream(int width, int height, int bitsPerPixel) = 0;
    // Appends one frame; a failure closes the writer.
    virtual HMRESULT storeFrame(int width, int height, const void* pixels, int bitsPerPixel) = 0;
    // Finishes and releases everything; state closed. HM_E_FAIL when a
    // started file could not be finished.
    HMRESULT closeAll();
    // Texts longer than kMaxErrorLength are cut.
    void setLastError(const char* text);

    const char* getLastError() const { return lastError_.c_str(); }
    int getState() const { return state_; }

protected:
    MovieWriter() = default;

    // Keeps text as the last error unless an earlier failure is kept;
    // returns HM_E_FAIL.
    HMRESULT fail(const char* text);
    // Finishes the format's file and releases it. wasWriting: the file was
    // set up, so a file that cannot be finished is a failure.
    virtual HMRESULT releaseOutput(bool wasWriting) = 0;

    // The format of the first frame, which every later frame must have.
    void setFrameFormat(int width, int height, int bitsPerPixel);
    bool hasFrameFormat(int width, int height, int bitsPerPixel) const;

private:
    HMRESULT firstFrame(int width, int height, const void* pixels, int bitsPerPixel);

    std::string lastError_ = "Method Succeeded";
    bool failed_ = false;
    int state_ = STATE_READY;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    int frameBitsPerPixel_ = 0;
};
