#include "FolderReader.h"
#include "ResultsFolder.h"
#include "SampleRecords.h"
#include "ScratchMounts.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimeZone>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace results;

namespace {

Record Sample(const QString& surname = QStringLiteral("ПЕТРОВ"),
    const QString& group = QStringLiteral("ИС-21"))
{
    return SampleRecord(
        surname, group, 1, { 0, 5, 9 }, { true, true, false }, QDateTime::currentDateTime());
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The folder of the system configuration and the user's own, both private to the test.
struct ConfigFolders
{
    QTemporaryDir system;
    QTemporaryDir user;
    ConfigFolders()
    {
        qputenv("XDG_CONFIG_DIRS", system.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", user.path().toUtf8());
        qunsetenv("OKS7_RESULTS_DIR");
    }
    ~ConfigFolders()
    {
        qunsetenv("XDG_CONFIG_DIRS");
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("OKS7_RESULTS_DIR");
    }
    static void Write(const QString& root, const QByteArray& text)
    {
        QVERIFY(QDir(root).mkpath(QStringLiteral("oks7")));
        WriteFile(root + QStringLiteral("/oks7/oks7.conf"), text);
    }
};

// The system's calls on the real write path, one of them failing as a sick disk or share would.
class SickCalls : public FileCalls
{
public:
    QString failing; // "write", "fsync", "close", "short", "nothing", "open", "link"
    int error = EIO;

    int OpenAt(int dir, const char* name, int flags, mode_t mode) override
    {
        if (failing == u"open")
            return Fail();
        return FileCalls::OpenAt(dir, name, flags, mode);
    }
    ssize_t Write(int fd, const void* data, size_t size) override
    {
        if (failing == u"write")
            return Fail();
        if (failing == u"nothing")
            return 0;
        // A share that takes a few bytes at a time.
        return FileCalls::Write(fd, data, failing == u"short" ? std::min<size_t>(size, 7) : size);
    }
    int Fsync(int fd) override
    {
        if (failing == u"fsync")
            return Fail();
        return FileCalls::Fsync(fd);
    }
    int Close(int fd) override
    {
        const int rc = FileCalls::Close(fd);
        // As NFS does: the data is lost and only close() says so, the descriptor gone all the same.
        if (failing == u"close")
            return Fail();
        return rc;
    }

    int Link(int fd, int dir, const char* name) override
    {
        if (failing == u"link")
            return Fail();
        return FileCalls::Link(fd, dir, name);
    }

private:
    int Fail()
    {
        errno = error;
        return -1;
    }
};

// Writes each record in two halves and looks at the folder, as a teacher's reader would, before
// each half: what a reader (or a program killed there) meets while a save is in progress.
class WatchedCalls : public FileCalls
{
public:
    QString folder;
    bool noUnnamedFiles = false; // a share: O_TMPFILE refused
    bool noNaming = false; // no /proc, no privilege: an unnamed file cannot be linked
    QStringList seen; // per look: each entry's reason, or "whole"

    int OpenAt(int dir, const char* name, int flags, mode_t mode) override
    {
        if (noUnnamedFiles && (flags & O_TMPFILE) == O_TMPFILE) {
            errno = EOPNOTSUPP;
            return -1;
        }
        return FileCalls::OpenAt(dir, name, flags, mode);
    }
    ssize_t Write(int fd, const void* data, size_t size) override
    {
        QStringList look;
        ReadResults(folder,
            [&look](FolderEntry& e) { look << (e.record ? QStringLiteral("whole") : e.why); });
        seen << look.join(u'|');
        return FileCalls::Write(fd, data, size > 1 ? size / 2 : size);
    }
    int Link(int fd, int dir, const char* name) override
    {
        if (noNaming) {
            errno = ENOENT;
            return -1;
        }
        return FileCalls::Link(fd, dir, name);
    }
};

struct ScopedCalls
{
    explicit ScopedCalls(FileCalls* calls) { UseFileCalls(calls); }
    ~ScopedCalls() { UseFileCalls(nullptr); }
};

QString Kind(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return QStringLiteral("link to ") + info.symLinkTarget();
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode))
        return QStringLiteral("fifo");
    return info.isFile() ? QStringLiteral("file ") + ReadFile(path) : QStringLiteral("none");
}

} // namespace

