#include "FolderReader.h"

#include "RecordCheck.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace results {

namespace {

// Files read together by a few threads; only this many are held at a time.
constexpr std::size_t kChunk = 2048;
constexpr std::size_t kPerTake = 64;
constexpr qint64 kStillWritingSeconds = 60;

struct Name
{
    QByteArray bytes;
    unsigned char type = DT_UNKNOWN;
};

struct Read
{
    ReadResult result;
    uid_t owner = 0;
    bool ignored = false; // a folder: not looked at
};

bool LooksLikeAResult(const QByteArray& name)
{
    return name.startsWith("oks7-") && name.endsWith(".json");
}

QString Kind(mode_t mode)
{
    if (S_ISLNK(mode))
        return QStringLiteral("ссылка, а не файл");
    if (S_ISFIFO(mode))
        return QStringLiteral("канал (FIFO), а не файл");
    if (S_ISDIR(mode))
        return QStringLiteral("папка, а не файл");
    return QStringLiteral("не обычный файл");
}

mode_t ModeOfType(unsigned char type)
{
    switch (type) {
    case DT_LNK:
        return S_IFLNK;
    case DT_FIFO:
        return S_IFIFO;
    case DT_DIR:
        return S_IFDIR;
    case DT_REG:
        return S_IFREG;
    default:
        return S_IFSOCK; // only "not a regular file" matters
    }
}

Read Skip(const QString& why)
{
    return { { std::nullopt, Rejection::NotAResult, why }, 0, false };
}

// Changed within the last minute, or up to a minute ahead, for a share whose clock runs fast.
bool Young(const struct stat& st)
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const auto age = qint64(now.tv_sec) - qint64(st.st_mtim.tv_sec);
    return age > -kStillWritingSeconds && age < kStillWritingSeconds;
}

Read ReadOne(int dir, const Name& name)
{
    if (name.type == DT_DIR)
        return { {}, 0, true };
    if (!LooksLikeAResult(name.bytes))
        return Skip(QStringLiteral("не файл результата"));
    if (name.type != DT_UNKNOWN && name.type != DT_REG)
        return Skip(Kind(ModeOfType(name.type)));
    // Never through a link, never waiting for a FIFO's writer, never a device's side effects.
    const int fd = ::openat(
        dir, name.bytes.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP)
            return Skip(Kind(S_IFLNK));
        return Skip(
            QStringLiteral("не открывается: ") + QString::fromLocal8Bit(std::strerror(errno)));
    }
    struct stat st
    {
    };
    QByteArray bytes;
    QString why;
    if (::fstat(fd, &st) != 0) {
        why = QStringLiteral("не читается: ") + QString::fromLocal8Bit(std::strerror(errno));
    } else if (!S_ISREG(st.st_mode)) {
        why = Kind(st.st_mode);
    } else if (st.st_size > kLargestFile) {
        why = QStringLiteral("больше %1 КиБ").arg(kLargestFile / 1024);
    } else {
        // One byte more than allowed tells a file that grew since fstat.
        bytes.resize(qsizetype(std::min<qint64>(st.st_size, kLargestFile) + 1));
        qsizetype got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                why = QStringLiteral("не читается: ")
                    + QString::fromLocal8Bit(std::strerror(errno));
                break;
            }
            if (n == 0)
                break;
            got += n;
        }
        bytes.truncate(got);
        if (why.isEmpty() && got > kLargestFile)
            why = QStringLiteral("больше %1 КиБ").arg(kLargestFile / 1024);
    }
    ::close(fd);
    if (!why.isEmpty())
        return Skip(why);
    Read read { FromJson(bytes), st.st_uid, false };
    // Where a save cannot appear whole (a share without unnamed files), a file is written under
    // its name: one that does not parse yet and was touched within the minute is still growing.
    if (!read.result.parsed && Young(st))
        return Skip(QStringLiteral("ещё записывается (изменён меньше минуты назад)"));
    if (read.result.record) {
        const QString inconsistent = Inconsistency(*read.result.record);
        if (!inconsistent.isEmpty())
            return Skip(QStringLiteral("данные не сходятся: ") + inconsistent);
    }
    return read;
}

