#pragma once
// Writes a colour-cycling animation frame by frame, as an animated GIF, an
// AVI movie or a WMV movie, chosen by the target's suffix ("gif", "avi",
// "wmv", in lower case).
//
//   open     once, with the first image (its size and, for GIF, its palette)
//   addFrame once per frame, until one fails (getError() tells why)
//   close    once; finishes the file (false, with getError() telling why,
//            when it could not be finished)
//
// GIF frames are 8-bit indexed images written with the GIF layer. AVI and
// WMV frames are any image with a display image (normally RGB); they go to
// the movie writers as 32-bit pixels, bottom row first. Whatever is still
// open when the exporter is destroyed is finished and freed.

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

#include "utils/image/GifIO.h"
#include "utils/image/HMImage.h"

class MovieWriter;

class AnimationExporter {
public:
    AnimationExporter();
    ~AnimationExporter();
    AnimationExporter(const AnimationExporter&) = delete;
    AnimationExporter& operator=(const AnimationExporter&) = delete;

    bool open(const QString& fileName, int framesPerSecond, int frameCount, const HMImage& image);
    bool addFrame(const HMImage& image);
    bool close();
    QString getError() const { return error_; }

    // Fills the frame buffer from an 8-bit indexed image: for every pixel
    // byte 0xFF000000 | (r>>8)<<16 | (g>>8)<<8 | (b>>8) of its palette entry
    // (bytes beyond the palette give opaque black), rows from the top.
    void renderFrameARGB(const HMImage& image);
    const std::vector<uint32_t>& getFrameBuffer() const { return frameBuffer_; }

private:
    bool fillMovieFrame(const HMImage& image);
    QString gifWriteError() const;

    QString error_;
    QString suffix_;
    QString target_; // the file given to open
    GifFileType* gif_ = nullptr;
    std::unique_ptr<MovieWriter> movie_; // AVI or WMV
    int framesPerSecond_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> frameBuffer_;
};