class ResultsFolderTest : public QObject
{
    Q_OBJECT
private slots:
    void configuredFolder_data();
    void configuredFolder();
    void sanitisedHost_data();
    void sanitisedHost();
    void fileModeFrom_data();
    void fileModeFrom();
    void fileName();
    void savesOneWholeFile();
    void namesAreNotData();
    void faults_data();
    void faults();
    void clonedMachinesAtOneMoment();
    void appearsWholeOrNotAtAll_data();
    void appearsWholeOrNotAtAll();
};

void ResultsFolderTest::configuredFolder_data()
{
    QTest::addColumn<QByteArray>("environment"); // "-": not set
    QTest::addColumn<QByteArray>("systemConfig"); // empty: no file
    QTest::addColumn<QByteArray>("userConfig");
    QTest::addColumn<QString>("folder");
    const QByteArray shared = "# example\n[Results]\nResultsFolder=/mnt/класс/results\n";
    QTest::newRow("nothing set") << QByteArray("-") << QByteArray() << QByteArray() << "";
    QTest::newRow("the environment")
        << QByteArray("/srv/r") << QByteArray() << QByteArray() << "/srv/r";
    QTest::newRow("the system configuration")
        << QByteArray("-") << shared << QByteArray() << "/mnt/класс/results";
    QTest::newRow("the environment wins")
        << QByteArray("/srv/r") << shared << QByteArray() << "/srv/r";
    QTest::newRow("set empty: nothing, whatever the configuration")
        << QByteArray("") << shared << QByteArray() << "";
    QTest::newRow("commented example: nothing")
        << QByteArray("-") << QByteArray("[Results]\n# ResultsFolder=/mnt/results\n")
        << QByteArray() << "";
    QTest::newRow("key in another group: nothing")
        << QByteArray("-") << QByteArray("[General]\nResultsFolder=/mnt/results\n") << QByteArray()
        << "";
    QFile example(QStringLiteral(OKS7_EXAMPLE_CONF));
    QVERIFY(example.open(QIODevice::ReadOnly));
    const QByteArray installed = example.readAll();
    QTest::newRow("the installed example: nothing")
        << QByteArray("-") << installed << QByteArray() << "";
    QTest::newRow("the installed example, its line uncommented")
        << QByteArray("-") << QByteArray(installed).replace("\n#ResultsFolder=", "\nResultsFolder=")
        << QByteArray() << "/mnt/oks7-results";
    QTest::newRow("the user's own configuration is not read")
        << QByteArray("-") << QByteArray() << shared << "";
}

void ResultsFolderTest::configuredFolder()
{
    QFETCH(QByteArray, environment);
    QFETCH(QByteArray, systemConfig);
    QFETCH(QByteArray, userConfig);
    QFETCH(QString, folder);
    ConfigFolders config;
    if (!systemConfig.isEmpty())
        ConfigFolders::Write(config.system.path(), systemConfig);
    if (!userConfig.isEmpty())
        ConfigFolders::Write(config.user.path(), userConfig);
    if (environment != "-")
        qputenv("OKS7_RESULTS_DIR", environment);
    QCOMPARE(ConfiguredFolder(), folder);
}

void ResultsFolderTest::sanitisedHost_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "lab-pc-07"
                           << "lab-pc-07";
    QTest::newRow("domain dots") << "pc7.kaf.univ.ru"
                                 << "pc7_kaf_univ_ru";
    QTest::newRow("a path") << "../../etc/passwd"
                            << "______etc_passwd";
    QTest::newRow("Cyrillic and spaces") << "Класс 3"
                                         << "______3";
    QTest::newRow("empty") << ""
                           << "unknown";
    QTest::newRow("too long") << QString(100, u'a') << QString(64, u'a');
}

