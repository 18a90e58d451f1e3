#pragma once
// Writes 32-bit frames to an uncompressed AVI movie, frame by frame.
//
// A small state machine: ready after construction, the first frame sets up
// the file at that frame's size (so size and depth come from the data), later
// frames are appended. Any failure finishes what was written, closes the
// writer and keeps the failure's text: every later frame is refused and the
// first cause stays readable in getLastError().
//
// Frames are bottom-up device-independent bitmaps: rows bottom row first,
// each pixel the bytes blue, green, red, 0.

#include <memory>
#include <string>

#include "utils/video/MovieResult.h"
#include "utils/video/RiffAviFile.h"

class AviMovieWriter {
public:
    enum State { STATE_CLOSED = 0, STATE_READY = 1, STATE_WRITING = 2 };
    static const int kMaxErrorLength = 259;

    // codec: FourCC of a compressor; only 0 (uncompressed) is available.
    AviMovieWriter(const char* fileName, uint32_t codec, int frameRate);
    // Finishes the file.
    ~AviMovieWriter();
    AviMovieWriter(const AviMovieWriter&) = delete;
    AviMovieWriter& operator=(const AviMovieWriter&) = delete;

    // Handles one frame by state; HM_E_FAIL with the last error set.
    HMRESULT writeFrame(int width, int height, const void* pixels, int bitsPerPixel);
    // Finishes the movie. A writer that has seen no frame yet first sets up
    // the file at the given size, so the result is a valid empty movie.
    // HM_E_FAIL when the file could not be finished or the writer had already
    // failed (the last error tells which).
    HMRESULT finish(int width, int height, int bitsPerPixel);

    HMRESULT openStream(int width, int height, int bitsPerPixel);
    HMRESULT storeFrame(int width, int height, const void* pixels, int bitsPerPixel);
    // Finishes and releases everything; state closed. HM_E_FAIL when a
    // started file could not be finished.
    HMRESULT closeAll();
    void setLastError(const char* text);

    const char* getLastError() const { return lastError.c_str(); }
    int getState() const { return state; }

private:
    typedef HMRESULT (AviMovieWriter::*RawFrameHandler)(int, int, const void*, int);
    HMRESULT refuseFrame(int width, int height, const void* pixels, int bitsPerPixel);
    HMRESULT firstFrame(int width, int height, const void* pixels, int bitsPerPixel);
    static const RawFrameHandler rawFrameHandlers[3];

    HMRESULT fail(const char* text);

    int frameIndex = 0;
    std::unique_ptr<RiffAviFile> file;
    AviStreamInfo streamInfo;
    int frameRate;
    uint32_t codec;
    std::string fileName;
    std::string lastError = "Method Succeeded";
    bool failed = false;
    int state = STATE_READY;
    int frameWidth = 0;
    int frameHeight = 0;
    int frameBitsPerPixel = 0;
};
