#pragma once
// Everything huepress writes to its standard output and standard error passes
// one filter, so that no file or folder name, and no file text quoted in a
// message, can drive the terminal: control bytes are written as a visible
// "\xNN", exactly as StrUtil::visibleControls writes them, except the line
// feed that ends the program's own lines. Ordinary text passes byte for byte.
//
// The filter cannot tell a line feed inside a name from a message's line
// break: where a name is put into a message, it is escaped whole with
// StrUtil::visibleControls first.
//
// Text the user chose to shape the output (the file list's prefix and
// divider, a tab say) is theirs, not a name: it passes as it is (writeAsIs).

#include <ostream>
#include <streambuf>
#include <string>

// A stream buffer that writes through to another one with every byte below
// 0x20 but the line feed, 0x7F and the UTF-8 C1 controls (0xC2 0x80..0x9F)
// escaped. A 0xC2 at the end of a write is held until the next byte tells
// whether it starts a C1 control, across flushes too (the two bytes may come
// in separate insertions into a stream that flushes after each one);
// finish() writes a held byte as it is.
class ControlEscapingBuffer : public std::streambuf {
public:
    explicit ControlEscapingBuffer(std::streambuf* target) : target_(target) { }
    ControlEscapingBuffer(const ControlEscapingBuffer&) = delete;
    ControlEscapingBuffer& operator=(const ControlEscapingBuffer&) = delete;

    // Nothing follows any more: writes a held byte and flushes the target.
    // False when the target refused.
    bool finish();

    // Writes the text unfiltered (after a held byte, as it is).
    bool writeAsIs(const std::string& text);

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    int sync() override;

private:
    bool put(const char* bytes, std::size_t count);
    // Writes a held 0xC2 as it is; false when the target refused.
    bool releaseHeldLead();

    std::streambuf* target_;
    bool heldLead_ = false; // a 0xC2 waits for the next byte
};

// Puts the filter before std::cout and std::cerr for its lifetime; gives
// them back their own buffers, everything written and flushed, at its end.
class EscapedStandardStreams {
public:
    EscapedStandardStreams();
    ~EscapedStandardStreams();
    EscapedStandardStreams(const EscapedStandardStreams&) = delete;
    EscapedStandardStreams& operator=(const EscapedStandardStreams&) = delete;

private:
    std::streambuf* const out_;
    std::streambuf* const err_;
    ControlEscapingBuffer outFilter_;
    ControlEscapingBuffer errFilter_;
};

// Writes the text to the stream as it is: past the filter when one stands
// before the stream, else plainly.
void writeAsIs(std::ostream& out, const std::string& text);
