#include "ResultsFolder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace results {

namespace {

// Off unless QT_LOGGING_RULES turns it on: where results go, and why a save failed.
Q_LOGGING_CATEGORY(lcResults, "oks7.results", QtCriticalMsg)

constexpr mode_t kDefaultMode = 0644;
// Names taken by others in a row before the save gives up: with 64 random bits in each name only
// a hostile folder takes more than one.
constexpr int kNameAttempts = 64;

// Never destroyed: a save held by a hung share may outlive the program's static objects.
FileCalls& SystemCalls()
{
    static auto* calls = new FileCalls;
    return *calls;
}

std::atomic<FileCalls*> g_calls { nullptr };

FileCalls& Calls()
{
    FileCalls* calls = g_calls.load();
    return calls ? *calls : SystemCalls();
}

QSettings* SystemSettings()
{
    const QString file = SystemConfigurationFile();
    return file.isEmpty() ? nullptr : new QSettings(file, QSettings::IniFormat);
}

struct ReasonRow
{
    int error;
    const char* why;
};
// What a student can make sense of, or pass on to the administrator.
const std::array<ReasonRow, 15> kReasons { {
    { ENOENT, "папка не найдена" },
    { ENOTDIR, "это не папка" },
    { EACCES, "нет прав на запись в папку" },
    { EPERM, "нет прав на запись в папку" },
    { EROFS, "папка открыта только для чтения" },
    { ENOSPC, "на диске нет места" },
    { EDQUOT, "исчерпана квота на диске" },
    { EFBIG, "файл слишком велик для папки" },
    { EIO, "ошибка ввода-вывода при записи" },
    { ESTALE, "сетевая папка недоступна" },
    { ETIMEDOUT, "сетевая папка не отвечает" },
    { EHOSTDOWN, "сетевая папка недоступна" },
    { EHOSTUNREACH, "сетевая папка недоступна" },
    { ENOTCONN, "сетевая папка недоступна" },
    { EEXIST, "не удалось выбрать свободное имя файла" },
} };

// Sets the mode, writes every byte, flushes to the disk and checks the size; errno is left as the
// failure set it.
bool WriteWhole(int fd, const QByteArray& bytes, mode_t mode)
{
    // The mode of the folder's files is the administrator's, not the student's umask.
    if (::fchmod(fd, mode) != 0)
        return false;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = Calls().Write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        done += n;
    }
    if (Calls().Fsync(fd) != 0)
        return false;
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        return false;
    if (st.st_size != bytes.size()) {
        errno = EIO;
        return false;
    }
    return true;
}

// The errors of a folder that cannot hold unnamed files, or cannot name one (no /proc): the file
// is then written under its name.
bool NoUnnamedFiles(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOENT
        || error == EPERM || error == EXDEV;
}

class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Fd() const { return m_fd; }
    int Release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// An open file of the folder, removed again unless the save is finished.
class NewFile
{
public:
    NewFile(int dir, QByteArray name, int fd)
        : m_dir(dir)
        , m_name(std::move(name))
        , m_fd(fd)
    {
    }
    ~NewFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_kept)
            ::unlinkat(m_dir, m_name.constData(), 0);
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // Writes, flushes to the disk and closes; errno is left as the failure set it.
    bool Finish(const QByteArray& bytes, mode_t mode)
    {
        if (!WriteWhole(m_fd, bytes, mode))
            return false;
        const int fd = m_fd;
        m_fd = -1;
        if (Calls().Close(fd) != 0)
            return false;
        m_kept = true;
        return true;
    }

private:
    int m_dir;
    QByteArray m_name;
    int m_fd;
    bool m_kept = false;
};

