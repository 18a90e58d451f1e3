/*
 * Wraps libavcodec's WMV2 encoder and libavformat's ASF muxer as a writer driven step by step. The
 * set-up calls fill codec_, format_, stream_, packet_, encoder_, and scaler_ in turn, each
 * checking what the earlier steps made, and beginWriting then opens the file. Each frame is
 * converted from bottom-up BGR into a YUV 4:2:0 AVFrame, stamped with its frame number, and sent
 * to the encoder. drain writes the resulting packets with the millisecond times kept in
 * frameTimesMs_. endWriting flushes and writes the trailer, and release frees everything.
 */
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

// Rounds up to even for 4:2:0: 641 becomes 642, and 640 stays 640.
int AsfMediaWriter::codedWidth() const { return (width_ + 1) & ~1; }

int AsfMediaWriter::codedHeight() const { return (height_ + 1) & ~1; }

int64_t AsfMediaWriter::bitRate() const { return encoder_ ? encoder_->bit_rate : 0; }

int64_t AsfMediaWriter::bitRateFor(int w, int h, int framesPerSecond)
{
    // For example, 1920x1080 at 25 fps gives 51,840,000 pixels per second, or 12,960,000 bit/s.
    // 160x120 at 10 fps gives 48,000, which is raised to 200,000.
    const int64_t pixelsPerSecond
        = int64_t(std::max(w, 0)) * std::max(h, 0) * std::max(framesPerSecond, 0);
    return std::max<int64_t>(200000, pixelsPerSecond / 4);
}

bool AsfMediaWriter::loadProfile()
{
    codec_ = avcodec_find_encoder(AV_CODEC_ID_WMV2);
    return codec_ != nullptr;
}

bool AsfMediaWriter::createWriter()
{
    const AVOutputFormat* asf = av_guess_format("asf", nullptr, nullptr);
    // A second muxer is refused, so an existing format_ is never overwritten.
    if (!asf || format_)
        return false;
    return avformat_alloc_output_context2(&format_, asf, nullptr, nullptr) >= 0 && format_;
}

bool AsfMediaWriter::setProfile()
{
    if (!format_ || !codec_ || stream_)
        return false;
    stream_ = avformat_new_stream(format_, nullptr);
    // The packet used by drain is allocated along with the stream, and the step succeeds only if
    // both exist.
    packet_ = av_packet_alloc();
    return stream_ && packet_;
}

bool AsfMediaWriter::setOutputFilename(const std::string& name)
{
    if (name.empty())
        return false;
    fileName_ = name;
    return true;
}

