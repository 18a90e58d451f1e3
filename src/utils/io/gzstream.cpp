/*
 * Adapts a zlib gz file handle to std::streambuf, using one array as either the put area or the
 * get area depending on the direction chosen at open. Writes collect in the array and go to
 * gzwrite when it fills, on sync and on close. Reads refill it through gzread while keeping up to
 * four bytes of put-back room in front. gzstreambase points the buffer at its stream through
 * stream_, so damaged input sets badbit at once, and it turns failed opens and closes into badbit.
 */
#include "utils/io/gzstream.h"

#include <cstring>

gzstreambuf::gzstreambuf() { resetAreas(); }

gzstreambuf::~gzstreambuf() { close(); }

void gzstreambuf::resetAreas()
{
    // The put area stops one byte short of the array's end, leaving a spare byte where overflow
    // stores its character before flushing.
    setp(buffer_, buffer_ + (bufferSize - 1));
    // An empty get area starting after the put-back room, so the first underflow refills and finds
    // nothing to keep for put-back.
    setg(buffer_ + putbackSize, buffer_ + putbackSize, buffer_ + putbackSize);
}

gzstreambuf* gzstreambuf::open(const char* name, std::ios_base::openmode openMode)
{
    if (opened_)
        return nullptr;
    if ((openMode & std::ios_base::ate) || (openMode & std::ios_base::app))
        return nullptr;
    const bool in = (openMode & std::ios_base::in) != 0;
    const bool out = (openMode & std::ios_base::out) != 0;
    if (in == out) // both, or neither
        return nullptr;
    mode_ = openMode;
    file_ = gzopen(name, in ? "rb" : "wb");
    if (file_ == nullptr)
        return nullptr;
    opened_ = true;
    readFailed_ = false;
    resetAreas();
    return this;
}

gzstreambuf* gzstreambuf::close()
{
    if (!opened_)
        return nullptr;
    // Pending output is flushed first, while file_ is still a valid handle.
    const bool flushed = sync() == 0;
    opened_ = false;
    // gzclose reports a cut-off input, but not damaged data met while reading.
    int error = Z_OK;
    // The error state is read before gzclose frees the handle; Z_BUF_ERROR is let through here and
    // left for gzclose to report.
    gzerror(file_, &error);
    const bool readClean = !readFailed_ && (error == Z_OK || error == Z_BUF_ERROR);
    const int closed = gzclose(file_);
    file_ = nullptr;
    // Whatever could not be written is gone with the file; drop it so a
    // later open starts clean.
    resetAreas();
    if (!flushed || !readClean || closed != Z_OK)
        return nullptr;
    return this;
}

int gzstreambuf::flushBuffer()
{
    const int w = static_cast<int>(pptr() - pbase());
    if (gzwrite(file_, pbase(), static_cast<unsigned>(w)) != w)
        return traits_type::eof();
    // Moves pptr back to pbase, emptying the put area for the next characters.
    pbump(-w);
    return w;
}

gzstreambuf::int_type gzstreambuf::overflow(int_type c)
{
    if (!(mode_ & std::ios_base::out) || !opened_)
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    if (flushBuffer() == traits_type::eof())
        return traits_type::eof();
    return traits_type::not_eof(c);
}

gzstreambuf::int_type gzstreambuf::underflow()
{
    if (gptr() && gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    if (!(mode_ & std::ios_base::in) || !opened_)
        return traits_type::eof();

    // Keep the last few characters read, so that unget works across a refill.
    int putback = static_cast<int>(gptr() - eback());
    // Example: after a refill of 299 bytes that were all consumed, gptr is 299 past eback, so only
    // the last 4 bytes move to the front.
    if (putback > putbackSize)
        putback = putbackSize;
    std::memmove(buffer_ + (putbackSize - putback), gptr() - putback, static_cast<size_t>(putback));

    const int n = gzread(file_, buffer_ + putbackSize, bufferSize - putbackSize);
    if (n < 0) {
        // Damaged data: the stream turns bad now, not merely at its end.
        readFailed_ = true;
        if (stream_)
            stream_->setstate(std::ios_base::badbit);
        return traits_type::eof();
    }
    // A zero-byte read is plain end of input, not an error.
    if (n == 0)
        return traits_type::eof();
    setg(buffer_ + (putbackSize - putback), buffer_ + putbackSize, buffer_ + putbackSize + n);
    return traits_type::to_int_type(*gptr());
}

int gzstreambuf::sync()
{
    if (pptr() && pptr() > pbase()) {
        if (flushBuffer() == traits_type::eof())
            return -1;
    }
    return 0;
}

gzstreambase::gzstreambase()
{
    init(&buf_);
    // Lets the buffer reach this stream's state when underflow meets damaged data.
    buf_.stream_ = this;
}

gzstreambase::gzstreambase(const char* name, std::ios_base::openmode mode)
{
    init(&buf_);
    buf_.stream_ = this;
    open(name, mode);
}

// Closes while the stream is still whole; the buffer's own destructor then finds it closed and
// does nothing.
gzstreambase::~gzstreambase() { buf_.close(); }

void gzstreambase::open(const char* name, std::ios_base::openmode mode)
{
    if (!buf_.open(name, mode))
        clear(rdstate() | std::ios_base::badbit);
}

void gzstreambase::close()
{
    if (buf_.is_open()) {
        if (!buf_.close())
            clear(rdstate() | std::ios_base::badbit);
    }
}