void ResultsFolderTest::sanitisedHost()
{
    QFETCH(QString, host);
    QFETCH(QString, name);
    QCOMPARE(SanitisedHost(host), name);
}

void ResultsFolderTest::fileModeFrom_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mode");
    QTest::newRow("unset: readable by all") << "" << 0644;
    QTest::newRow("a teacher group") << "0640" << 0640;
    QTest::newRow("without the leading zero") << "640" << 0640;
    QTest::newRow("the owner alone") << "0600" << 0600;
    QTest::newRow("executable: not taken") << "0755" << 0644;
    QTest::newRow("the owner cannot write: not taken") << "0444" << 0644;
    QTest::newRow("set-id bits: not taken") << "4644" << 0644;
    QTest::newRow("not octal") << "0689" << 0644;
    QTest::newRow("words") << "rw-r-----" << 0644;
}

void ResultsFolderTest::fileModeFrom()
{
    QFETCH(QString, text);
    QFETCH(int, mode);
    QCOMPARE(int(FileModeFrom(text)), mode);
}

void ResultsFolderTest::fileName()
{
    // Local time of any offset is written as UTC.
    const QDateTime t(QDate(2026, 12, 21), QTime(12, 47, 0, 5), QTimeZone(3 * 3600));
    QCOMPARE(ResultFileName(t, QStringLiteral("pc/7"), 4711, 12, 0xfedcba9876543210ULL),
        QStringLiteral("oks7-20261221T094700.005Z-pc_7-4711-12-fedcba9876543210.json"));
    QCOMPARE(ResultFileName(t, QStringLiteral("pc"), 1, 1, 0x2a),
        QStringLiteral("oks7-20261221T094700.005Z-pc-1-1-000000000000002a.json"));
}

void ResultsFolderTest::savesOneWholeFile()
{
    QTemporaryDir dir;
    ResultWriter writer;
    const Record r = Sample();
    const SaveOutcome out = writer.Save(r, dir.path());
    QVERIFY2(out.saved, qPrintable(out.why));
    const QStringList entries = Entries(dir.path());
    QCOMPARE(entries.size(), 1); // no temporary file is left beside it
    QCOMPARE(out.path, dir.filePath(entries.first()));
    static const QRegularExpression pattern(
        QStringLiteral(R"(^oks7-\d{8}T\d{6}\.\d{3}Z-[A-Za-z0-9_-]+-%1-1-[0-9a-f]{16}\.json$)")
            .arg(QCoreApplication::applicationPid()));
    QVERIFY2(pattern.match(entries.first()).hasMatch(), qPrintable(entries.first()));
    const ReadResult back = FromJson(ReadFile(out.path));
    QVERIFY2(back.record, qPrintable(back.why));
    QCOMPARE(back.record->surname, r.surname);
    QCOMPARE(back.record->answers, r.answers);
}

void ResultsFolderTest::namesAreNotData()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("inner")));
    const QString inner = dir.filePath(QStringLiteral("inner"));
    ResultWriter writer;
    const SaveOutcome out
        = writer.Save(Sample(QStringLiteral("../../ИВАНОВ"), QStringLiteral("/tmp/x\n")), inner);
    QVERIFY(out.saved);
    QCOMPARE(QFileInfo(out.path).absolutePath(), QFileInfo(inner).absoluteFilePath());
    QVERIFY(!out.path.contains(QStringLiteral("ИВАНОВ")));
    QCOMPARE(Entries(dir.path()), QStringList { "inner" });
    QCOMPARE(Entries(inner).size(), 1);
}

