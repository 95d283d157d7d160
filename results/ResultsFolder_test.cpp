#include "ResultsFolder.h"
#include "SampleRecords.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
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

} // namespace

class ResultsFolderTest : public QObject
{
    Q_OBJECT
private slots:
    void configuredFolder_data();
    void configuredFolder();
    void sanitisedHost_data();
    void sanitisedHost();
    void fileName();
    void savesOneWholeFile();
    void neverOverwrites();
    void namesAreNotData();
    void notSaved_data();
    void notSaved();
    void twoProgramsAtOneMoment();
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

void ResultsFolderTest::fileName()
{
    // Local time of any offset is written as UTC.
    const QDateTime t(QDate(2026, 12, 21), QTime(12, 47, 0, 5), QTimeZone(3 * 3600));
    QCOMPARE(ResultFileName(t, QStringLiteral("pc/7"), 4711, 12),
        QStringLiteral("oks7-20261221T094700.005Z-pc_7-4711-12.json"));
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
        QStringLiteral(R"(^oks7-\d{8}T\d{6}\.\d{3}Z-[A-Za-z0-9_-]+-%1-1\.json$)")
            .arg(QCoreApplication::applicationPid()));
    QVERIFY2(pattern.match(entries.first()).hasMatch(), qPrintable(entries.first()));
    const ReadResult back = FromJson(ReadFile(out.path));
    QVERIFY2(back.record, qPrintable(back.why));
    QCOMPARE(back.record->surname, r.surname);
    QCOMPARE(back.record->answers, r.answers);
}

void ResultsFolderTest::neverOverwrites()
{
    QTemporaryDir dir;
    const QDateTime moment = QDateTime::currentDateTimeUtc();
    const QString taken = dir.filePath(ResultFileName(moment, QStringLiteral("pc"), 77, 1));
    WriteFile(taken, "someone else's");
    ResultWriter writer(QStringLiteral("pc"), 77);
    const SaveOutcome first = writer.Save(Sample(), dir.path(), moment);
    const SaveOutcome second = writer.Save(Sample(), dir.path(), moment);
    QVERIFY(first.saved && second.saved);
    QCOMPARE(ReadFile(taken), QByteArray("someone else's"));
    QCOMPARE(first.path, dir.filePath(ResultFileName(moment, QStringLiteral("pc"), 77, 2)));
    QCOMPARE(second.path, dir.filePath(ResultFileName(moment, QStringLiteral("pc"), 77, 3)));
    QCOMPARE(Entries(dir.path()).size(), 3);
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

void ResultsFolderTest::notSaved_data()
{
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<QString>("why");
    QTest::newRow("missing folder") << "missing"
                                    << "папка не найдена";
    QTest::newRow("a file, not a folder") << "file"
                                          << "это не папка";
    QTest::newRow("read-only folder") << "read-only"
                                      << "Permission denied";
}

void ResultsFolderTest::notSaved()
{
    QFETCH(QString, setUp);
    QFETCH(QString, why);
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("results"));
    if (setUp == u"file") {
        WriteFile(folder, "x");
    } else if (setUp == u"read-only") {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("results")));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        // The superuser writes into any folder of ours; sysfs refuses even it a new file.
        if (::geteuid() == 0)
            folder = QStringLiteral("/sys");
    }
    const QStringList before = Entries(folder);
    ResultWriter writer;
    const SaveOutcome out = writer.Save(Sample(), folder);
    QVERIFY(!out.saved);
    QVERIFY2(out.why.contains(why), qPrintable(out.why));
    QCOMPARE(out.path, QFileInfo(folder).absoluteFilePath());
    QCOMPARE(Entries(folder), before);
    QFile::setPermissions(dir.filePath(QStringLiteral("results")),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void ResultsFolderTest::twoProgramsAtOneMoment()
{
    QTemporaryDir dir;
    const qint64 at = QDateTime::currentMSecsSinceEpoch() + 700;
    const int each = 20;
    QProcess a, b;
    for (QProcess* p : { &a, &b })
        p->start(QStringLiteral(OKS7_SAVE_HELPER),
            { dir.path(), QString::number(at), QString::number(each) });
    for (QProcess* p : { &a, &b }) {
        QVERIFY(p->waitForFinished(20000));
        QCOMPARE(p->exitCode(), 0);
    }
    const QStringList files = Entries(dir.path());
    QCOMPARE(files.size(), 2 * each);
    for (const QString& f : files)
        QVERIFY2(FromJson(ReadFile(dir.filePath(f))).record, qPrintable(f));
}

QTEST_GUILESS_MAIN(ResultsFolderTest)
#include "ResultsFolder_test.moc"
