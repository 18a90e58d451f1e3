/*
 * Drives a single export. open picks the GIF layer or a movie writer from the suffix and records
 * the frame size and rate. addFrame converts and writes each image, and close finishes the file
 * and frees the buffers. suffix_ selects the branch in both addFrame and close, while gif_ and
 * movie_ are the live handles. error_ keeps the message of the latest failure. renderFrameARGB
 * fills the same frameBuffer_ but needs no open export.
 */
#include "utils/video/AnimationExporter.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>

#include "utils/video/AviMovieWriter.h"
#include "utils/video/WmvMovieWriter.h"

AnimationExporter::AnimationExporter() = default;

AnimationExporter::~AnimationExporter()
{
    // A failed or abandoned export still leaves a finished file behind.
    if (gif_ || movie_)
        close();
}

// A second open first finishes whatever file is still open. Target, suffix, and size are recorded
// before any check, so error messages and a later close see them even when opening fails.
bool AnimationExporter::open(const QString& fileName, int fps, int frameCount, const HMImage& image)
{
    if (gif_ || movie_)
        close();
    error_.clear();
    target_ = fileName;
    framesPerSecond_ = fps;
    suffix_ = QFileInfo(fileName).suffix();
    width_ = int(image.getWidth());
    height_ = int(image.getHeight());
    // Every format divides by the frame rate (GIF delay, frame times).
    if (fps < 1) {
        error_ = QString("Invalid frame rate %1: at least 1 frame per second is needed.").arg(fps);
        return false;
    }
    if (suffix_ == "gif") {
        Palette<unsigned int> palette;
        image.getPalette(palette);
        gif_ = gifOpenAnimation(palette, frameCount, width_, height_, fileName);
        if (!gif_) {
            error_ = QString("Could not open destination file '%1'.").arg(fileName);
            return false;
        }
        return true;
    }
    if (suffix_ == "avi")
        movie_.reset(new AviMovieWriter(fileName.toUtf8().constData(), 0, fps));
    else if (suffix_ == "wmv")
        movie_.reset(new WmvMovieWriter(fileName.toUtf8().constData(), kWmvVideoProfile, fps));
    else {
        error_ = QString("Unkown export format '%1'.").arg(suffix_);
        return false;
    }
    // Failures of the writer show with the first frame.
    frameBuffer_.assign(size_t(std::max(width_, 0)) * size_t(std::max(height_, 0)), 0);
    return true;
}

bool AnimationExporter::addFrame(const HMImage& image)
{
    if (suffix_ == "gif") {
        const QImage* frame = image.getQImage();
        // The GIF delay is in hundredths of a second and truncates: 25 fps gives 4, 30 fps gives
        // 3, and more than 100 fps gives 0.
        if (gif_ && frame && gifAddFrame(gif_, *frame, 100 / framesPerSecond_))
            return true;
        error_ = gifWriteError();
        return false;
    }
    // After a failed open this returns false without touching error_, so open's message is kept.
    if (!movie_)
        return false;
    // A frame of another size than the first is refused by the writer.
    const bool filled = fillMovieFrame(image);
    // When the image cannot be converted, null pixels go to the writer with the image's own size,
    // and the writer's error then explains the refusal.
    const HMRESULT result = movie_->writeFrame(
        int(image.getWidth()), int(image.getHeight()), filled ? frameBuffer_.data() : nullptr, 32);
    if (result != HM_S_OK)
        error_ = QString::fromUtf8(movie_->getLastError());
    return result == HM_S_OK;
}

bool AnimationExporter::close()
{
    bool ok = false;
    // For GIF, ok is false when the handle is already gone or gifClose fails; the handle is
    // dropped either way.
    if (suffix_ == "gif") {
        ok = gif_ && gifClose(gif_);
        gif_ = nullptr;
        // A frame that failed already told why.
        if (!ok && error_.isEmpty())
            error_ = gifWriteError();
    } else if (movie_) {
        // An export without frames still becomes a valid, empty movie.
        ok = movie_->finish(width_, height_, 32) == HM_S_OK;
        if (!ok)
            error_ = QString::fromUtf8(movie_->getLastError());
    }
    // The writer and buffer are released on every path, so a later open starts from nothing.
    movie_.reset();
    frameBuffer_.clear();
    frameBuffer_.shrink_to_fit();
    return ok;
}

QString AnimationExporter::gifWriteError() const
{
    return QString("Could not write to destination file '%1'.").arg(target_);
}

// The movie frame: the image's colours as bytes blue, green, red, 0, bottom
// row first, copied once from the display image into the frame buffer.
bool AnimationExporter::fillMovieFrame(const HMImage& image)
{
    const QImage* display = image.getQImage();
    // A frame whose size differs from the one given to open is not converted, since the buffer was
    // sized for open's image.
    if (!display || display->isNull() || image.getWidth() != width_ || image.getHeight() != height_)
        return false;
    const size_t w = size_t(width_);
    if (display->format() == QImage::Format_Indexed8) {
        Palette<unsigned int> palette;
        image.getPalette(palette);
        const std::vector<QRgb> table = HMImage::paletteToARGB(palette);
        for (int y = 0; y < height_; ++y) {
            const uchar* line = display->constScanLine(y);
            // Row y lands at row height-1-y. With a height of 480, the top row 0 goes to offset
            // 479*w, giving the bottom-up order the writers take.
            uint32_t* out = &frameBuffer_[size_t(height_ - 1 - y) * w];
            for (size_t x = 0; x < w; ++x)
                out[x] = line[x] < table.size() ? (table[line[x]] & 0x00FFFFFFu) : 0u;
        }
        return true;
    }
    // Only indexed 8-bit and 32-bit display images are converted; any other depth makes addFrame
    // pass null pixels.
    if (display->depth() != 32)
        return false;
    for (int y = 0; y < height_; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(display->constScanLine(y));
        uint32_t* out = &frameBuffer_[size_t(height_ - 1 - y) * w];
        for (size_t x = 0; x < w; ++x)
            out[x] = line[x] & 0x00FFFFFFu;
    }
    return true;
}

void AnimationExporter::renderFrameARGB(const HMImage& image)
{
    const QImage* display = image.getQImage();
    if (!display || display->format() != QImage::Format_Indexed8)
        return;
    Palette<unsigned int> palette;
    image.getPalette(palette);
    const std::vector<QRgb> table = HMImage::paletteToARGB(palette);
    // Unlike fillMovieFrame, this keeps rows top-down and keeps the alpha byte, and it resizes the
    // buffer to this image's size.
    const size_t w = size_t(std::max<int64_t>(image.getWidth(), 0));
    const size_t h = size_t(std::max<int64_t>(image.getHeight(), 0));
    frameBuffer_.resize(w * h);
    for (size_t y = 0; y < h; ++y) {
        const uchar* line = display->constScanLine(int(y));
        for (size_t x = 0; x < w; ++x)
            frameBuffer_[y * w + x] = line[x] < table.size() ? table[line[x]] : 0xFF000000u;
    }
}
