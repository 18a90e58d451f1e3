#pragma once
// Writes 32-bit frames to an uncompressed AVI movie, frame by frame, through
// the state machine of MovieWriter.
//
// Frames are bottom-up device-independent bitmaps: rows bottom row first,
// each pixel the bytes blue, green, red, 0.

#include <cstdint>
#include <memory>
#include <string>

#include "utils/video/MovieWriter.h"
#include "utils/video/RiffAviFile.h"

class AviMovieWriter : public MovieWriter {
public:
    // codec: FourCC of a compressor; only 0 (uncompressed) is available.
    AviMovieWriter(const char* fileName, uint32_t codec, int frameRate);
    // Finishes the file.
    ~AviMovieWriter() override;

    HMRESULT openStream(int width, int height, int bitsPerPixel) override;
    HMRESULT storeFrame(int width, int height, const void* pixels, int bitsPerPixel) override;

private:
    HMRESULT releaseOutput(bool wasWriting) override;

    int frameIndex_ = 0;
    std::unique_ptr<RiffAviFile> file_;
    AviStreamInfo streamInfo_;
    int frameRate_;
    uint32_t codec_;
    std::string fileName_;
};
