#include "utils/video/AsfMediaWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>

AsfMediaWriter::AsfMediaWriter() = default;

AsfMediaWriter::~AsfMediaWriter() { release(); }

int AsfMediaWriter::codedWidth() const { return (width + 1) & ~1; }

int AsfMediaWriter::codedHeight() const { return (height + 1) & ~1; }

int64_t AsfMediaWriter::bitRate() const { return encoder ? encoder->bit_rate : 0; }

int64_t AsfMediaWriter::bitRateFor(int w, int h, int framesPerSecond)
{
    const int64_t pixelsPerSecond
        = int64_t(std::max(w, 0)) * std::max(h, 0) * std::max(framesPerSecond, 0);
    return std::max<int64_t>(200000, pixelsPerSecond / 4);
}

bool AsfMediaWriter::loadProfile()
{
    codec = avcodec_find_encoder(AV_CODEC_ID_WMV2);
    return codec != nullptr;
}

bool AsfMediaWriter::createWriter()
{
    const AVOutputFormat* asf = av_guess_format("asf", nullptr, nullptr);
    if (!asf || format)
        return false;
    return avformat_alloc_output_context2(&format, asf, nullptr, nullptr) >= 0 && format;
}

bool AsfMediaWriter::setProfile()
{
    if (!format || !codec || stream)
        return false;
    stream = avformat_new_stream(format, nullptr);
    packet = av_packet_alloc();
    return stream && packet;
}

bool AsfMediaWriter::setOutputFilename(const std::string& name)
{
    if (name.empty())
        return false;
    fileName = name;
    return true;
}

bool AsfMediaWriter::setMediaType(int w, int h, int bpp, int framesPerSecond)
{
    if (!stream || encoder)
        return false;
    // The encoder's time stamps count frames, so the frame rate must be a
    // whole positive number; frames up to 16384 pixels each way.
    if (w < 1 || h < 1 || w > 16384 || h > 16384 || framesPerSecond < 1 || (bpp != 32 && bpp != 24))
        return false;
    width = w;
    height = h;
    bitsPerPixel = bpp;
    fps = framesPerSecond;

    encoder = avcodec_alloc_context3(codec);
    if (!encoder)
        return false;
    encoder->width = codedWidth();
    encoder->height = codedHeight();
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder->time_base = AVRational {1, fps};
    encoder->framerate = AVRational {fps, 1};
    encoder->bit_rate = bitRateFor(w, h, fps);
    if (format->oformat->flags & AVFMT_GLOBALHEADER)
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

    // Converted at the frame's own size; the padding is filled in afterwards.
    scaler = sws_getContext(w, h, bpp == 32 ? AV_PIX_FMT_BGR0 : AV_PIX_FMT_BGR24, w, h,
        AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    return scaler != nullptr;
}

bool AsfMediaWriter::setInputProps()
{
    if (!encoder || !scaler)
        return false;
    if (avcodec_open2(encoder, codec, nullptr) < 0)
        return false;
    if (avcodec_parameters_from_context(stream->codecpar, encoder) < 0)
        return false;
    // ASF counts in milliseconds.
    stream->time_base = AVRational {1, 1000};
    return true;
}

bool AsfMediaWriter::beginWriting()
{
    if (!avcodec_is_open(encoder) || fileName.empty() || fileOpen)
        return false;
    // The file protocol, named outright: a name with a colon in it is a file
    // name, never a network address.
    const std::string url = "file:" + fileName;
    if (avio_open(&format->pb, url.c_str(), AVIO_FLAG_WRITE) < 0)
        return false;
    fileOpen = true;
    if (avformat_write_header(format, nullptr) < 0)
        return false;
    writing = true;
    return true;
}

bool AsfMediaWriter::allocateSample()
{
    releaseSample();
    if (!writing)
        return false;
    sample = av_frame_alloc();
    if (!sample)
        return false;
    sample->format = AV_PIX_FMT_YUV420P;
    sample->width = codedWidth();
    sample->height = codedHeight();
    return av_frame_get_buffer(sample, 0) == 0;
}

bool AsfMediaWriter::lockSample() { return sample && av_frame_make_writable(sample) == 0; }

bool AsfMediaWriter::fillSample(const void* pixels)
{
    if (!sample || !pixels)
        return false;
    // Bottom-up rows: start at the last row in memory and walk backwards.
    const int stride = width * (bitsPerPixel / 8);
    const uint8_t* top = static_cast<const uint8_t*>(pixels) + int64_t(height - 1) * stride;
    const uint8_t* const src[4] = {top, nullptr, nullptr, nullptr};
    const int srcStride[4] = {-stride, 0, 0, 0};
    if (sws_scale(scaler, src, srcStride, 0, height, sample->data, sample->linesize) != height)
        return false;
    // 4:2:0 needs an even size: the chroma planes already cover the odd
    // column and row (rounded up); the luma gets its last column and row
    // repeated.
    uint8_t* luma = sample->data[0];
    const int lumaStride = sample->linesize[0];
    if (codedWidth() != width)
        for (int y = 0; y < height; ++y)
            luma[int64_t(y) * lumaStride + width] = luma[int64_t(y) * lumaStride + width - 1];
    if (codedHeight() != height)
        std::memcpy(luma + int64_t(height) * lumaStride, luma + int64_t(height - 1) * lumaStride,
            size_t(codedWidth()));
    return true;
}

bool AsfMediaWriter::writeSample(int64_t time100ns)
{
    if (!sample || !writing)
        return false;
    sample->pts = nextFrame;
    frameTimesMs[nextFrame] = time100ns / 10000;
    ++nextFrame;
    return avcodec_send_frame(encoder, sample) == 0 && drain(false);
}

void AsfMediaWriter::releaseSample() { av_frame_free(&sample); }

bool AsfMediaWriter::drain(bool flush)
{
    for (;;) {
        const int ret = avcodec_receive_packet(encoder, packet);
        if (ret == AVERROR(EAGAIN))
            return !flush;
        if (ret == AVERROR_EOF)
            return true;
        if (ret < 0)
            return false;
        // The packet takes the presentation time its frame was given
        // (the encoder makes no B-frames: decoding order is display order).
        const auto it = frameTimesMs.find(packet->pts);
        const int64_t ms = it != frameTimesMs.end()
            ? it->second
            : av_rescale_q(packet->pts, encoder->time_base, stream->time_base);
        if (it != frameTimesMs.end())
            frameTimesMs.erase(it);
        packet->pts = ms;
        packet->dts = ms;
        packet->duration = 0;
        packet->stream_index = stream->index;
        if (av_interleaved_write_frame(format, packet) < 0)
            return false;
    }
}

bool AsfMediaWriter::endWriting()
{
    if (!writing)
        return false;
    writing = false;
    releaseSample();
    bool ok = avcodec_send_frame(encoder, nullptr) == 0 && drain(true);
    ok = av_write_trailer(format) == 0 && ok;
    avio_flush(format->pb);
    ok = format->pb->error == 0 && ok;
    ok = avio_closep(&format->pb) == 0 && ok;
    fileOpen = false;
    return ok;
}

void AsfMediaWriter::release()
{
    releaseSample();
    if (fileOpen && format)
        avio_closep(&format->pb);
    fileOpen = false;
    writing = false;
    avformat_free_context(format);
    format = nullptr;
    stream = nullptr;
    avcodec_free_context(&encoder);
    sws_freeContext(scaler);
    scaler = nullptr;
    av_packet_free(&packet);
    codec = nullptr;
    frameTimesMs.clear();
    nextFrame = 0;
}
