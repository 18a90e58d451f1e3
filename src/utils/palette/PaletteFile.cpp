#include "utils/palette/PaletteFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PaletteFile {

bool isRegularFile(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

DescribedException destinationError(const std::string& path)
{
    return DescribedException(
        "Error on palette export", "The destination file\n'" + path + "'\ncould not be built.");
}

DescribedException notWrittenError(const std::string& reason, const std::string& path)
{
    return DescribedException("Error on palette export",
        reason + "\nThe destination file\n'" + path + "'\nwas not written.");
}

int openDestination(const std::string& path, bool& notAFile)
{
    notAFile = false;
    // Most destinations are new files: created exclusively, the file is known
    // to be a new, empty regular one without looking at it again. Anything
    // else (an existing file, a link, a missing folder) takes the way below.
    const int created = ::open(
        path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (created >= 0)
        return created;
    // Not emptied on opening: only once it is known to be a regular file.
    const int fd
        = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        // A FIFO or socket without a reader.
        notAFile = errno == ENXIO;
        return -1;
    }
    struct stat info;
    const bool known = ::fstat(fd, &info) == 0;
    if (!known || !(S_ISREG(info.st_mode) || S_ISCHR(info.st_mode))) {
        ::close(fd);
        notAFile = known;
        return -1;
    }
    if (S_ISREG(info.st_mode)) {
        // Writes to a regular file do not heed O_NONBLOCK, so it stays set;
        // a file that is empty already (a new one) needs no truncation.
        if (info.st_size != 0 && ::ftruncate(fd, 0) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool OutFile::Buffer::writeOut()
{
    const char* from = pbase();
    std::size_t left = static_cast<std::size_t>(pptr() - pbase());
    while (left > 0 && !failed) {
        const ssize_t n = ::write(fd, from, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            failed = true;
        else {
            from += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    setp(data, data + sizeof data);
    return !failed;
}

OutFile::Buffer::int_type OutFile::Buffer::overflow(int_type c)
{
    if (fd < 0 || !writeOut())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int OutFile::Buffer::sync() { return fd >= 0 && writeOut() ? 0 : -1; }

OutFile::OutFile() : std::ostream(nullptr) { rdbuf(&buffer_); }

OutFile::~OutFile() { close(); }

void OutFile::attach(int fd)
{
    buffer_.fd = fd;
    buffer_.failed = false;
    clear();
}

bool OutFile::close()
{
    if (buffer_.fd < 0)
        return false;
    const bool written = buffer_.writeOut();
    const bool closed = ::close(buffer_.fd) == 0;
    buffer_.fd = -1;
    return written && closed;
}

void create(OutFile& out, const std::string& path)
{
    bool notAFile = false;
    const int fd = openDestination(path, notAFile);
    if (fd < 0)
        throw destinationError(path);
    out.attach(fd);
}

void finish(OutFile& out, const std::string& path)
{
    out.flush();
    const bool written = out.good();
    if (!out.close() || !written)
        throw destinationError(path);
}

} // namespace PaletteFile
