#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Callback of LineReader::forEachLine and LineReader::feedLine.
class LineVisitor {
public:
    virtual ~LineVisitor() = default;
    // Takes one line; returns false to stop the visit.
    virtual bool visitLine(const std::string& line) = 0;
};

// Reads a file line by line, in blocks of up to 64 KiB. Lines end at a line
// feed; trailing control characters (codes 0 to 31, so a carriage return of
// CR LF files) are cut off, everything else is kept.
//
// Usual loop: construct, check isGood() (else "Could not open file"), then
// while hasMoreLines() take nextLineChecked().
//
// Only regular files open (a folder is not good). A file that cannot be read
// to the size it had when opened (its status just before opening; it shrank,
// or a read failed) ends the
// reading: the complete lines that arrived are handed out, the unfinished one
// is not; nextLineChecked throws NoMoreLinesException there and isGood()
// turns false.
//
// A line longer than MaxLineLength bytes (its line feed not counted) fails the
// reading in the same way, after at most MaxLineLength + 64 KiB were read:
// no palette line comes near it, and a file of one endless line must not be
// held whole in memory.
class LineReader {
public:
    using LineFunction = std::function<bool(const std::string&)>;

    static constexpr std::size_t MaxLineLength = std::size_t(1) << 20;

    LineReader();
    explicit LineReader(const std::string& fileName);
    ~LineReader();

    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // Closes the current file and opens another; returns ok.
    bool open(const std::string& fileName);
    // Starts again from the first byte of the current file; returns ok.
    bool rewind();

    // The next line without its line end. After the last line, or when the
    // file could not be read further, ok turns false and hasMoreLines() false.
    std::string nextLine();
    // As nextLine, but throws NoMoreLinesException when ok is false, and when
    // the file fails while this line is read (a failed read is no line).
    std::string nextLineChecked();
    // The same into `line`, whose storage is reused from line to line.
    void nextLineChecked(std::string& line);
    // The same without a copy: the view points into the reader's own text
    // and holds only until the next call on the reader.
    std::string_view nextLineViewChecked();

    // True while bytes of the file have not been handed out as lines.
    bool hasMoreLines() const;
    // The file is open and no read has failed. Readers that use nextLine
    // rather than nextLineChecked check it after their loop.
    bool isGood() const;

    // Hands every remaining line to the visitor while it returns true.
    void forEachLine(LineVisitor& visitor);
    void forEachLine(const LineFunction& visitor);

    // Hands the next line to the visitor; true when it accepted the line and
    // more may follow.
    bool feedLine(LineVisitor& visitor);
    bool feedLine(const LineFunction& visitor);

    // Continues reading at the byte offset from the start (text read ahead is
    // dropped).
    void seek(std::size_t offset);

    const std::string& fileName() const { return fileName_; }
    // Bytes handed out as lines so far, each with its line end.
    std::size_t bytesRead() const { return consumed_; }
    // The file's size when it was opened.
    std::size_t fileSize() const { return fileSize_; }

private:
    // A palette file of a few kilobytes arrives in one read.
    static constexpr std::size_t BufferSize = 65536;

    void openFile();
    void closeFile();
    std::size_t readFully(char* to, std::size_t want);
    void endOfData();
    bool fillLine(std::size_t& feed);
    void readLine(std::string& line);
    void failReading();

    std::string fileName_;
    int fd_ = -1;
    // A read failed or came short (the file shrank): nothing more is read.
    bool readFailed_ = false;
    // Read ahead and not yet handed out: pending_[head_..]. The line-feed
    // search resumes at scan_, so a long line is searched only once.
    std::string pending_;
    // The last line of a file without a line end, for a view to point into.
    std::string last_;
    std::size_t head_ = 0;
    std::size_t scan_ = 0;
    std::size_t readPosition_ = 0;
    std::size_t fileSize_ = 0;
    std::size_t consumed_ = 0;
    bool ok_ = false;
    // The last nextLine could not finish its line because a read failed.
    bool failed_ = false;
};