// Each row: how the folder is sick or attacked, what the student is told for a failed save (empty:
// every save succeeds; "some" in `saved`: a full disk takes some), and the folder afterwards: the
// results saved, whole, with the mode asked for, whatever was planted left as it was, nothing
// written anywhere else, no partial or temporary file.
void ResultsFolderTest::faults_data()
{
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<int>("saves");
    QTest::addColumn<QString>("why");
    QTest::addColumn<int>("saved"); // -1: some, not all
    QTest::addColumn<int>("mode");
    const QString full = QStringLiteral("на диске нет места");
    const QString io = QStringLiteral("ошибка ввода-вывода при записи");
    QTest::newRow("a plain folder") << "plain" << 3 << "" << 3 << 0644;
    QTest::newRow("a full disk (a 64 KiB tmpfs)") << "full" << 20 << full << -1 << 0644;
    QTest::newRow("a read-only mount")
        << "read-only" << 2 << "папка открыта только для чтения" << 0 << 0644;
    QTest::newRow("the folder vanished") << "vanished" << 2 << "папка не найдена" << 0 << 0644;
    QTest::newRow("a file, not a folder") << "not a folder" << 1 << "это не папка" << 0 << 0644;
    QTest::newRow("ENOSPC at write") << "seam write ENOSPC" << 2 << full << 0 << 0644;
    QTest::newRow("EIO at write") << "seam write EIO" << 2 << io << 0 << 0644;
    QTest::newRow("EIO at fsync") << "seam fsync EIO" << 2 << io << 0 << 0644;
    QTest::newRow("EIO at close (NFS)") << "seam close EIO" << 2 << io << 0 << 0644;
    QTest::newRow("a quota at open")
        << "seam open EDQUOT" << 1 << "исчерпана квота на диске" << 0 << 0644;
    QTest::newRow("a share that stops answering")
        << "seam open ETIMEDOUT" << 1 << "сетевая папка не отвечает" << 0 << 0644;
    QTest::newRow("an unknown error is still a failure")
        << "seam write ENOLINK" << 1 << QStringLiteral("ошибка записи (код %1)").arg(ENOLINK) << 0
        << 0644;
    QTest::newRow("a write that takes nothing") << "seam nothing" << 1 << full << 0 << 0644;
    QTest::newRow("writes cut short: written on") << "seam short" << 2 << "" << 2 << 0644;
    QTest::newRow("every name taken")
        << "seam open EEXIST" << 1 << "не удалось выбрать свободное имя файла" << 0 << 0644;
    QTest::newRow("every name taken when the whole file is named")
        << "seam link EEXIST" << 1 << "не удалось выбрать свободное имя файла" << 0 << 0644;
    QTest::newRow("EIO when the whole file is named") << "seam link EIO" << 2 << io << 0 << 0644;
    QTest::newRow("a dangling link at the next name") << "dangling link" << 2 << "" << 2 << 0644;
    QTest::newRow("a link to a file elsewhere at the next name")
        << "link elsewhere" << 2 << "" << 2 << 0644;
    QTest::newRow("a FIFO at the next name") << "fifo" << 2 << "" << 2 << 0644;
    QTest::newRow("another result at the next name") << "taken" << 2 << "" << 2 << 0644;
    QTest::newRow("the student's umask 077") << "umask" << 1 << "" << 1 << 0644;
    QTest::newRow("FileMode 0640 for a teacher group") << "file mode" << 1 << "" << 1 << 0640;
}

