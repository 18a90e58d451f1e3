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
    if (gif || movie)
        close();
}

bool AnimationExporter::open(const QString& fileName, int fps, int frameCount, const HMImage& image)
{
    if (gif || movie)
        close();
    error.clear();
    target = fileName;
    framesPerSecond = fps;
    suffix = QFileInfo(fileName).suffix();
    width = int(image.getWidth());
    height = int(image.getHeight());
    // Every format divides by the frame rate (GIF delay, frame times).
    if (fps < 1) {
        error = QString("Invalid frame rate %1: at least 1 frame per second is needed.").arg(fps);
        return false;
    }
    if (suffix == "gif") {
        Palette<unsigned int> palette;
        image.getPalette(palette);
        gif = gifOpenAnimation(palette, frameCount, width, height, fileName);
        if (!gif) {
            error = QString("Could not open destination file '%1'.").arg(fileName);
            return false;
        }
        return true;
    }
    if (suffix == "avi")
        movie.reset(new AviMovieWriter(fileName.toUtf8().constData(), 0, fps));
    else if (suffix == "wmv")
        movie.reset(new WmvMovieWriter(fileName.toUtf8().constData(), kWmvVideoProfile, fps));
    else {
        error = QString("Unkown export format '%1'.").arg(suffix);
        return false;
    }
    // Failures of the writer show with the first frame.
    frameBuffer.assign(size_t(std::max(width, 0)) * size_t(std::max(height, 0)), 0);
    return true;
}

bool AnimationExporter::addFrame(const HMImage& image)
{
    if (suffix == "gif") {
        const QImage* frame = image.getQImage();
        if (gif && frame && gifAddFrame(gif, *frame, 100 / framesPerSecond))
            return true;
        error = gifWriteError();
        return false;
    }
    if (!movie)
        return false;
    // A frame of another size than the first is refused by the writer.
    const bool filled = fillMovieFrame(image);
    const HMRESULT result = movie->writeFrame(
        int(image.getWidth()), int(image.getHeight()), filled ? frameBuffer.data() : nullptr, 32);
    if (result != HM_S_OK)
        error = QString::fromUtf8(movie->getLastError());
    return result == HM_S_OK;
}

bool AnimationExporter::close()
{
    bool ok = false;
    if (suffix == "gif") {
        ok = gif && gifClose(gif);
        gif = nullptr;
        // A frame that failed already told why.
        if (!ok && error.isEmpty())
            error = gifWriteError();
    } else if (movie) {
        // An export without frames still becomes a valid, empty movie.
        ok = movie->finish(width, height, 32) == HM_S_OK;
        if (!ok)
            error = QString::fromUtf8(movie->getLastError());
    }
    movie.reset();
    frameBuffer.clear();
    frameBuffer.shrink_to_fit();
    return ok;
}

QString AnimationExporter::gifWriteError() const
{
    return QString("Could not write to destination file '%1'.").arg(target);
}

// The movie frame: the image's colours as bytes blue, green, red, 0, bottom
// row first, copied once from the display image into the frame buffer.
bool AnimationExporter::fillMovieFrame(const HMImage& image)
{
    const QImage* display = image.getQImage();
    if (!display || display->isNull() || image.getWidth() != width || image.getHeight() != height)
        return false;
    const size_t w = size_t(width);
    if (display->format() == QImage::Format_Indexed8) {
        Palette<unsigned int> palette;
        image.getPalette(palette);
        const std::vector<QRgb> table = HMImage::paletteToARGB(palette);
        for (int y = 0; y < height; ++y) {
            const uchar* line = display->constScanLine(y);
            uint32_t* out = &frameBuffer[size_t(height - 1 - y) * w];
            for (size_t x = 0; x < w; ++x)
                out[x] = line[x] < table.size() ? (table[line[x]] & 0x00FFFFFFu) : 0u;
        }
        return true;
    }
    if (display->depth() != 32)
        return false;
    for (int y = 0; y < height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(display->constScanLine(y));
        uint32_t* out = &frameBuffer[size_t(height - 1 - y) * w];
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
    const size_t w = size_t(std::max<int64_t>(image.getWidth(), 0));
    const size_t h = size_t(std::max<int64_t>(image.getHeight(), 0));
    frameBuffer.resize(w * h);
    for (size_t y = 0; y < h; ++y) {
        const uchar* line = display->constScanLine(int(y));
        for (size_t x = 0; x < w; ++x)
            frameBuffer[y * w + x] = line[x] < table.size() ? table[line[x]] : 0xFF000000u;
    }
}
