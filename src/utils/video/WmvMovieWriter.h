#pragma once
// Writes 32-bit frames to a WMV movie, frame by frame, through the state
// machine of MovieWriter. Construction prepares the encoder; a failure there
// leaves the writer closed, and the first frame reports the text.
//
// Frame times are whole milliseconds: frame n is shown at n * 1000 / fps.

#include <cstdint>
#include <memory>
#include <string>

#include "utils/video/MovieWriter.h"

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

class WmvMovieWriter : public MovieWriter {
public:
    WmvMovieWriter(const char* fileName, const HMGUID& profile, int frameRate);
    // Finishes the file.
    ~WmvMovieWriter() override;

    HMRESULT openStream(int width, int height, int bitsPerPixel) override;
    HMRESULT storeFrame(int width, int height, const void* pixels, int bitsPerPixel) override;

    // Presentation time of the next frame, in milliseconds.
    int64_t getPresentationTime() const { return presentationTime_; }
    // The bit rate the encoder was set up with (0 before the first frame).
    int64_t getBitRate() const;

private:
    HMRESULT releaseOutput(bool wasWriting) override;
    HMRESULT failFrame(const char* text);

    std::unique_ptr<AsfMediaWriter> media_;
    int64_t frameCount_ = 0;
    int64_t presentationTime_ = 0;
    int frameRate_;
    int64_t bitRate_ = 0;
};