void ResultsFolderTest::faults()
{
    QFETCH(QString, setUp);
    QFETCH(int, saves);
    QFETCH(QString, why);
    QFETCH(int, saved);
    QFETCH(int, mode);

    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("results"));
    QVERIFY(QDir().mkpath(folder));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    const QDateTime moment = QDateTime::currentDateTimeUtc();
    quint64 draws = 0;
    ResultWriter writer(QStringLiteral("pc"), 77, [&draws] { return ++draws; });
    // The name the first save will try.
    const QString next = QDir(folder).filePath(ResultFileName(moment, "pc", 77, 1, 1));
    ConfigFolders config;
    SickCalls sick;
    std::optional<ScopedCalls> seam;
    mode_t umaskBefore = ::umask(022);
    bool mounted = false;

    // Naming a whole unnamed file needs a file system that has them, as tmpfs has.
    const bool naming = setUp.startsWith(u"seam link");
    if (naming || setUp == u"full" || setUp == u"read-only") {
        if (!HavePrivateMounts()) {
            if (::geteuid() == 0)
                QFAIL("no private mount namespace for the tmpfs");
            QSKIP("no private mount namespace for the tmpfs");
        }
        QVERIFY(MountTmpfs(folder, naming ? 1024 : 64));
        mounted = true;
        if (setUp == u"read-only") {
            WriteFile(QDir(folder).filePath("oks7-earlier.json"), ToJson(Sample()));
            QVERIFY(RemountReadOnly(folder));
        }
    } else if (setUp == u"vanished") {
        QVERIFY(QDir(folder).removeRecursively());
    } else if (setUp == u"not a folder") {
        QVERIFY(QDir(folder).removeRecursively());
        WriteFile(folder, "x");
    }
    if (setUp.startsWith(u"seam ")) {
        const QStringList words = setUp.split(u' ');
        sick.failing = words[1];
        static const QHash<QString, int> errors { { "EIO", EIO }, { "ENOSPC", ENOSPC },
            { "EDQUOT", EDQUOT }, { "ETIMEDOUT", ETIMEDOUT }, { "ENOLINK", ENOLINK },
            { "EEXIST", EEXIST } };
        sick.error = errors.value(words.value(2), EIO);
        seam.emplace(&sick);
    } else if (setUp == u"dangling link") {
        QVERIFY(QFile::link(elsewhere, next));
    } else if (setUp == u"link elsewhere") {
        WriteFile(elsewhere, "not yours");
        QVERIFY(QFile::link(elsewhere, next));
    } else if (setUp == u"fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(next).constData(), 0666), 0);
    } else if (setUp == u"taken") {
        WriteFile(next, "someone else's");
    } else if (setUp == u"umask") {
        ::umask(077);
    } else if (setUp == u"file mode") {
        ConfigFolders::Write(config.system.path(), "[Results]\nFileMode=0640\n");
    }
    const QStringList planted = Entries(folder);
    QMap<QString, QString> plantedKinds;
    for (const QString& name : planted)
        plantedKinds[name] = Kind(QDir(folder).filePath(name));
    const QString elsewhereBefore = Kind(elsewhere);

    QStringList savedNames;
    QList<Record> savedRecords;
    for (int i = 0; i < saves; ++i) {
        const Record r = Sample(QStringLiteral("СТУДЕНТ-%1").arg(i));
        const SaveOutcome out = writer.Save(r, folder, moment);
        if (out.saved) {
            QCOMPARE(QFileInfo(out.path).absolutePath(), QFileInfo(folder).absoluteFilePath());
            savedNames << QFileInfo(out.path).fileName();
            savedRecords << r;
        } else {
            QCOMPARE(out.why, why);
            QCOMPARE(out.path, QFileInfo(folder).absoluteFilePath());
        }
    }
    ::umask(umaskBefore);
    seam.reset();

    if (saved >= 0) {
        QCOMPARE(savedNames.size(), saved);
    } else {
        QVERIFY2(savedNames.size() > 0 && savedNames.size() < saves,
            qPrintable(QString::number(savedNames.size())));
    }
    // The folder holds what was planted, untouched, and the results saved, whole; nothing else.
    QStringList expected = planted + savedNames;
    expected.sort();
    QStringList found = Entries(folder);
    found.sort();
    QCOMPARE(found, expected);
    for (const QString& name : planted)
        QCOMPARE(Kind(QDir(folder).filePath(name)), plantedKinds[name]);
    for (qsizetype i = 0; i < savedNames.size(); ++i) {
        const QString path = QDir(folder).filePath(savedNames[i]);
        QVERIFY2(!QFileInfo(path).isSymLink(), qPrintable(path));
        const ReadResult back = FromJson(ReadFile(path));
        QVERIFY2(back.record, qPrintable(savedNames[i] + ": " + back.why));
        QCOMPARE(back.record->surname, savedRecords[i].surname);
        struct stat st
        {
        };
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), mode);
    }
    // Nothing was written through a link.
    QCOMPARE(Kind(elsewhere), elsewhereBefore);
    if (mounted)
        Unmount(folder);
}

