#include "huepress/SafeWrite.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "utils/common/Exceptions.h"
#include "utils/palette/PaletteFile.h"

namespace SafeWrite {

namespace {

// The text of a path up to and including its last "/" ("" for a bare name):
// what a name in the same folder is put behind.
std::string folderPrefix(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file that a path leads to, following a symbolic link (a chain too),
// a relative one from the folder it lies in: the file that is replaced, so
// that the link itself stays. False for a chain too long or a link that
// cannot be read.
bool resolveDestination(const std::string& target, std::string& path)
{
    path = target;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0)
            return errno == ENOENT;
        if (!S_ISLNK(info.st_mode))
            return true;
        char link[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), link, sizeof link);
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof link)
            return false;
        const std::string to(link, static_cast<std::size_t>(length));
        path = to[0] == '/' ? to : folderPrefix(path) + to;
    }
    return false;
}

// Removes the file that a failed writer created at `target` (through a link
// to nothing, the file the link leads to).
void removeNewFile(const std::string& target)
{
    std::string path;
    if (resolveDestination(target, path))
        ::unlink(path.c_str());
}

// The permissions that open gives a new file: 0666 narrowed by the umask,
// which a run never changes.
mode_t newFileMode()
{
    static const mode_t mode = [] {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return 0666 & ~mask;
    }();
    return mode;
}

// Creates an empty file beside `path`, hidden and named after it; returns its
// descriptor and name, or -1 with errno set. The name is cut so that the
// temporary one stays within the length any folder takes.
int createTemporary(const std::string& path, mode_t mode, std::string& name)
{
    static std::mt19937 random {std::random_device {}()};
    const std::string prefix = folderPrefix(path);
    const std::string base = path.substr(prefix.size(), 200);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = prefix + "." + base + ".tmp" + std::to_string(random() % 1000000000u);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            // open applied the umask; the permissions of a replaced file win.
            if (mode != newFileMode() && ::fchmod(fd, mode) != 0) {
                const int error = errno;
                ::close(fd);
                ::unlink(name.c_str());
                errno = error;
                return -1;
            }
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::string::size_type at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

Destination::Destination(const std::string& name) : path(name)
{
    exists = ::stat(path.c_str(), &info) == 0;
    error = exists ? 0 : errno;
}

void writeFile(const Destination& target, const std::function<void(const std::string& path)>& write)
{
    const std::string& shown = target.path;
    if (!target.exists) {
        if (target.error != ENOENT) {
            write(shown); // refused with the writer's own message
            return;
        }
        // Nothing there yet (or a link to nothing): the writer creates the
        // new file itself, and a failure removes it again.
        try {
            write(shown);
        } catch (...) {
            removeNewFile(shown);
            throw;
        }
        return;
    }

    std::string path;
    if (!S_ISREG(target.info.st_mode) || !resolveDestination(shown, path)) {
        write(shown);
        return;
    }
    std::string temp;
    const int fd = createTemporary(path, target.info.st_mode & 07777, temp);
    if (fd < 0) {
        // Written in place, a full disk would leave the old file cut short.
        if (errno == ENOSPC || errno == EDQUOT)
            throw PaletteFile::destinationError(shown);
        write(shown);
        return;
    }
    ::close(fd);

    try {
        write(temp);
    } catch (const DescribedException& e) {
        ::unlink(temp.c_str());
        throw DescribedException(e.getCaption(), replaceAll(e.getMessage(), temp, shown));
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        // A file that may be written but not replaced (another user's, in a
        // sticky folder such as /tmp) is written in place, as where no
        // temporary file can be made.
        if (error == EPERM || error == EACCES) {
            write(shown);
            return;
        }
        throw PaletteFile::destinationError(shown);
    }
}

} // namespace SafeWrite
