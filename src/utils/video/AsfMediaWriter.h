#pragma once
// Encodes 32-bit frames as Windows Media Video 8 in an ASF file.
//
// Stands in for the Windows Media Format writer: loading the system profile
// is finding libavcodec's WMV 8 encoder, the writer object libavformat's ASF
// muxer, the video input's media type the encoder's settings and a colour
// conversion, and the writer's samples libavcodec frames. Each step is a call
// of its own, so the movie writer can report the step that failed.
//
// Frames come as the movie writer takes them: bottom-up, 32 bits per pixel
// in the byte order blue, green, red, 0 (or 24 bits: blue, green, red), rows
// of width pixels without padding. They are converted to YUV 4:2:0; an odd
// width or height is padded to an even one by repeating the last column or
// row, since 4:2:0 needs pairs of both.

#include <cstdint>
#include <map>
#include <string>

struct AVCodec;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;

class AsfMediaWriter {
public:
    AsfMediaWriter();
    // Releases everything without finishing the file.
    ~AsfMediaWriter();
    AsfMediaWriter(const AsfMediaWriter&) = delete;
    AsfMediaWriter& operator=(const AsfMediaWriter&) = delete;

    // Set-up, in this order; each false when its step fails.
    bool loadProfile(); // the WMV 8 encoder is there
    bool createWriter(); // an ASF muxer
    bool setProfile(); // its video stream
    bool setOutputFilename(const std::string& name); // a name to create later
    bool setMediaType(int width, int height, int bitsPerPixel, int framesPerSecond);
    bool setInputProps(); // opens the encoder
    bool beginWriting(); // creates the file, writes the header

    // One frame: allocate a sample, lock it, fill it, write it at the given
    // time (100-nanosecond units), release it.
    bool allocateSample();
    bool lockSample();
    bool fillSample(const void* pixels);
    bool writeSample(int64_t time100ns);
    void releaseSample();

    // Drains the encoder, writes the index and closes the file. False when
    // any of that fails.
    bool endWriting();
    // Releases everything; an unfinished file is left as it is.
    void release();

    bool isWriting() const { return writing_; }
    int codedWidth() const;
    int codedHeight() const;
    int64_t bitRate() const;

    // The target bit rate for frames of this size: libavcodec's default of
    // 200 kbit/s would smear a full HD frame, so it grows with the pixels
    // per second (a quarter of a bit per pixel, at least that default).
    static int64_t bitRateFor(int width, int height, int framesPerSecond);

private:
    bool drain(bool flush);

    const AVCodec* codec_ = nullptr;
    AVFormatContext* format_ = nullptr;
    AVStream* stream_ = nullptr;
    AVCodecContext* encoder_ = nullptr;
    SwsContext* scaler_ = nullptr;
    AVFrame* sample_ = nullptr;
    AVPacket* packet_ = nullptr;
    std::string fileName_;
    int width_ = 0;
    int height_ = 0;
    int bitsPerPixel_ = 0;
    int fps_ = 0;
    int64_t nextFrame_ = 0; // encoder time stamps: frame numbers
    std::map<int64_t, int64_t> frameTimesMs_; // frame number -> presentation time
    bool fileOpen_ = false;
    bool writing_ = false;
};
