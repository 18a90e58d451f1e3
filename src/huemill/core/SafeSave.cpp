#include "huemill/core/SafeSave.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include <cerrno>
#include <cstdio>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeSave {

Error::Error(Stage stage, const std::string& caption, const std::string& target)
    : DescribedException(caption, "The destination file\n'" + target + "'\ncould not be built."),
      stage_(stage)
{ }

namespace {

// The file that is really written: a symbolic link is followed (a chain
// too), so that the link itself stays.
QString resolvedTarget(const QString& target)
{
    QFileInfo info(target);
    for (int hops = 0; info.isSymLink() && hops < 40; ++hops)
        info = QFileInfo(info.symLinkTarget());
    return info.absoluteFilePath();
}

// Creates an empty file beside `path` with the same suffix; returns its name,
// or "" when none could be made.
QString createTemporary(const QString& path, mode_t mode)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? QString() : "." + info.suffix();
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = info.absolutePath() + "/." + info.completeBaseName() + ".tmp"
            + QString::number(random() % 1000000000u) + suffix;
        const int fd = ::open(
            QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            // open applied the umask; the permissions of a replaced file win.
            ::fchmod(fd, mode);
            ::close(fd);
            return name;
        }
        if (errno != EEXIST)
            return QString();
    }
    return QString();
}

// Forces the written bytes to the disk before the rename makes them current.
bool flushToDisk(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// The image handlers' device: it hands every write and seek on to the file,
// and keeps a failure to itself instead of answering it. A handler told of a
// failed write complains on standard error (libpng and libtiff do) before it
// gives up; the caller reports the failure in its own words instead.
class FileWrites : public QIODevice {
public:
    explicit FileWrites(QFile& file) : file_(file) { open(QIODevice::WriteOnly); }
    bool failed() const { return failed_; }
    bool isSequential() const override { return false; }
    qint64 size() const override { return file_.size(); }
    bool seek(qint64 pos) override
    {
        if (!QIODevice::seek(pos))
            return false;
        if (!failed_ && !file_.seek(pos))
            failed_ = true;
        return true;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        if (!failed_ && file_.write(data, length) != length)
            failed_ = true;
        return length;
    }

private:
    QFile& file_;
    bool failed_ = false;
};

std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    if (from.empty())
        return text;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

void writeFile(const QString& target, const std::function<void(const QString& tempPath)>& write,
    const std::string& caption)
{
    const std::string shownName = QFile::encodeName(target).toStdString();
    const QString path = resolvedTarget(target);
    const QByteArray encodedPath = QFile::encodeName(path);

    mode_t mode = 0666; // narrowed by the umask for a new file
    struct stat existing;
    if (::stat(encodedPath.constData(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode))
            throw Error(Error::BeforeWrite, caption, shownName);
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }

    const QString temp = createTemporary(path, mode);
    if (temp.isEmpty())
        throw Error(Error::BeforeWrite, caption, shownName);
    const QByteArray encodedTemp = QFile::encodeName(temp);

    try {
        write(temp);
    } catch (const DescribedException& e) {
        ::unlink(encodedTemp.constData());
        throw DescribedException(
            e.getCaption(), replaceAll(e.getMessage(), encodedTemp.toStdString(), shownName));
    } catch (...) {
        ::unlink(encodedTemp.constData());
        throw;
    }

    if (!flushToDisk(temp) || std::rename(encodedTemp.constData(), encodedPath.constData()) != 0) {
        ::unlink(encodedTemp.constData());
        throw Error(Error::Commit, caption, shownName);
    }
}

bool writeImage(const QImage& image, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    FileWrites device(file);
    QImageWriter writer(&device, QFileInfo(path).suffix().toLatin1());
    bool ok = writer.write(image) && !device.failed() && file.flush()
        && file.error() == QFileDevice::NoError && ::fsync(file.handle()) == 0;
    file.close();
    return ok && file.error() == QFileDevice::NoError;
}

} // namespace SafeSave
