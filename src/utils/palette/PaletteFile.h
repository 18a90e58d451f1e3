#pragma once
// What the palette readers and writers share about files: which paths a
// reader may open, and how a writer creates and finishes its file so that a
// failure at any point (the file cannot be created, the disk is full) is
// reported instead of leaving a broken file that looks written.

#include <cstring>
#include <ostream>
#include <streambuf>
#include <string>

#include "utils/common/Exceptions.h"

namespace PaletteFile {

/// True when the path names a regular file (after following links). A folder
/// opens "successfully" as a stream on Linux and reads as garbage or nothing,
/// so readers refuse everything else with their "Could not open file".
bool isRegularFile(const std::string& path);

/// The writers' failure: caption "Error on palette export", message
/// "The destination file\n'<path>'\ncould not be built.".
DescribedException destinationError(const std::string& path);

/// A writer's refusal of a palette its format cannot hold, thrown before the
/// file is touched: caption "Error on palette export", message
/// "<reason>\nThe destination file\n'<path>'\nwas not written.".
DescribedException notWrittenError(const std::string& reason, const std::string& path);

/// Opens a destination for writing without ever blocking, creating it or
/// emptying an existing regular file. Only regular files and character
/// devices (/dev/null, /dev/full) are written: a FIFO would block the writer
/// until a reader came, and other kinds are no files. Returns the descriptor,
/// or -1 with `notAFile` telling whether the path exists as something else
/// (true) or simply could not be opened (false).
int openDestination(const std::string& path, bool& notAFile);

/// A byte stream onto a file descriptor, for the writers.
class OutFile : public std::ostream {
public:
    OutFile();
    ~OutFile() override;
    OutFile(const OutFile&) = delete;
    OutFile& operator=(const OutFile&) = delete;

    /// Takes over the open descriptor.
    void attach(int fd);
    /// Writes what is buffered and closes the descriptor; false when any
    /// write or the close failed.
    bool close();

private:
    class Buffer : public std::streambuf {
    public:
        int fd = -1;
        bool failed = false;
        char data[8192];

        Buffer() { setp(data, data + sizeof data); }
        bool writeOut();

    protected:
        int_type overflow(int_type c) override;
        int sync() override;
    };
    Buffer buffer_;
};

/// Creates (replaces) the file for writing; throws destinationError when it
/// cannot be created or is no regular file nor character device.
void create(OutFile& out, const std::string& path);

/// Flushes and closes the file; throws destinationError when any write or the
/// close failed.
void finish(OutFile& out, const std::string& path);

/// The high byte of a 16-bit channel, masked, so that a channel beyond 16 bits
/// cannot yield a value above 255.
inline unsigned int highByte(unsigned int channel) { return (channel >> 8) & 0xFFu; }

/// Writes a value of at most three digits right-aligned in `width` characters
/// (as printf's "%<width>u" does); returns the end.
inline char* putPadded(char* out, unsigned int value, int width)
{
    char digits[3];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10u);
        value /= 10u;
    } while (value != 0 && count < 3);
    for (int i = count; i < width; ++i)
        *out++ = ' ';
    while (count > 0)
        *out++ = digits[--count];
    return out;
}

/// Every byte value as "%4u": a table, because converters write thousands
/// of entries per file.
struct PaddedBytes {
    char text[256][4] {};
    constexpr PaddedBytes()
    {
        for (unsigned int v = 0; v < 256; ++v) {
            text[v][0] = ' ';
            text[v][1] = v >= 100 ? static_cast<char>('0' + v / 100) : ' ';
            text[v][2] = v >= 10 ? static_cast<char>('0' + v / 10 % 10) : ' ';
            text[v][3] = static_cast<char>('0' + v % 10);
        }
    }
};
inline constexpr PaddedBytes paddedBytes {};

/// The high bytes of three 16-bit channels as "%3u%4u%4u" (eleven
/// characters, no terminating zero); returns the end.
template <class Color> char* putTriplet(char* out, const Color& c)
{
    std::memcpy(out, paddedBytes.text[highByte(c.r)] + 1, 3);
    std::memcpy(out + 3, paddedBytes.text[highByte(c.g)], 4);
    std::memcpy(out + 7, paddedBytes.text[highByte(c.b)], 4);
    return out + 11;
}

} // namespace PaletteFile
