/*
 * Reads and writes fixed-width unsigned numbers, IEEE floats and length-prefixed strings on byte
 * streams, in either byte order. Every number goes through readNumber or writeNumber, which join
 * or split the value one byte at a time, so the machine's own byte order never matters. Only
 * readString looks at the stream's state itself.
 */
#include "utils/palette/BinaryStream.h"

#include <cstring>
#include <ios>

namespace BinaryStream {

namespace {

// Reads n (at most 4) bytes and joins them in the flagged order. Bytes that
// are not there count as 0; the stream is failed then.
std::uint32_t readNumber(std::istream& in, int n, bool bigEndian)
{
    // Zeroed so that bytes a short read never delivers add 0 to the value.
    unsigned char bytes[4] = {0, 0, 0, 0};
    in.read(reinterpret_cast<char*>(bytes), n);
    std::uint32_t value = 0;
    for (int i = 0; i < n; ++i) {
        // Big-endian takes bytes in file order, little-endian from the last: bytes 12 34 give
        // 0x1234 or 0x3412.
        const std::uint32_t b = bytes[bigEndian ? i : n - 1 - i];
        value = (value << 8) | b;
    }
    return value;
}

void writeNumber(std::ostream& out, std::uint32_t value, int n, bool bigEndian)
{
    char bytes[4];
    for (int i = 0; i < n; ++i) {
        // Byte i gets bits 8*i when little-endian; 0x1234 with n = 2 becomes 34 12, or 12 34 when
        // big-endian.
        const int shift = 8 * (bigEndian ? n - 1 - i : i);
        bytes[i] = static_cast<char>((value >> shift) & 0xFFu);
    }
    out.write(bytes, n);
}

} // namespace

unsigned int readByte(std::istream& in) { return readNumber(in, 1, true); }

unsigned int readInt16(std::istream& in, bool bigEndian) { return readNumber(in, 2, bigEndian); }

std::uint32_t readInt32(std::istream& in, bool bigEndian) { return readNumber(in, 4, bigEndian); }

std::uint32_t readUInt32(std::istream& in, bool bigEndian) { return readNumber(in, 4, bigEndian); }

float readFloat32(std::istream& in, bool bigEndian)
{
    const std::uint32_t bits = readNumber(in, 4, bigEndian);
    float value;
    // Copies the bit pattern unchanged; the byte order was already resolved by readNumber.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string readString(std::istream& in, bool bigEndian)
{
    const std::uint32_t length = readNumber(in, 4, bigEndian);
    if (!in)
        return std::string();
    // Lengths of 2^31 or more fail the stream instead of starting a read loop.
    if (length > 0x7FFFFFFFu) {
        in.setstate(std::ios::failbit);
        return std::string();
    }
    // Grow with what actually arrives: the length comes from the file.
    std::string text;
    char chunk[4096];
    std::uint32_t left = length;
    while (left > 0) {
        const std::uint32_t n = left < sizeof chunk ? left : sizeof chunk;
        in.read(chunk, n);
        // gcount keeps the bytes of a short read before the loop stops.
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (!in)
            break;
        left -= n;
    }
    // The text ends at the first zero byte, so "ab\0cd" gives "ab".
    const std::size_t zero = text.find('\0');
    if (zero != std::string::npos)
        text.erase(zero);
    return text;
}

void writeByte(std::ostream& out, unsigned int value) { writeNumber(out, value & 0xFFu, 1, true); }

void writeInt16(std::ostream& out, unsigned int value, bool bigEndian)
{
    writeNumber(out, value & 0xFFFFu, 2, bigEndian);
}

void writeInt32(std::ostream& out, std::uint32_t value, bool bigEndian)
{
    writeNumber(out, value, 4, bigEndian);
}

void writeUInt32(std::ostream& out, std::uint32_t value, bool bigEndian)
{
    writeNumber(out, value, 4, bigEndian);
}

void writeFloat32(std::ostream& out, float value, bool bigEndian)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    writeNumber(out, bits, 4, bigEndian);
}

void writeString(std::ostream& out, const std::string& text, bool bigEndian)
{
    writeNumber(out, static_cast<std::uint32_t>(text.size()), 4, bigEndian);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

} // namespace BinaryStream
