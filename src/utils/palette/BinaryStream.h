#pragma once
// Fixed-width numbers on byte streams, in either byte order. bigEndian true
// means most significant byte first; false least significant first (the
// native order of the machines the programs run on).
//
// None of these functions tests the stream: a read past the end leaves the
// stream failed and yields whatever the missing bytes make of the value.
// Callers test the stream after each read and never use such a value.

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

namespace BinaryStream {

/// One byte, 0 to 255.
unsigned int readByte(std::istream& in);
/// Two bytes, 0 to 65535.
unsigned int readInt16(std::istream& in, bool bigEndian);
/// Four bytes as an unsigned 32-bit value.
std::uint32_t readInt32(std::istream& in, bool bigEndian);
/// The same as readInt32.
std::uint32_t readUInt32(std::istream& in, bool bigEndian);
/// Four bytes of an IEEE 754 single-precision number.
float readFloat32(std::istream& in, bool bigEndian);
/// A 32-bit length, then that many bytes; the text ends early at a zero byte.
/// The bytes are read in pieces, so a lying length cannot size an allocation
/// beyond what the stream holds. A length above 2^31 - 1 fails the stream
/// and gives an empty text.
std::string readString(std::istream& in, bool bigEndian);

/// The low 8 bits.
void writeByte(std::ostream& out, unsigned int value);
/// The low 16 bits as two bytes.
void writeInt16(std::ostream& out, unsigned int value, bool bigEndian);
/// Four bytes.
void writeInt32(std::ostream& out, std::uint32_t value, bool bigEndian);
/// The same as writeInt32.
void writeUInt32(std::ostream& out, std::uint32_t value, bool bigEndian);
/// The four bytes of the IEEE 754 single-precision number.
void writeFloat32(std::ostream& out, float value, bool bigEndian);
/// A 32-bit length, then the text's bytes without terminator.
void writeString(std::ostream& out, const std::string& text, bool bigEndian);

} // namespace BinaryStream
