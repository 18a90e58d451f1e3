/*
 * Builds the AVI one byte at a time. Once the format is known, writeHeaders emits the whole header
 * block in one write, with placeholders for the values it cannot know yet. writeFrame appends a
 * '00db' chunk per frame and records its index entry and the largest frame size. finish appends
 * idx1, seeks back through the offsets saved in writeHeaders to fill the placeholders, and closes
 * the file. The steps must come in the order create, createStream, setFormat, writeFrame, finish,
 * and each checks the flags the step before it set.
 */
#include "utils/video/RiffAviFile.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace {

const uint32_t AVIF_HASINDEX = 0x10;
const uint32_t AVIIF_KEYFRAME = 0x10;

// RIFF is little-endian; the bytes are laid out one by one so the host's
// byte order does not matter.
class Bytes {
public:
    void fourcc(const char* c) { data.insert(data.end(), c, c + 4); }
    void u16(uint16_t v)
    {
        data.push_back(uint8_t(v));
        data.push_back(uint8_t(v >> 8));
    }
    void u32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            data.push_back(uint8_t(v >> (8 * i)));
    }
    // Clamps to the signed 16-bit range instead of wrapping, so a frame edge of 40000 is written
    // as 32767.
    void i16(int32_t v) { u16(uint16_t(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX))); }
    void zeros(size_t n) { data.insert(data.end(), n, 0); }
    size_t size() const { return data.size(); }

    std::vector<uint8_t> data;
};

} // namespace

RiffAviFile::RiffAviFile(uint64_t sizeLimit) : sizeLimit_(sizeLimit) { }

RiffAviFile::~RiffAviFile() { finish(); }

bool RiffAviFile::create(const std::string& fileName)
{
    if (file_)
        return false;
    file_ = std::fopen(fileName.c_str(), "wb");
    return file_ != nullptr;
}

bool RiffAviFile::createStream(const AviStreamInfo& info)
{
    if (!file_ || streamCreated_)
        return false;
    stream_ = info;
    streamCreated_ = true;
    return true;
}

bool RiffAviFile::setFormat(const AviBitmapFormat& fmt)
{
    if (!file_ || !streamCreated_ || headersWritten_)
        return false;
    format_ = fmt;
    headersWritten_ = writeHeaders();
    return headersWritten_;
}

bool RiffAviFile::writeHeaders()
{
    // A zero rate or scale would divide by zero below, so each falls back to 1.
    const uint32_t rate = stream_.rate ? stream_.rate : 1;
    const uint32_t scale = stream_.scale ? stream_.scale : 1;
    // strn holds the name with its terminator, padded to an even size.
    const uint32_t nameSize = uint32_t(stream_.name.size() + 1);
    // Rounds up to even: the name "Video Stream" gives nameSize 13 and namePadded 14.
    const uint32_t namePadded = (nameSize + 1) & ~1u;
    const uint32_t strlSize = 4 + (8 + 56) + (8 + 40) + (8 + namePadded);
    // Each chunk counts 8 header bytes plus its data, and each list counts 4 more for its type;
    // with a 14-byte name, strlSize is 138 and hdrlSize is 214.
    const uint32_t hdrlSize = 4 + (8 + 56) + (8 + strlSize);

    Bytes b;
    b.fourcc("RIFF");
    b.u32(0); // filled in by finish()
    b.fourcc("AVI ");

    b.fourcc("LIST");
    b.u32(hdrlSize);
    b.fourcc("hdrl");

    b.fourcc("avih");
    b.u32(56);
    // These offsets point at the chunk data, so finish() writes max bytes per second at +4 and
    // total frames at +16.
    avihOffset_ = b.size();
    b.u32(uint32_t(uint64_t(1000000) * scale / rate)); // microseconds per frame
    b.u32(0); // max bytes per second, by finish()
    b.u32(0); // padding granularity
    b.u32(AVIF_HASINDEX);
    b.u32(0); // total frames, by finish()
    b.u32(0); // initial frames
    b.u32(1); // streams
    b.u32(stream_.suggestedBufferSize);
    b.u32(uint32_t(format_.width));
    b.u32(uint32_t(format_.height < 0 ? -format_.height : format_.height));
    b.zeros(16);

    b.fourcc("LIST");
    b.u32(strlSize);
    b.fourcc("strl");

    b.fourcc("strh");
    b.u32(56);
    strhOffset_ = b.size();
    b.fourcc("vids");
    b.u32(stream_.handler);
    b.u32(0); // flags
    b.u16(0); // priority
    b.u16(0); // language
    b.u32(0); // initial frames
    b.u32(scale);
    b.u32(rate);
    b.u32(0); // start
    b.u32(0); // length in frames, by finish()
    b.u32(stream_.suggestedBufferSize);
    b.u32(uint32_t(stream_.quality));
    b.u32(0); // sample size: varies
    b.i16(stream_.left);
    b.i16(stream_.top);
    b.i16(stream_.right);
    b.i16(stream_.bottom);

    b.fourcc("strf");
    b.u32(40);
    b.u32(40);
    b.u32(uint32_t(format_.width));
    b.u32(uint32_t(format_.height));
    b.u16(format_.planes);
    b.u16(format_.bitCount);
    b.u32(format_.compression);
    b.u32(format_.sizeImage);
    b.zeros(16); // resolution and colour counts

    b.fourcc("strn");
    b.u32(nameSize);
    b.data.insert(b.data.end(), stream_.name.begin(), stream_.name.end());
    // Writes the terminator plus the pad byte when one is needed: two zeros for a 12-character
    // name.
    b.zeros(namePadded - nameSize + 1);

    b.fourcc("LIST");
    moviListOffset_ = b.size();
    b.u32(4); // grows with every frame; filled in by finish()
    b.fourcc("movi");

    end_ = 0;
    if (!put(b.data.data(), b.size()))
        return false;
    end_ = b.size();
    return true;
}

