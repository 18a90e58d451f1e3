#pragma once
// Writes 32-bit frames to a WMV movie, frame by frame.
//
// The same state machine as the AVI writer: construction prepares the
// writer (a failure there leaves it closed, and the first frame reports the
// text), the first frame sets up the file at its size, later frames are
// appended, and any failure finishes the file, closes the writer and keeps
// the first failure's text.
//
// Frame times are whole milliseconds: frame n is shown at n * 1000 / fps.

#include <cstdint>
#include <memory>
#include <string>

#include "utils/video/MovieResult.h"

class AsfMediaWriter;

// A 128-bit identifier, as system profiles are named.
struct HMGUID {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
    bool operator==(const HMGUID& o) const;
    bool operator!=(const HMGUID& o) const { return !(*this == o); }
};

// The system profile the exporter asks for: Windows Media Video 8.
extern const HMGUID kWmvVideoProfile; // {29B00C2B-09A9-48BD-AD09-CDAE117D1DA7}

class WmvMovieWriter {
public:
    enum State { STATE_CLOSED = 0, STATE_READY = 1, STATE_WRITING = 2 };
    static const int kMaxErrorLength = 259;

    WmvMovieWriter(const char* fileName, const HMGUID& profile, int frameRate);
    // Finishes the file.
    ~WmvMovieWriter();
    WmvMovieWriter(const WmvMovieWriter&) = delete;
    WmvMovieWriter& operator=(const WmvMovieWriter&) = delete;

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
    // Presentation time of the next frame, in milliseconds.
    int64_t getPresentationTime() const { return presentationTime; }
    // The bit rate the encoder was set up with (0 before the first frame).
    int64_t getBitRate() const;

private:
    typedef HMRESULT (WmvMovieWriter::*RawFrameHandler)(int, int, const void*, int);
    HMRESULT refuseFrame(int width, int height, const void* pixels, int bitsPerPixel);
    HMRESULT firstFrame(int width, int height, const void* pixels, int bitsPerPixel);
    static const RawFrameHandler rawFrameHandlers[3];

    HMRESULT fail(const char* text);
    HMRESULT failFrame(const char* text);

    std::unique_ptr<AsfMediaWriter> media;
    std::string lastError = "Method Succeeded";
    bool failed = false;
    int64_t frameCount = 0;
    int64_t presentationTime = 0;
    int frameRate;
    int state = STATE_CLOSED;
    int frameWidth = 0;
    int frameHeight = 0;
    int frameBitsPerPixel = 0;
    int64_t bitRate = 0;
};