// The new name's entry on the disk too, where the folder lets us open it; a drop-box does not,
// and the file itself is already flushed then.
void FlushFolder(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

int FileCalls::OpenAt(int dir, const char* name, int flags, mode_t mode)
{
    return ::openat(dir, name, flags, mode);
}

ssize_t FileCalls::Write(int fd, const void* data, size_t size)
{
    return ::write(fd, data, size);
}

int FileCalls::Fsync(int fd)
{
    return ::fsync(fd);
}

int FileCalls::Close(int fd)
{
    return ::close(fd);
}

int FileCalls::Link(int fd, int dir, const char* name)
{
    // Through /proc for any account; AT_EMPTY_PATH needs a privilege students lack.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    if (::linkat(AT_FDCWD, self.constData(), dir, name, AT_SYMLINK_FOLLOW) == 0)
        return 0;
    if (errno != ENOENT)
        return -1;
    return ::linkat(fd, "", dir, name, AT_EMPTY_PATH);
}

void UseFileCalls(FileCalls* calls)
{
    g_calls.store(calls);
}

QString SystemConfigurationFile()
{
    QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    // The first is the user's own: a student must not be able to choose where results go.
    dirs.removeAll(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    for (const QString& dir : dirs) {
        const QString file = dir + QStringLiteral("/oks7/oks7.conf");
        if (QFileInfo(file).isFile())
            return file;
    }
    return {};
}

QString ConfiguredFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("OKS7_RESULTS_DIR");
    if (qEnvironmentVariableIsSet("OKS7_RESULTS_DIR")) {
        qCInfo(lcResults) << "results folder from OKS7_RESULTS_DIR:" << fromEnvironment.trimmed();
        return fromEnvironment.trimmed();
    }
    const std::unique_ptr<QSettings> settings(SystemSettings());
    const QString folder = settings
        ? settings->value(QStringLiteral("Results/ResultsFolder")).toString().trimmed()
        : QString();
    qCInfo(lcResults) << "results folder from"
                      << (settings ? settings->fileName() : "no system configuration") << ":"
                      << (folder.isEmpty() ? QStringLiteral("none, nothing is saved") : folder);
    return folder;
}

mode_t FileModeFrom(const QString& text)
{
    bool ok = false;
    const uint mode = text.trimmed().toUInt(&ok, 8);
    if (!ok || (mode & ~0666u) != 0 || (mode & 0600u) != 0600u)
        return kDefaultMode;
    return mode_t(mode);
}

mode_t ConfiguredFileMode()
{
    const std::unique_ptr<QSettings> settings(SystemSettings());
    return settings ? FileModeFrom(settings->value(QStringLiteral("Results/FileMode")).toString())
                    : kDefaultMode;
}

QString SanitisedHost(const QString& host)
{
    QString name = host.left(64);
    for (QChar& c : name) {
        const bool kept = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')
            || (c >= u'0' && c <= u'9') || c == u'-';
        if (!kept)
            c = u'_';
    }
    return name.isEmpty() ? QStringLiteral("unknown") : name;
}

QString ResultFileName(
    const QDateTime& utc, const QString& host, qint64 pid, int counter, quint64 random)
{
    return QStringLiteral("oks7-%1-%2-%3-%4-%5.json")
        .arg(utc.toUTC().toString(QStringLiteral("yyyyMMddTHHmmss.zzzZ")), SanitisedHost(host))
        .arg(pid)
        .arg(counter)
        .arg(random, 16, 16, QLatin1Char('0'));
}

QString SaveFailureReason(int error)
{
    for (const ReasonRow& row : kReasons) {
        if (row.error == error)
            return QString::fromUtf8(row.why);
    }
    return QStringLiteral("ошибка записи (код %1)").arg(error);
}

ResultWriter::ResultWriter()
    : ResultWriter(QSysInfo::machineHostName(), QCoreApplication::applicationPid())
{
}

ResultWriter::ResultWriter(const QString& host, qint64 pid, std::function<quint64()> random)
    : m_host(host)
    , m_pid(pid)
    , m_random(random ? std::move(random) : [] { return QRandomGenerator::system()->generate64(); })
{
}

SaveOutcome ResultWriter::Save(const Record& record, const QString& folder, const QDateTime& utc)
{
    SaveOutcome out;
    out.path = QFileInfo(folder).absoluteFilePath();
    const QByteArray folderPath = QFile::encodeName(out.path);
    const auto failed = [&out](int error) {
        out.why = SaveFailureReason(error);
        qCWarning(lcResults, "result not saved in %s: %s (errno %d)", qPrintable(out.path),
            std::strerror(error), error);
        return out;
    };
    // O_PATH: a drop-box folder lets a student in and write, not list or read.
    const Descriptor dir(::open(folderPath.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (dir.Fd() < 0)
        return failed(errno);
    const QByteArray json = ToJson(record);
    const mode_t mode = ConfiguredFileMode();
    const auto named = [&](const QString& name) {
        FlushFolder(folderPath);
        out.saved = true;
        out.path = out.path + u'/' + name;
        qCInfo(lcResults) << "result saved as" << out.path;
        return out;
    };
    // Unnamed until whole: a reader, a crash or kill -9 meets the whole record or nothing.
    Descriptor unnamed(Calls().OpenAt(dir.Fd(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    if (unnamed.Fd() < 0 && !NoUnnamedFiles(errno))
        return failed(errno);
    if (unnamed.Fd() >= 0) {
        if (!WriteWhole(unnamed.Fd(), json, mode))
            return failed(errno);
        int attempt = 0;
        for (; attempt < kNameAttempts; ++attempt) {
            const QString name = ResultFileName(utc, m_host, m_pid, ++m_counter, m_random());
            const QByteArray encoded = QFile::encodeName(name);
            if (Calls().Link(unnamed.Fd(), dir.Fd(), encoded.constData()) == 0) {
                // A share may tell a lost write only at close: then the name goes again.
                if (Calls().Close(unnamed.Release()) != 0) {
                    const int error = errno;
                    ::unlinkat(dir.Fd(), encoded.constData(), 0);
                    return failed(error);
                }
                return named(name);
            }
            if (errno == EEXIST || errno == EINTR)
                continue;
            if (!NoUnnamedFiles(errno))
                return failed(errno);
            break; // cannot be named here: written again under its name
        }
        if (attempt == kNameAttempts)
            return failed(EEXIST);
        qCInfo(lcResults) << "no unnamed file can be named in" << out.path << "; written by name";
    } else {
        qCInfo(lcResults) << "no unnamed files in" << out.path << "; written by name";
    }
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QString name = ResultFileName(utc, m_host, m_pid, ++m_counter, m_random());
        const QByteArray encoded = QFile::encodeName(name);
        // O_EXCL with O_NOFOLLOW: any entry at the name, a dangling link or a FIFO as much as
        // someone's result, is left alone, and nothing is ever created through a link.
        const int fd = Calls().OpenAt(dir.Fd(), encoded.constData(),
            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST || errno == EINTR)
                continue;
            return failed(errno);
        }
        NewFile file(dir.Fd(), encoded, fd);
        if (!file.Finish(json, mode))
            return failed(errno);
        return named(name);
    }
    return failed(EEXIST);
}

} // namespace results