// The account that owns a file, by name; its number when it has none.
class Owners
{
public:
    QString Of(uid_t uid)
    {
        const auto found = m_names.constFind(uid);
        if (found != m_names.cend())
            return *found;
        QString name = QString::number(uid);
        std::vector<char> buffer(16384);
        passwd entry {};
        passwd* result = nullptr;
        if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &result) == 0 && result)
            name = QString::fromLocal8Bit(result->pw_name);
        m_names.insert(uid, name);
        return name;
    }

private:
    QHash<uid_t, QString> m_names;
};

std::vector<Name> Names(int dir)
{
    std::vector<Name> names;
    const int listed = ::dup(dir);
    DIR* d = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!d) {
        if (listed >= 0)
            ::close(listed);
        return names;
    }
    while (const dirent* e = ::readdir(d)) {
        if (e->d_name[0] == '.')
            continue; // hidden names, "." and ".." are not looked at
        names.push_back({ QByteArray(e->d_name), e->d_type });
    }
    ::closedir(d);
    std::sort(
        names.begin(), names.end(), [](const Name& a, const Name& b) { return a.bytes < b.bytes; });
    return names;
}

void ReadChunk(int dir, const std::vector<Name>& names, std::size_t first, std::size_t count,
    std::vector<Read>& out)
{
    out.assign(count, {});
    std::atomic<std::size_t> next { 0 };
    const auto work = [&] {
        for (std::size_t from; (from = next.fetch_add(kPerTake)) < count;) {
            for (std::size_t i = from; i < std::min(from + kPerTake, count); ++i)
                out[i] = ReadOne(dir, names[first + i]);
        }
    };
    const std::size_t workers = std::clamp<std::size_t>(
        std::min<std::size_t>(std::thread::hardware_concurrency(), count / kPerTake), 1, 16);
    std::vector<std::jthread> helpers;
    for (std::size_t k = 1; k < workers; ++k)
        helpers.emplace_back(work);
    work();
}

} // namespace

bool ReadResults(const QString& folder, const std::function<void(FolderEntry&)>& each)
{
    const int dir
        = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return false;
    const std::vector<Name> names = Names(dir);
    // The next chunk is read while this thread hands the last one over: at most two wait.
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::vector<Read>> ready;
    std::jthread reader([&] {
        for (std::size_t first = 0; first < names.size(); first += kChunk) {
            std::vector<Read> chunk;
            ReadChunk(dir, names, first, std::min(kChunk, names.size() - first), chunk);
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return ready.size() < 2; });
            ready.push_back(std::move(chunk));
            changed.notify_all();
        }
    });
    Owners owners;
    for (std::size_t first = 0; first < names.size(); first += kChunk) {
        std::vector<Read> chunk;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return !ready.empty(); });
            chunk = std::move(ready.front());
            ready.pop_front();
            changed.notify_all();
        }
        for (std::size_t i = 0; i < chunk.size(); ++i) {
            Read& r = chunk[i];
            if (r.ignored)
                continue;
            FolderEntry entry;
            entry.file = QFile::decodeName(names[first + i].bytes);
            entry.record = std::move(r.result.record);
            entry.why = std::move(r.result.why);
            if (entry.record)
                entry.record->owner = owners.Of(r.owner);
            each(entry);
        }
    }
    reader.join();
    ::close(dir);
    return true;
}

QString Escaped(const QString& text)
{
    const auto shown = [](char16_t c) {
        return !(c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0) || c == u'\\'
            || (c >= 0x200e && c <= 0x200f) || (c >= 0x2028 && c <= 0x202e)
            || (c >= 0x2066 && c <= 0x2069));
    };
    if (std::all_of(text.cbegin(), text.cend(), [&](QChar c) { return shown(c.unicode()); }))
        return text;
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (shown(c)) {
            out += qc;
            continue;
        }
        switch (c) {
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        case 0x1b:
            out += QStringLiteral("\\e");
            break;
        default:
            out += c < 0x100 ? QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'))
                             : QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
        }
    }
    return out;
}

FolderContents ReadFolder(const QString& folder)
{
    FolderContents out;
    out.readable = ReadResults(folder, [&out](FolderEntry& e) {
        if (e.record)
            out.records.append(std::move(*e.record));
        else
            out.skipped.append({ e.file, e.why });
    });
    return out;
}

} // namespace results
