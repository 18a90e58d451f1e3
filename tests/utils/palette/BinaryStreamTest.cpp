/*
 * Checks the BinaryStream helpers on in-memory streams. It checks the exact bytes each write gives
 * in big- and little-endian order, and that every type read back in both orders equals what was
 * written. It also checks how readString handles a zero byte inside the string and lengths the
 * stream cannot supply. Reads past the end are seen through the stream's failed state, not through
 * the value returned.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "utils/palette/BinaryStream.h"

using namespace BinaryStream;

namespace {

// The parameter is a plain function pointer; captureless lambdas convert to it.
std::string written(void (*write)(std::ostream&))
{
    std::ostringstream out;
    write(out);
    return out.str();
}

TEST(BinaryStreamTest, WritesNumbersInBothByteOrders)
{
    // writeByte keeps only the low 8 bits, so 0x1AB gives 0xAB. writeInt16 keeps the low 16 bits,
    // so 0x12345 gives 0x23 0x45.
    EXPECT_EQ(written([](std::ostream& o) { writeByte(o, 0x1AB); }), std::string("\xAB", 1));
    EXPECT_EQ(
        written([](std::ostream& o) { writeInt16(o, 0x12345, true); }), std::string("\x23\x45", 2));
    EXPECT_EQ(written([](std::ostream& o) { writeInt16(o, 0x12345, false); }),
        std::string("\x45\x23", 2));
    EXPECT_EQ(written([](std::ostream& o) { writeInt32(o, 0x01020304u, true); }),
        std::string("\x01\x02\x03\x04", 4));
    EXPECT_EQ(written([](std::ostream& o) { writeUInt32(o, 0x01020304u, false); }),
        std::string("\x04\x03\x02\x01", 4));
    // The float is written as its IEEE-754 bit pattern: 1.0f is 0x3F800000.
    EXPECT_EQ(written([](std::ostream& o) { writeFloat32(o, 1.0f, true); }),
        std::string("\x3F\x80\x00\x00", 4));
    // A string is a 32-bit length (here little-endian 2) followed by its bytes, with no
    // terminator.
    EXPECT_EQ(written([](std::ostream& o) { writeString(o, "ab", false); }),
        std::string("\x02\0\0\0ab", 6));
}

TEST(BinaryStreamTest, ReadsWhatWasWritten)
{
    for (bool big : {true, false}) {
        std::stringstream s;
        writeByte(s, 255);
        writeInt16(s, 40000, big);
        writeInt32(s, 0xFEDCBA98u, big);
        writeUInt32(s, 7, big);
        writeFloat32(s, -2.5f, big);
        writeString(s, "palette", big);
        EXPECT_EQ(readByte(s), 255u);
        // 40000 comes back unchanged, as an unsigned value above the signed 16-bit range.
        EXPECT_EQ(readInt16(s, big), 40000u);
        EXPECT_EQ(readInt32(s, big), 0xFEDCBA98u);
        EXPECT_EQ(readUInt32(s, big), 7u);
        EXPECT_EQ(readFloat32(s, big), -2.5f);
        EXPECT_EQ(readString(s, big), "palette");
        // After exactly the written bytes are consumed, the stream is still good; only the next
        // read fails it.
        EXPECT_TRUE(s.good());
        readByte(s);
        EXPECT_FALSE(s); // past the end: the caller sees a failed stream
    }
}

TEST(BinaryStreamTest, ReadStringEndsAtZeroByteButConsumesTheLength)
{
    // The announced length is 5: "ab", a zero byte, "cd"; 'X' follows outside the string.
    std::istringstream in(std::string("\0\0\0\x05"
                                      "ab\0cdX",
        10));
    // The result stops at the zero byte, but all five bytes are consumed, so the next byte read is
    // 'X'.
    EXPECT_EQ(readString(in, true), "ab");
    EXPECT_EQ(readByte(in), static_cast<unsigned int>('X'));
}

TEST(BinaryStreamTest, ReadStringWithLyingLengthFailsWithoutHugeAllocation)
{
    // 2^31 - 1 announced, three bytes present: the stream fails, nothing huge
    // is allocated (the sanitizer build would report it).
    std::istringstream lying(std::string("\x7F\xFF\xFF\xFF"
                                         "abc",
        7));
    // The length 0x7FFFFFFF is announced but only three bytes follow; the read must leave the
    // stream failed.
    readString(lying, true);
    EXPECT_FALSE(lying);

    std::istringstream tooLong(std::string("\x80\0\0\0"
                                           "abc",
        7));
    // A length with the top bit set (0x80000000) returns an empty string and fails the stream.
    EXPECT_EQ(readString(tooLong, true), "");
    EXPECT_FALSE(tooLong);
}

} // namespace
