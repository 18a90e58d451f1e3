#pragma once
// A RIFF AVI 1.0 file with one uncompressed video stream.
//
// Stands in for the Video for Windows AVI file functions, with the same steps:
// open the file, create a stream, set its format, write samples, release the
// file. Layout:
//
//   RIFF 'AVI '
//     LIST 'hdrl'  avih, LIST 'strl' (strh, strf, strn)
//     LIST 'movi'  one '00db' chunk per frame
//     idx1         one key-frame entry per frame
//
// The headers are written when the format is set, with the frame count and
// the sizes filled in by finish(). A frame that would push the finished file
// past the size limit (2 GiB, what AVI 1.0 readers accept) is refused.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The stream header (strh) values a writer chooses.
struct AviStreamInfo {
    uint32_t handler = 0; // FourCC of the compressor; 0 for none
    uint32_t scale = 1; // rate / scale = frames per second
    uint32_t rate = 0;
    uint32_t suggestedBufferSize = 0;
    int32_t quality = -1; // -1: the reader's default
    int32_t left = 0, top = 0, right = 0, bottom = 0; // frame rectangle
    std::string name; // strn, the stream's title
};

// The stream format (strf): a 40-byte bitmap information header.
struct AviBitmapFormat {
    int32_t width = 0;
    int32_t height = 0; // positive: rows stored bottom-up
    uint16_t planes = 1;
    uint16_t bitCount = 0;
    uint32_t compression = 0; // 0: uncompressed RGB
    uint32_t sizeImage = 0;
};

class RiffAviFile {
public:
    static constexpr uint64_t kDefaultSizeLimit = uint64_t(1) << 31;

    explicit RiffAviFile(uint64_t sizeLimit = kDefaultSizeLimit);
    // Finishes the file when that has not been done.
    ~RiffAviFile();
    RiffAviFile(const RiffAviFile&) = delete;
    RiffAviFile& operator=(const RiffAviFile&) = delete;

    // Creates (or empties) the file for writing.
    bool create(const std::string& fileName);
    // Takes the stream header; the file holds a single stream.
    bool createStream(const AviStreamInfo& info);
    // Takes the format and writes the headers; frames may follow.
    bool setFormat(const AviBitmapFormat& format);
    // Appends one frame as a key frame. False when it cannot be written or
    // would push the file past the size limit; the frames before it stay.
    bool writeFrame(const void* data, uint32_t size);
    // Writes the index, fills in the sizes and the frame count and closes the
    // file. False when any of that fails. Safe to call more than once.
    bool finish();

    bool isOpen() const { return file_ != nullptr; }
    uint32_t frameCount() const { return uint32_t(index_.size()); }

private:
    struct IndexEntry {
        uint32_t offset; // from the 'movi' list type
        uint32_t size;
    };

    bool writeHeaders();
    bool put(const void* data, size_t size);
    bool putU32At(uint64_t offset, uint32_t value);

    uint64_t sizeLimit_;
    std::FILE* file_ = nullptr;
    bool streamCreated_ = false;
    bool headersWritten_ = false;
    bool writeFailed_ = false;
    AviStreamInfo stream_;
    AviBitmapFormat format_;
    uint64_t end_ = 0; // end of the last complete chunk
    uint64_t avihOffset_ = 0; // data offsets of the fields finish() fills in
    uint64_t strhOffset_ = 0;
    uint64_t moviListOffset_ = 0;
    uint32_t largestFrame_ = 0;
    std::vector<IndexEntry> index_;
};
