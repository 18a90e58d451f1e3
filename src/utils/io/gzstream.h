#pragma once
// Standard input and output streams over gzip-compressed files. zlib does the
// compression and owns the file format; gzstreambuf adapts a zlib file handle
// to std::streambuf, igzstream and ogzstream are the ordinary streams on top.
//
// A buffer serves one direction only: opened for "in" it reads, opened for
// "out" it writes. A file opened for reading that holds no gzip data reads
// through unchanged, so plain text files can be read as well.

#include <istream>
#include <ostream>
#include <streambuf>

#include <zlib.h>

class gzstreambuf : public std::basic_streambuf<char> {
public:
    gzstreambuf();
    ~gzstreambuf() override;

    gzstreambuf(const gzstreambuf&) = delete;
    gzstreambuf& operator=(const gzstreambuf&) = delete;

    bool is_open() const { return opened_; }

    /// Opens the file for reading ("in") or writing ("out"); refuses a buffer
    /// that is already open, "ate", "app", and "in" together with "out".
    /// Returns this buffer, or nullptr on failure.
    gzstreambuf* open(const char* name, std::ios_base::openmode mode);

    /// Flushes pending output and closes the file. Returns nullptr when the
    /// buffer was not open, when pending output could not be written, when
    /// zlib reports an error while finishing the file, or when the input held
    /// damaged data (a bad check sum, a flipped byte, a cut-off file); so
    /// neither a file that did not reach the disk complete nor one that did
    /// not arrive complete is ever reported as closed fine.
    gzstreambuf* close();

protected:
    int_type overflow(int_type c = traits_type::eof()) override;
    int_type underflow() override;
    int sync() override;

private:
    // 4 bytes of put-back room in front of 299 bytes read at a time; the put
    // area is one byte shorter than the buffer, so overflow can always store
    // its character before writing the lot.
    static constexpr int putbackSize = 4;
    static constexpr int bufferSize = 47 + 256;

    friend class gzstreambase;

    int flushBuffer();
    void resetAreas();

    gzFile file_ = nullptr;
    // The stream this buffer serves, told of a read error at once: zlib's
    // data error is no end of the file, and must not read as a shorter text.
    std::basic_ios<char>* stream_ = nullptr;
    bool readFailed_ = false;
    char buffer_[bufferSize];
    bool opened_ = false;
    std::ios_base::openmode mode_ = std::ios_base::openmode();
};

class gzstreambase : virtual public std::basic_ios<char> {
public:
    gzstreambase();
    gzstreambase(const char* name, std::ios_base::openmode mode);
    ~gzstreambase() override;

    /// Opens the buffer; a failure adds the bad bit to the stream state.
    void open(const char* name, std::ios_base::openmode mode);
    /// Closes an open buffer; a failure adds the bad bit. Does nothing when
    /// the buffer is not open.
    void close();

    gzstreambuf* rdbuf() { return &buf_; }

protected:
    gzstreambuf buf_;
};

class igzstream : public gzstreambase, public std::basic_istream<char> {
public:
    igzstream() : gzstreambase(), std::basic_istream<char>(&buf_) { }
    // The file is opened only once the istream part exists: constructing it
    // resets the stream state, which would drop the bad bit of a failed open.
    explicit igzstream(const char* name, std::ios_base::openmode mode = std::ios_base::in)
        : gzstreambase(), std::basic_istream<char>(&buf_)
    {
        gzstreambase::open(name, mode);
    }
    ~igzstream() override = default;

    gzstreambuf* rdbuf() { return gzstreambase::rdbuf(); }
    void open(const char* name, std::ios_base::openmode mode = std::ios_base::in)
    {
        gzstreambase::open(name, mode);
    }
};

class ogzstream : public gzstreambase, public std::basic_ostream<char> {
public:
    ogzstream() : gzstreambase(), std::basic_ostream<char>(&buf_) { }
    // Opened after the ostream part exists, as in igzstream.
    explicit ogzstream(const char* name, std::ios_base::openmode mode = std::ios_base::out)
        : gzstreambase(), std::basic_ostream<char>(&buf_)
    {
        gzstreambase::open(name, mode);
    }
    ~ogzstream() override = default;

    gzstreambuf* rdbuf() { return gzstreambase::rdbuf(); }
    void open(const char* name, std::ios_base::openmode mode = std::ios_base::out)
    {
        gzstreambase::open(name, mode);
    }
};
