#include "utils/common/LineReader.h"

#include "utils/common/Exceptions.h"

#include <algorithm>

#include <sys/stat.h>

LineReader::LineReader() = default;

LineReader::LineReader(const std::string& fileName) : fileName_(fileName) { openFile(); }

LineReader::~LineReader() = default;

bool LineReader::open(const std::string& fileName)
{
    if (stream_.is_open())
        stream_.close();
    stream_.clear();
    fileName_ = fileName;
    openFile();
    return ok_;
}

bool LineReader::rewind() { return open(std::string(fileName_)); }

void LineReader::openFile()
{
    pending_.clear();
    head_ = 0;
    scan_ = 0;
    readPosition_ = 0;
    consumed_ = 0;
    fileSize_ = 0;
    failed_ = false;
    // Only regular files: a folder would open as a stream and then fail on
    // every read. The one status call gives the kind and the size, so the
    // stream is not sought to its end and back.
    struct stat info;
    if (::stat(fileName_.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        stream_.setstate(std::ios::failbit);
        ok_ = false;
        return;
    }
    stream_.open(fileName_, std::ios::in | std::ios::binary);
    if (stream_) {
        if (info.st_size >= 0)
            fileSize_ = static_cast<std::size_t>(info.st_size);
        else
            stream_.setstate(std::ios::failbit);
    }
    ok_ = isGood();
}

bool LineReader::isGood() const { return stream_.is_open() && stream_.good(); }

bool LineReader::hasMoreLines() const { return consumed_ < fileSize_; }

void LineReader::endOfData()
{
    ok_ = false;
    consumed_ = std::max(consumed_, fileSize_);
    pending_.clear();
    head_ = 0;
    scan_ = 0;
}

void LineReader::failReading()
{
    failed_ = true;
    stream_.setstate(std::ios::failbit);
    endOfData();
}

std::string LineReader::nextLine()
{
    std::string line;
    readLine(line);
    return line;
}

// Reads until the pending text holds a whole line from head_ (feed is its
// line feed) or the data ends (feed is npos); false when the reading failed.
bool LineReader::fillLine(std::size_t& feed)
{
    ok_ = true;
    failed_ = false;
    feed = std::string::npos;
    for (;;) {
        feed = pending_.find('\n', scan_);
        if (feed != std::string::npos)
            break;
        scan_ = pending_.size();
        if (scan_ - head_ > MaxLineLength) {
            failReading();
            return false;
        }
        if (readPosition_ >= fileSize_)
            break;
        // The file cannot be read further (it shrank, or a read failed): that
        // ends it, and the unfinished line is not handed out.
        if (!isGood()) {
            failReading();
            return false;
        }
        const std::size_t want = std::min(fileSize_ - readPosition_, BufferSize);
        stream_.read(buffer_, static_cast<std::streamsize>(want));
        const std::size_t got = static_cast<std::size_t>(stream_.gcount());
        if (got < want)
            stream_.setstate(std::ios::failbit); // the file shrank under us
        // Drop what was handed out before growing the pending text.
        if (head_ > 0) {
            pending_.erase(0, head_);
            scan_ -= head_;
            head_ = 0;
        }
        pending_.append(buffer_, got);
        readPosition_ += BufferSize;
    }

    if (feed != std::string::npos && feed - head_ > MaxLineLength) {
        failReading();
        return false;
    }
    return true;
}

void LineReader::readLine(std::string& line)
{
    std::size_t feed = std::string::npos;
    if (!fillLine(feed)) {
        line.clear();
        return;
    }
    if (feed != std::string::npos) {
        line.assign(pending_, head_, feed - head_);
        consumed_ += feed - head_ + 1;
        head_ = feed + 1;
        scan_ = head_;
    } else {
        // The last line, without a line end.
        line.assign(pending_, head_, std::string::npos);
        endOfData();
    }
    while (!line.empty() && static_cast<unsigned char>(line.back()) < 32)
        line.pop_back();
}

std::string_view LineReader::nextLineViewChecked()
{
    if (!ok_)
        throw NoMoreLinesException();
    std::size_t feed = std::string::npos;
    if (!fillLine(feed))
        throw NoMoreLinesException();
    std::string_view line;
    if (feed != std::string::npos) {
        line = std::string_view(pending_).substr(head_, feed - head_);
        consumed_ += feed - head_ + 1;
        head_ = feed + 1;
        scan_ = head_;
    } else {
        last_.assign(pending_, head_, std::string::npos);
        endOfData();
        line = last_;
    }
    while (!line.empty() && static_cast<unsigned char>(line.back()) < 32)
        line.remove_suffix(1);
    return line;
}

std::string LineReader::nextLineChecked()
{
    std::string line;
    nextLineChecked(line);
    return line;
}

void LineReader::nextLineChecked(std::string& line)
{
    if (!ok_)
        throw NoMoreLinesException();
    readLine(line);
    if (failed_)
        throw NoMoreLinesException();
}

void LineReader::forEachLine(LineVisitor& visitor)
{
    forEachLine([&visitor](const std::string& line) { return visitor.visitLine(line); });
}

void LineReader::forEachLine(const LineFunction& visitor)
{
    if (!ok_)
        return;
    while (hasMoreLines()) {
        const std::string line = nextLine();
        if (failed_)
            return; // a failed read hands out no line
        if (!visitor(line) || !ok_)
            return;
    }
}

bool LineReader::feedLine(LineVisitor& visitor)
{
    return feedLine([&visitor](const std::string& line) { return visitor.visitLine(line); });
}

bool LineReader::feedLine(const LineFunction& visitor)
{
    if (!ok_)
        return false;
    const std::string line = nextLine();
    if (failed_)
        return false;
    return visitor(line) && ok_;
}

void LineReader::seek(std::size_t offset)
{
    stream_.clear();
    stream_.seekg(static_cast<std::streamoff>(offset), std::ios::beg);
    readPosition_ = offset;
    consumed_ = offset;
    failed_ = false;
    pending_.clear();
    head_ = 0;
    scan_ = 0;
    ok_ = isGood();
}
