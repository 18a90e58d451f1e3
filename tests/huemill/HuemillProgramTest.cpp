// The huemill program as a user starts it the first time: offscreen, in a
// HOME without a documents folder, until the settings database holds its
// table.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>

#include "support/TempDir.h"

namespace {

// The environment of a first start: offscreen, with HOME, the XDG folders and
// a private runtime folder inside `home`.
QProcessEnvironment firstStartEnvironment(const QDir& home)
{
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    EXPECT_TRUE(QDir().mkpath(runtime));
    QFile::setPermissions(
        runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// The program started as under "ulimit -f": files may not grow past `bytes`,
// and the file-size signal has its default action (ending the program) when
// the program starts.
class FileSizeLimitedProcess : public QProcess {
public:
    explicit FileSizeLimitedProcess(rlim_t bytes) : bytes_(bytes) { }

protected:
    void setupChildProcess() override
    {
        ::signal(SIGXFSZ, SIG_DFL);
        rlimit limit {};
        if (::getrlimit(RLIMIT_FSIZE, &limit) == 0) {
            limit.rlim_cur = bytes_;
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
    }

private:
    rlim_t bytes_;
};

bool hasSettingsTable(const QString& file)
{
    if (!QFile::exists(file))
        return false;
    bool found = false;
    {
        QSqlDatabase db
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("program_test"));
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND "
                                           "name='settings'"),
                db);
            found = query.next();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("program_test"));
    return found;
}

} // namespace

TEST(HuemillProgramTest, FirstStartCreatesTheDocumentsFolderAndTheDatabase)
{
    const hmtest::TempDir tmp;
    const QDir home(QFile::decodeName(tmp.path().c_str()));
    const QProcessEnvironment env = firstStartEnvironment(home);
    QProcess program;
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(home.path());
    program.start(QStringLiteral(HM_BIN_DIR "/huemill"), QStringList());
    ASSERT_TRUE(program.waitForStarted(10000));

    const QString db = home.filePath(QStringLiteral("Documents/huemill.db"));
    QElapsedTimer timer;
    timer.start();
    bool ready = false;
    while (!ready && timer.elapsed() < 20000 && program.state() == QProcess::Running) {
        QThread::msleep(20);
        ready = hasSettingsTable(db);
    }
    // Still running: no box stopped it, and it did not fail.
    EXPECT_EQ(program.state(), QProcess::Running);
    program.kill();
    program.waitForFinished(10000);
    EXPECT_TRUE(ready) << "no settings table in " << db.toStdString();

    // Nothing on standard error but the offscreen platform's own note.
    QStringList lines = QString::fromLocal8Bit(program.readAllStandardError())
                            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.removeAll(QStringLiteral("This plugin does not support propagateSizeHints()"));
    EXPECT_TRUE(lines.isEmpty()) << lines.join(QLatin1Char('\n')).toStdString();
}

TEST(HuemillProgramTest, WithoutADisplayItSaysSoInOneLine)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(HM_BIN_DIR "/huemill"), QStringList());
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_EQ(QString::fromLocal8Bit(program.readAllStandardError()),
        QStringLiteral(
            "huemill: no display to show the window on (set DISPLAY or WAYLAND_DISPLAY).\n"));
}

// Under a file-size limit that its first write passes (the settings database
// gets its first page), the program goes on: the write fails instead of the
// file-size signal ending the program, and it has that signal ignored.
TEST(HuemillProgramTest, AWritePastAFileSizeLimitDoesNotEndIt)
{
    const hmtest::TempDir tmp;
    const QDir home(QFile::decodeName(tmp.path().c_str()));
    FileSizeLimitedProcess program(1024);
    program.setProcessEnvironment(firstStartEnvironment(home));
    program.setWorkingDirectory(home.path());
    program.start(QStringLiteral(HM_BIN_DIR "/huemill"), QStringList());
    ASSERT_TRUE(program.waitForStarted(10000));

    // The database file is made just before its first page is written.
    const QString db = home.filePath(QStringLiteral("Documents/huemill.db"));
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(db) && timer.elapsed() < 20000 && program.state() == QProcess::Running)
        QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(db));
    // Ended by the signal, it would be gone within moments of the write.
    EXPECT_FALSE(program.waitForFinished(2000))
        << "exit status " << program.exitStatus() << ", code " << program.exitCode();

    QFile status(QStringLiteral("/proc/%1/status").arg(program.processId()));
    QString ignored;
    if (program.state() == QProcess::Running && status.open(QIODevice::ReadOnly)) {
        for (const QString& line : QString::fromLatin1(status.readAll()).split(QLatin1Char('\n')))
            if (line.startsWith(QStringLiteral("SigIgn:")))
                ignored = line.mid(7).trimmed();
    }
    bool ok = false;
    const qulonglong mask = ignored.toULongLong(&ok, 16);
    EXPECT_TRUE(ok && (mask >> (SIGXFSZ - 1) & 1u) != 0) << "SigIgn: " << ignored.toStdString();
    program.kill();
    program.waitForFinished(10000);
}