bool AsfMediaWriter::setMediaType(int w, int h, int bpp, int framesPerSecond)
{
    if (!stream_ || encoder_)
        return false;
    // The encoder's time stamps count frames, so the frame rate must be a
    // whole positive number; frames up to 16384 pixels each way.
    if (w < 1 || h < 1 || w > 16384 || h > 16384 || framesPerSecond < 1 || (bpp != 32 && bpp != 24))
        return false;
    width_ = w;
    height_ = h;
    bitsPerPixel_ = bpp;
    fps_ = framesPerSecond;

    encoder_ = avcodec_alloc_context3(codec_);
    if (!encoder_)
        return false;
    // The encoder works at the even coded size, while the scaler below converts at the frame's own
    // size.
    encoder_->width = codedWidth();
    encoder_->height = codedHeight();
    encoder_->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder_->time_base = AVRational {1, fps_};
    encoder_->framerate = AVRational {fps_, 1};
    encoder_->bit_rate = bitRateFor(w, h, fps_);
    if (format_->oformat->flags & AVFMT_GLOBALHEADER)
        encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

    // Converted at the frame's own size; the padding is filled in afterwards.
    scaler_ = sws_getContext(w, h, bpp == 32 ? AV_PIX_FMT_BGR0 : AV_PIX_FMT_BGR24, w, h,
        AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    return scaler_ != nullptr;
}

bool AsfMediaWriter::setInputProps()
{
    if (!encoder_ || !scaler_)
        return false;
    // The parameters are copied after opening, so whatever the encoder sets when it opens also
    // reaches the stream.
    if (avcodec_open2(encoder_, codec_, nullptr) < 0)
        return false;
    if (avcodec_parameters_from_context(stream_->codecpar, encoder_) < 0)
        return false;
    // ASF counts in milliseconds.
    stream_->time_base = AVRational {1, 1000};
    return true;
}

bool AsfMediaWriter::beginWriting()
{
    if (!avcodec_is_open(encoder_) || fileName_.empty() || fileOpen_)
        return false;
    // The file protocol, named outright: a name with a colon in it is a file
    // name, never a network address.
    const std::string url = "file:" + fileName_;
    // fileOpen_ is set as soon as the file exists, so release closes it even if the header write
    // below fails.
    if (avio_open(&format_->pb, url.c_str(), AVIO_FLAG_WRITE) < 0)
        return false;
    fileOpen_ = true;
    if (avformat_write_header(format_, nullptr) < 0)
        return false;
    writing_ = true;
    return true;
}

bool AsfMediaWriter::allocateSample()
{
    // Any earlier sample is freed first, and no sample is made unless beginWriting succeeded.
    releaseSample();
    if (!writing_)
        return false;
    sample_ = av_frame_alloc();
    if (!sample_)
        return false;
    sample_->format = AV_PIX_FMT_YUV420P;
    sample_->width = codedWidth();
    sample_->height = codedHeight();
    // The buffer has the coded size, so the padding column and row that fillSample writes exist.
    return av_frame_get_buffer(sample_, 0) == 0;
}

bool AsfMediaWriter::lockSample() { return sample_ && av_frame_make_writable(sample_) == 0; }

bool AsfMediaWriter::fillSample(const void* pixels)
{
    if (!sample_ || !pixels)
        return false;
    // Bottom-up rows: start at the last row in memory and walk backwards.
    const int stride = width_ * (bitsPerPixel_ / 8);
    const uint8_t* top = static_cast<const uint8_t*>(pixels) + int64_t(height_ - 1) * stride;
    const uint8_t* const src[4] = {top, nullptr, nullptr, nullptr};
    const int srcStride[4] = {-stride, 0, 0, 0};
    if (sws_scale(scaler_, src, srcStride, 0, height_, sample_->data, sample_->linesize) != height_)
        return false;
    // 4:2:0 needs an even size: the chroma planes already cover the odd
    // column and row (rounded up); the luma gets its last column and row
    // repeated.
    uint8_t* luma = sample_->data[0];
    const int lumaStride = sample_->linesize[0];
    // For example, a width of 641 is coded as 642, and luma column 641 copies column 640 on every
    // row.
    if (codedWidth() != width_)
        for (int y = 0; y < height_; ++y)
            luma[int64_t(y) * lumaStride + width_] = luma[int64_t(y) * lumaStride + width_ - 1];
    if (codedHeight() != height_)
        std::memcpy(luma + int64_t(height_) * lumaStride, luma + int64_t(height_ - 1) * lumaStride,
            size_t(codedWidth()));
    return true;
}

bool AsfMediaWriter::writeSample(int64_t time100ns)
{
    if (!sample_ || !writing_)
        return false;
    // The encoder sees only frame numbers; the real time is kept aside in milliseconds. For
    // example, 400000 units (40 ms) is stored as 40.
    sample_->pts = nextFrame_;
    frameTimesMs_[nextFrame_] = time100ns / 10000;
    ++nextFrame_;
    return avcodec_send_frame(encoder_, sample_) == 0 && drain(false);
}

void AsfMediaWriter::releaseSample() { av_frame_free(&sample_); }

bool AsfMediaWriter::drain(bool flush)
{
    for (;;) {
        const int ret = avcodec_receive_packet(encoder_, packet_);
        // EAGAIN means every ready packet has been written, which is success while writing but
        // failure during the final flush. EOF means the encoder is fully drained.
        if (ret == AVERROR(EAGAIN))
            return !flush;
        if (ret == AVERROR_EOF)
            return true;
        if (ret < 0)
            return false;
        // The packet takes the presentation time its frame was given
        // (the encoder makes no B-frames: decoding order is display order).
        const auto it = frameTimesMs_.find(packet_->pts);
        const int64_t ms = it != frameTimesMs_.end()
            ? it->second
            : av_rescale_q(packet_->pts, encoder_->time_base, stream_->time_base);
        if (it != frameTimesMs_.end())
            frameTimesMs_.erase(it);
        packet_->pts = ms;
        packet_->dts = ms;
        packet_->duration = 0;
        packet_->stream_index = stream_->index;
        if (av_interleaved_write_frame(format_, packet_) < 0)
            return false;
    }
}

bool AsfMediaWriter::endWriting()
{
    if (!writing_)
        return false;
    writing_ = false;
    releaseSample();
    // The ok term comes last in each line, so the trailer, the flush and the close all run even
    // when an earlier step failed.
    bool ok = avcodec_send_frame(encoder_, nullptr) == 0 && drain(true);
    ok = av_write_trailer(format_) == 0 && ok;
    avio_flush(format_->pb);
    // Write errors that the trailer call did not report show up in the I/O context's error field
    // once it has been flushed.
    ok = format_->pb->error == 0 && ok;
    ok = avio_closep(&format_->pb) == 0 && ok;
    fileOpen_ = false;
    return ok;
}

void AsfMediaWriter::release()
{
    releaseSample();
    // The file is closed only if beginWriting opened it. Every handle goes back to null and the
    // frame counter to 0, so the set-up checks see a fresh state.
    if (fileOpen_ && format_)
        avio_closep(&format_->pb);
    fileOpen_ = false;
    writing_ = false;
    avformat_free_context(format_);
    format_ = nullptr;
    stream_ = nullptr;
    avcodec_free_context(&encoder_);
    sws_freeContext(scaler_);
    scaler_ = nullptr;
    av_packet_free(&packet_);
    codec_ = nullptr;
    frameTimesMs_.clear();
    nextFrame_ = 0;
}
