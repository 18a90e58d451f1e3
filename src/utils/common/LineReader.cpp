#include "utils/common/LineReader.h"

#include "utils/common/Exceptions.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

LineReader::LineReader() = default;

LineReader::LineReader(const std::string& fileName) : fileName_(fileName) { openFile(); }

LineReader::~LineReader() { closeFile(); }

void LineReader::closeFile()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool LineReader::open(const std::string& fileName)
{
    closeFile();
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
    readFailed_ = false;
    // Only regular files: a folder would open and then fail on every read,
    // and opening a device or a FIFO may block or act on it. The one status
    // call gives the kind and the size, so the file is not sought to its end
    // and back.
    struct stat info;
    if (::stat(fileName_.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
        ok_ = false;
        return;
    }
    const std::size_t size = static_cast<std::size_t>(info.st_size);
    fd_ = ::open(fileName_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ >= 0)
        fileSize_ = size;
    ok_ = isGood();
}

bool LineReader::isGood() const { return fd_ >= 0 && !readFailed_; }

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
    readFailed_ = true;
    endOfData();
}

std::string LineReader::nextLine()
{
    std::string line;
    readLine(line);
    return line;
}

// Reads up to `want` bytes, as many as the file gives; fewer only at its end
// or on a failed read.
std::size_t LineReader::readFully(char* to, std::size_t want)
{
    std::size_t got = 0;
    while (got < want) {
        const ssize_t n = ::read(fd_, to + got, want - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return got;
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
        // A short read ends the file before its size: it failed, not ended.
        if (readPosition_ >= fileSize_ && !readFailed_)
            break;
        // The file cannot be read further (it shrank, or a read failed): that
        // ends it, and the unfinished line is not handed out.
        if (!isGood()) {
            failReading();
            return false;
        }
        const std::size_t want = std::min(fileSize_ - readPosition_, BufferSize);
        // Drop what was handed out before growing the pending text, then
        // read straight into its end.
        if (head_ > 0) {
            pending_.erase(0, head_);
            scan_ -= head_;
            head_ = 0;
        }
        const std::size_t had = pending_.size();
        pending_.resize(had + want);
        const std::size_t got = readFully(&pending_[had], want);
        pending_.resize(had + got);
        if (got < want)
            readFailed_ = true; // the file shrank under us, or a read failed
        readPosition_ += want;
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
    // Usually the line is whole in the text read ahead already.
    const char* const text = pending_.data();
    const void* const found = scan_ < pending_.size()
        ? std::memchr(text + scan_, '\n', pending_.size() - scan_)
        : nullptr;
    if (found != nullptr
        && static_cast<std::size_t>(static_cast<const char*>(found) - text) - head_
            <= MaxLineLength) {
        feed = static_cast<std::size_t>(static_cast<const char*>(found) - text);
        failed_ = false;
    } else if (!fillLine(feed)) {
        throw NoMoreLinesException();
    }
    std::string_view line;
    if (feed != std::string::npos) {
        line = std::string_view(pending_.data() + head_, feed - head_);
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
    readFailed_ = fd_ >= 0 && ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0;
    readPosition_ = offset;
    consumed_ = offset;
    failed_ = false;
    pending_.clear();
    head_ = 0;
    scan_ = 0;
    ok_ = isGood();
}
