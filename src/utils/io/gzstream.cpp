#include "utils/io/gzstream.h"

#include <cstring>

gzstreambuf::gzstreambuf() { resetAreas(); }

gzstreambuf::~gzstreambuf() { close(); }

void gzstreambuf::resetAreas()
{
    setp(buffer, buffer + (bufferSize - 1));
    setg(buffer + putbackSize, buffer + putbackSize, buffer + putbackSize);
}

gzstreambuf* gzstreambuf::open(const char* name, std::ios_base::openmode openMode)
{
    if (opened)
        return nullptr;
    if ((openMode & std::ios_base::ate) || (openMode & std::ios_base::app))
        return nullptr;
    const bool in = (openMode & std::ios_base::in) != 0;
    const bool out = (openMode & std::ios_base::out) != 0;
    if (in == out) // both, or neither
        return nullptr;
    mode = openMode;
    file = gzopen(name, in ? "rb" : "wb");
    if (file == nullptr)
        return nullptr;
    opened = true;
    readFailed = false;
    resetAreas();
    return this;
}

gzstreambuf* gzstreambuf::close()
{
    if (!opened)
        return nullptr;
    const bool flushed = sync() == 0;
    opened = false;
    // gzclose reports a cut-off input, but not damaged data met while reading.
    int error = Z_OK;
    gzerror(file, &error);
    const bool readClean = !readFailed && (error == Z_OK || error == Z_BUF_ERROR);
    const int closed = gzclose(file);
    file = nullptr;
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
    if (gzwrite(file, pbase(), static_cast<unsigned>(w)) != w)
        return traits_type::eof();
    pbump(-w);
    return w;
}

gzstreambuf::int_type gzstreambuf::overflow(int_type c)
{
    if (!(mode & std::ios_base::out) || !opened)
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
    if (!(mode & std::ios_base::in) || !opened)
        return traits_type::eof();

    // Keep the last few characters read, so that unget works across a refill.
    int putback = static_cast<int>(gptr() - eback());
    if (putback > putbackSize)
        putback = putbackSize;
    std::memmove(buffer + (putbackSize - putback), gptr() - putback, static_cast<size_t>(putback));

    const int n = gzread(file, buffer + putbackSize, bufferSize - putbackSize);
    if (n < 0) {
        // Damaged data: the stream turns bad now, not merely at its end.
        readFailed = true;
        if (stream)
            stream->setstate(std::ios_base::badbit);
        return traits_type::eof();
    }
    if (n == 0)
        return traits_type::eof();
    setg(buffer + (putbackSize - putback), buffer + putbackSize, buffer + putbackSize + n);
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
    init(&buf);
    buf.stream = this;
}

gzstreambase::gzstreambase(const char* name, std::ios_base::openmode mode)
{
    init(&buf);
    buf.stream = this;
    open(name, mode);
}

gzstreambase::~gzstreambase() { buf.close(); }

void gzstreambase::open(const char* name, std::ios_base::openmode mode)
{
    if (!buf.open(name, mode))
        clear(rdstate() | std::ios_base::badbit);
}

void gzstreambase::close()
{
    if (buf.is_open()) {
        if (!buf.close())
            clear(rdstate() | std::ios_base::badbit);
    }
}