void ResultsFolderTest::appearsWholeOrNotAtAll_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("meanwhile"); // what a reader meets at every look during the save
    QTest::newRow("a tmpfs: unnamed until whole") << "tmpfs"
                                                  << "";
    QTest::newRow("a share without unnamed files: still being written, not damaged")
        << "no unnamed files"
        << "ещё записывается (изменён меньше минуты назад)";
    QTest::newRow("unnamed files that cannot be named: written again by name")
        << "no naming"
        << "ещё записывается (изменён меньше минуты назад)";
}

// A save in progress is never met as half a record: on a file system with unnamed files nothing
// is there until the record is whole; elsewhere the reader tells it from a damaged file.
void ResultsFolderTest::appearsWholeOrNotAtAll()
{
    QFETCH(QString, folder);
    QFETCH(QString, meanwhile);
    if (!HavePrivateMounts()) {
        if (::geteuid() == 0)
            QFAIL("no private mount namespace for the tmpfs");
        QSKIP("no private mount namespace for the tmpfs");
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("results"));
    QVERIFY(QDir().mkpath(path));
    QVERIFY(MountTmpfs(path, 1024));
    WatchedCalls watched;
    watched.folder = path;
    watched.noUnnamedFiles = folder == u"no unnamed files";
    watched.noNaming = folder == u"no naming";
    SaveOutcome out;
    {
        const ScopedCalls seam(&watched);
        ResultWriter writer(QStringLiteral("pc"), 5);
        out = writer.Save(
            SampleRun("ПЕТРОВ", "ИС-21", 1, {}, {}, QDateTime::currentDateTime()), path);
    }
    QVERIFY2(out.saved, qPrintable(out.why));
    QVERIFY(watched.seen.size() > 2);
    if (meanwhile.isEmpty()) {
        QCOMPARE(watched.seen, QStringList(watched.seen.size(), QString()));
    } else {
        // Nothing before the file is made under its name, then a save in progress, and the whole
        // record once only the last line break is to come; never damaged.
        QVERIFY2(watched.seen.contains(meanwhile)
                && watched.seen.count(meanwhile) + watched.seen.count(QString())
                        + watched.seen.count(QStringLiteral("whole"))
                    == watched.seen.size(),
            qPrintable(watched.seen.join(u'\n')));
    }
    QStringList after;
    ReadResults(path, [&after](FolderEntry& e) { after << (e.record ? "whole" : e.why); });
    QCOMPARE(after, QStringList { "whole" });
    Unmount(path);
}

// Cloned lab images (one host name) with pid namespaces (one process id) finishing at one
// millisecond: every result is saved, none replaces another.
void ResultsFolderTest::clonedMachinesAtOneMoment()
{
    QTemporaryDir dir;
    const int programs = 40;
    const int each = 3;
    const qint64 at = QDateTime::currentMSecsSinceEpoch() + 1500;
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < programs; ++i) {
        processes.push_back(std::make_unique<QProcess>());
        processes.back()->start(QStringLiteral(OKS7_SAVE_HELPER),
            { dir.path(), QString::number(at), QString::number(each), "lab-pc", "1" });
    }
    QStringList reported;
    for (const auto& p : processes) {
        QVERIFY(p->waitForFinished(30000));
        const QStringList lines
            = QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(p->exitCode(), 0);
        for (const QString& line : lines) {
            QVERIFY2(line.startsWith(u"saved "), qPrintable(line));
            reported << line.mid(6);
        }
    }
    QCOMPARE(reported.size(), programs * each);
    reported.sort();
    QStringList files = Entries(dir.path());
    files.sort();
    QCOMPARE(files, reported);
    for (const QString& f : files)
        QVERIFY2(FromJson(ReadFile(dir.filePath(f))).record, qPrintable(f));
}

int main(int argc, char* argv[])
{
    // Before the application starts any thread of its own.
    results::EnterPrivateMounts();
    QCoreApplication app(argc, argv);
    ResultsFolderTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "ResultsFolder_test.moc"