bool RiffAviFile::put(const void* data, size_t size)
{
    return std::fwrite(data, 1, size, file_) == size;
}

bool RiffAviFile::putU32At(uint64_t offset, uint32_t value)
{
    uint8_t le[4]
        = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    return std::fseek(file_, long(offset), SEEK_SET) == 0 && put(le, 4);
}

bool RiffAviFile::writeFrame(const void* data, uint32_t size)
{
    if (!file_ || !headersWritten_ || writeFailed_)
        return false;
    // Chunk data is padded to an even size: a 5-byte frame takes 6 bytes after its 8-byte chunk
    // header.
    const uint64_t padded = (uint64_t(size) + 1) & ~uint64_t(1);
    // The finished file: what is written, this chunk, and the index with its entry.
    const uint64_t finished = end_ + 8 + padded + 8 + 16 * (uint64_t(index_.size()) + 1);
    // The check counts the index entry this frame would add, so finish() never grows the file past
    // the limit.
    if (finished > sizeLimit_)
        return false;

    // Measured from the 'movi' type, which sits 4 bytes past the size field; the first frame
    // therefore has offset 4.
    const uint32_t offset = uint32_t(end_ - (moviListOffset_ + 4));
    Bytes head;
    head.fourcc("00db");
    head.u32(size);
    static const uint8_t pad = 0;
    if (!put(head.data.data(), head.size()) || (size && !put(data, size))
        || (padded != size && !put(&pad, 1))) {
        // Leave the partial chunk behind: finish() puts the index over it.
        writeFailed_ = true;
        return false;
    }
    end_ += 8 + padded;
    index_.push_back({offset, size});
    largestFrame_ = std::max(largestFrame_, size);
    return true;
}

bool RiffAviFile::finish()
{
    if (!file_)
        return false;
    bool ok = headersWritten_;
    if (headersWritten_) {
        // After a failed frame the file position lies inside the partial chunk, so writing resumes
        // at end_, the end of the last complete chunk.
        if (writeFailed_)
            ok = std::fseek(file_, long(end_), SEEK_SET) == 0;
        Bytes idx;
        idx.fourcc("idx1");
        idx.u32(uint32_t(16 * index_.size()));
        for (const IndexEntry& e : index_) {
            idx.fourcc("00db");
            idx.u32(AVIIF_KEYFRAME);
            idx.u32(e.offset);
            idx.u32(e.size);
        }
        ok = ok && put(idx.data.data(), idx.size());
        const uint64_t fileSize = end_ + idx.size();
        const uint32_t frames = uint32_t(index_.size());
        const uint32_t rate = stream_.rate ? stream_.rate : 1;
        const uint32_t scale = stream_.scale ? stream_.scale : 1;
        // Uses the largest frame as every frame's size: 1228800-byte frames at 25 per second give
        // 30720000.
        const uint64_t bytesPerSecond = uint64_t(largestFrame_) * rate / scale;
        ok = ok && putU32At(4, uint32_t(fileSize - 8));
        ok = ok
            && putU32At(avihOffset_ + 4, uint32_t(std::min<uint64_t>(bytesPerSecond, UINT32_MAX)));
        ok = ok && putU32At(avihOffset_ + 16, frames);
        ok = ok && putU32At(strhOffset_ + 32, frames);
        // The 'movi' list size spans its type and every complete chunk, from moviListOffset_ + 4
        // up to end_.
        ok = ok && putU32At(moviListOffset_, uint32_t(end_ - (moviListOffset_ + 4)));
        ok = ok && std::fflush(file_) == 0;
        // A failed frame may have left bytes beyond the index.
        if (writeFailed_)
            ok = ftruncate(fileno(file_), off_t(fileSize)) == 0 && ok;
    }
    // A file whose headers were never written is still closed, but the result is false.
    if (std::fclose(file_) != 0)
        ok = false;
    file_ = nullptr;
    return ok;
}
