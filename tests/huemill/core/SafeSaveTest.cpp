/*
 * Checks that SafeSave::writeFile and SafeSave::writeImage replace a target in a scratch folder
 * only when the new data is complete. writeFile hands its writer callback a temporary path beside
 * the target, and the tests then look at the target's bytes, its mode and the folder's listing.
 * The cases are a new file, a writer that throws partway, a symbolic-link target with its
 * permissions, data that cannot be synced, several image formats, and targets that are not regular
 * files. Umask sets a known creation mask only around the calls that create files, so the mode
 * checks can predict their result.
 */
#include "huemill/core/SafeSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

#include "support/Files.h"
#include "support/TempDir.h"

namespace {

class SafeSaveTest : public hmtest::TempDirTest {
protected:
    // Turns a name inside the scratch folder into the QString path that SafeSave takes.
    QString target(const std::string& name) const { return QString::fromStdString(path(name)); }
    // Every entry of the folder, hidden ones included.
    QStringList entries() const
    {
        // The list is sorted by name, so the expected lists must be in alphabetical order. A
        // leftover temporary file, even a hidden one, would show up as an extra entry.
        return QDir(QString::fromStdString(dir()))
            .entryList(
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    static void writeText(const QString& file, const std::string& text)
    {
        // encodeName gives the local 8-bit file-system form of the path, which std::ofstream
        // needs. Binary mode keeps the bytes exactly as given.
        std::ofstream out(QFile::encodeName(file).constData(), std::ios::binary);
        out << text;
        // A failed write shows only in the stream state. Throwing here lets a writer failure reach
        // SafeSave as an exception.
        if (!out.flush())
            throw std::runtime_error("write");
    }
};

TEST_F(SafeSaveTest, WritesANewFileThroughATemporaryBesideItWithTheSameSuffix)
{
    // Holds the temporary path the writer was handed, for the checks after the save.
    QString seen;
    SafeSave::writeFile(
        target("new.gpl"),
        [&](const QString& temp) {
            seen = temp;
            writeText(temp, "GIMP Palette\n");
        },
        "Error on palette export");
    EXPECT_EQ(hmtest::readFile(path("new.gpl")), "GIMP Palette\n");
    // The temporary must end in the target's suffix and sit in the target's folder, yet not be the
    // target itself.
    EXPECT_TRUE(seen.endsWith(".gpl")) << seen.toStdString();
    EXPECT_EQ(QFileInfo(seen).absolutePath(), QString::fromStdString(dir()));
    EXPECT_NE(seen, target("new.gpl"));
    // No temporary file remains beside the target.
    EXPECT_EQ(entries(), QStringList {"new.gpl"});
}

TEST_F(SafeSaveTest, AWriterFailingHalfwayLeavesThePreviousFileByteIdenticalAndNoTemporary)
{
    const std::string previous("GIMP Palette\nName: kept\n  0   0   0\tblack\n");
    ASSERT_TRUE(hmtest::writeFile(path("p.gpl"), previous));
    // Writes a cut-off header and then throws the kind of error a real writer reports, which names
    // the temporary path.
    const auto halfway = [](const QString& temp) {
        writeText(temp, "GIMP Pal");
        throw DescribedException("Error on palette export",
            "The destination file\n'" + QFile::encodeName(temp).toStdString()
                + "'\ncould not be written.");
    };
    try {
        SafeSave::writeFile(target("p.gpl"), halfway, "Error on palette export");
        FAIL() << "no exception";
    } catch (const DescribedException& e) {
        // The message names the chosen file, not the temporary one.
        EXPECT_EQ(
            e.getMessage(), "The destination file\n'" + path("p.gpl") + "'\ncould not be written.");
    }
    // The previous bytes are untouched and the partial temporary is gone.
    EXPECT_EQ(hmtest::readFile(path("p.gpl")), previous);
    EXPECT_EQ(entries(), QStringList {"p.gpl"});

    // Any other exception of the writer passes through after the clean-up.
    EXPECT_THROW(SafeSave::writeFile(
                     target("p.gpl"),
                     [](const QString& temp) {
                         writeText(temp, "x");
                         throw std::runtime_error("This is not a string option!");
                     },
                     "c"),
        std::runtime_error);
    EXPECT_EQ(hmtest::readFile(path("p.gpl")), previous);
    EXPECT_EQ(entries(), QStringList {"p.gpl"});
}

// The process's file-creation mask for as long as it lives.
class Umask {
public:
    // umask returns the old mask, which is kept so the destructor can put it back.
    explicit Umask(mode_t mask) : previous_(::umask(mask)) { }
    ~Umask() { ::umask(previous_); }
    // Copying is deleted so that only one object restores the mask.
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t previous_;
};

TEST_F(SafeSaveTest, ASymbolicLinkIsWrittenThroughAndTheReplacedFileKeepsItsPermissions)
{
    ASSERT_TRUE(hmtest::writeFile(path("real.txt"), "old"));
    // Permissions that the mask would narrow on a new file.
    ASSERT_EQ(::chmod(path("real.txt").c_str(), 0606), 0);
    ASSERT_EQ(::symlink("real.txt", path("link.txt").c_str()), 0);

    {
        // With 077 a new file would get 0666 minus 077, which is 0600. A 0606 result can therefore
        // only come from keeping the old file's mode.
        Umask mask(077);
        SafeSave::writeFile(
            target("link.txt"), [](const QString& temp) { writeText(temp, "new"); }, "c");
    }

    struct stat info;
    // lstat looks at the link itself, which must still be a link after the save rather than a
    // regular file put in its place.
    ASSERT_EQ(::lstat(path("link.txt").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(hmtest::readFile(path("real.txt")), "new");
    // stat follows the link to the real file, whose mode is checked.
    ASSERT_EQ(::stat(path("real.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0606u);
    EXPECT_EQ(entries(), (QStringList {"link.txt", "real.txt"}));

    // A new file gets what the mask leaves of 0666, as any new file does.
    {
        // 0666 with the 027 bits cleared gives 0640.
        Umask mask(027);
        SafeSave::writeFile(
            target("new.txt"), [](const QString& temp) { writeText(temp, "new"); }, "c");
    }
    ASSERT_EQ(::stat(path("new.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// Written data that cannot be made to reach the disk must not replace the
// previous file. The writer leaves a link to /dev/null in place of its
// temporary file: its writes succeed, but it cannot be synced (EINVAL).
TEST_F(SafeSaveTest, DataThatCannotBeSyncedToTheDiskLeavesThePreviousFile)
{
    const std::string previous = "the previous file, byte for byte";
    ASSERT_TRUE(hmtest::writeFile(path("p.gpl"), previous));
    try {
        SafeSave::writeFile(
            target("p.gpl"),
            [](const QString& temp) {
                const QByteArray name = QFile::encodeName(temp);
                // If the swap itself fails, the runtime_error is not a SafeSave::Error, so it
                // escapes the catch below and fails the test.
                if (::unlink(name.constData()) != 0
                    || ::symlink("/dev/null", name.constData()) != 0)
                    throw std::runtime_error("cannot put the link in place");
                writeText(temp, "GIMP Palette\n");
            },
            "Error on palette export");
        FAIL() << "no exception";
    } catch (const SafeSave::Error& e) {
        // The failure is reported at the commit stage, after the writer has returned.
        EXPECT_EQ(e.stage(), SafeSave::Error::Commit);
        EXPECT_EQ(
            e.getMessage(), "The destination file\n'" + path("p.gpl") + "'\ncould not be built.");
    }
    EXPECT_EQ(hmtest::readFile(path("p.gpl")), previous);
    EXPECT_EQ(entries(), QStringList {"p.gpl"});
}

TEST_F(SafeSaveTest, TheImageWriterChecksEveryStepUpToTheDisk)
{
    // A small 5 by 3 image in a 32-bit format that PNG, BMP and JPEG can all store.
    QImage image(5, 3, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    // i.BMP has an upper-case suffix and must still be written.
    for (const char* name : {"i.png", "i.BMP", "i.jpg"}) {
        ASSERT_TRUE(SafeSave::writeImage(image, target(name))) << name;
        // Reading the file back shows that a real image was written, not just that the call
        // returned true.
        EXPECT_EQ(QImage(target(name)).size(), image.size()) << name;
    }
    // A suffix that names no format.
    EXPECT_FALSE(SafeSave::writeImage(image, target("i.nosuchformat")));
    // Written, but it cannot be synced to the disk.
    ASSERT_EQ(::symlink("/dev/null", path("null.png").c_str()), 0);
    // writeImage reports this failure by returning false rather than by throwing.
    EXPECT_FALSE(SafeSave::writeImage(image, target("null.png")));
}

TEST_F(SafeSaveTest, ATargetThatIsNotARegularFileIsRefusedBeforeTheWriterRuns)
{
    // A folder with a palette name stands where the file would go.
    ASSERT_TRUE(QDir().mkpath(target("folder.gpl")));
    bool called = false;
    try {
        SafeSave::writeFile(
            target("folder.gpl"), [&](const QString&) { called = true; },
            "Error on palette export");
        FAIL() << "no exception";
    } catch (const SafeSave::Error& e) {
        EXPECT_EQ(e.stage(), SafeSave::Error::BeforeWrite);
        EXPECT_EQ(e.getCaption(), "Error on palette export");
        EXPECT_EQ(e.getMessage(),
            "The destination file\n'" + path("folder.gpl") + "'\ncould not be built.");
    }
    // The writer never ran and the folder is left as it was.
    EXPECT_FALSE(called);
    EXPECT_TRUE(QFileInfo(target("folder.gpl")).isDir());

    // A folder that does not exist gives no temporary file either.
    EXPECT_THROW(SafeSave::writeFile(
                     target("missing/p.gpl"), [&](const QString&) { called = true; }, "c"),
        SafeSave::Error);
    // The refusal comes before the writer is called here too.
    EXPECT_FALSE(called);
}

} // namespace
