#include "ClassResults.h"
#include "FolderReader.h"
#include "RecordCheck.h"
#include "SampleRecords.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <cctype>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace results;

namespace {

Record Run(const QString& surname, int right = 28)
{
    QList<int> asked;
    QList<bool> rights;
    for (int i = 0; i < 30; ++i) {
        asked << i;
        rights << (i < right);
    }
    return SampleRecord(surname, QStringLiteral("ИС-21"), 1, asked, rights,
        QDateTime(QDate(2026, 12, 21), QTime(10, 0), QTimeZone(3 * 3600)));
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// What the teacher gets from a folder: the surnames read and "file: why" of each file skipped.
struct Seen
{
    QStringList surnames;
    QStringList skipped;
    QStringList owners;
};

} // namespace

class FolderReaderTest : public QObject
{
    Q_OBJECT
private slots:
    void attacks_data();
    void attacks();
    void textTableCannotBeForged();
    void mutatedFiles();
    void escaped_data();
    void escaped();
};

// Each row plants one thing beside a real result, "oks7-a-real.json", and says what the teacher's
// table shows: the surnames read, and the file named on standard error with its reason (empty:
// not named at all). Reading never follows a link, never waits, never reads without a bound.
void FolderReaderTest::attacks_data()
{
    QTest::addColumn<QString>("plant");
    QTest::addColumn<QStringList>("surnames");
    QTest::addColumn<QString>("skipped"); // "file: why", or empty
    const QStringList real { "ПЕТРОВ" };
    QTest::newRow("nothing planted") << "nothing" << real << "";
    QTest::newRow("a link to /dev/zero")
        << "link /dev/zero" << real << "oks7-b.json: ссылка, а не файл";
    QTest::newRow("a link to a FIFO") << "link fifo" << real << "oks7-b.json: ссылка, а не файл";
    QTest::newRow("a link to another result of the folder")
        << "link result" << real << "oks7-b.json: ссылка, а не файл";
    QTest::newRow("a dangling link") << "link nowhere" << real << "oks7-b.json: ссылка, а не файл";
    QTest::newRow("a FIFO with no writer")
        << "fifo" << real << "oks7-b.json: канал (FIFO), а не файл";
    QTest::newRow("a folder with a result's name") << "folder" << real << "";
    QTest::newRow("a file of 2 MiB") << "big" << real << "oks7-b.json: больше 1024 КиБ";
    QTest::newRow("a 50-million-character surname")
        << "huge surname" << real << "oks7-b.json: больше 1024 КиБ";
    QTest::newRow("a 300-character surname")
        << "long surname" << real
        << "oks7-b.json: данные не сходятся: поле surname длиннее 60 знаков";
    QTest::newRow("grade 5 with 17 of 30")
        << "forged grade" << real
        << "oks7-b.json: данные не сходятся: оценка 5 не следует из 17 верных из 30 (по правилу 2)";
    QTest::newRow("30 replies of X marked right, counts and grade 5 to match")
        << "forged flags" << real
        << "oks7-b.json: данные не сходятся: ответ на вопрос 1 отмечен верным, а по ключу банка он "
           "неверен";
    QTest::newRow("half a record written a moment ago")
        << "half now" << real << "oks7-b.json: ещё записывается (изменён меньше минуты назад)";
    QTest::newRow("an empty file made a moment ago")
        << "empty now" << real << "oks7-b.json: ещё записывается (изменён меньше минуты назад)";
    QTest::newRow("half a record left two minutes ago")
        << "half old" << real << "oks7-b.json: повреждён: unterminated object, байт";
    QTest::newRow("an empty file left two minutes ago")
        << "empty old" << real << "oks7-b.json: пустой файл";
    QTest::newRow("a hidden temporary file") << "hidden" << real << "";
    QTest::newRow("another name") << "other name" << real << "notes.txt: не файл результата";
    QTest::newRow("a second real result") << "second" << QStringList { "ПЕТРОВ", "СИДОРОВ" } << "";
}

void FolderReaderTest::attacks()
{
    QFETCH(QString, plant);
    QFETCH(QStringList, surnames);
    QFETCH(QString, skipped);
    QTemporaryDir dir;
    QTemporaryDir outside;
    const QString real = dir.filePath("oks7-a-real.json");
    WriteFile(real, ToJson(Run("ПЕТРОВ")));
    const QString b = dir.filePath("oks7-b.json");
    const QString fifo = outside.filePath("fifo");
    if (plant == u"link /dev/zero") {
        QVERIFY(QFile::link("/dev/zero", b));
    } else if (plant == u"link fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
        QVERIFY(QFile::link(fifo, b));
    } else if (plant == u"link result") {
        QVERIFY(QFile::link(real, b));
    } else if (plant == u"link nowhere") {
        QVERIFY(QFile::link(outside.filePath("gone"), b));
    } else if (plant == u"fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(b).constData(), 0666), 0);
    } else if (plant == u"folder") {
        QVERIFY(QDir().mkpath(b));
        WriteFile(b + "/oks7-inner.json", ToJson(Run("ВНУТРИ")));
    } else if (plant == u"big") {
        WriteFile(b, QByteArray(2 << 20, ' ') + ToJson(Run("БОЛЬШОЙ")));
    } else if (plant == u"huge surname") {
        WriteFile(b, ToJson(Run(QString(50'000'000, u'Ж'))));
    } else if (plant == u"long surname") {
        WriteFile(b, ToJson(Run(QString(300, u'Ж'))));
    } else if (plant == u"forged grade") {
        Record r = Run("ОТЛИЧНИК", 17);
        r.grade = "5";
        WriteFile(b, ToJson(r));
    } else if (plant == u"forged flags") {
        Record r = Run("ОТЛИЧНИК", 17);
        for (Answer& a : r.answers) {
            a.typed = "X";
            a.ticked.clear();
            a.right = true;
        }
        r.right = 30;
        r.wrong = 0;
        r.grade = "5";
        WriteFile(b, ToJson(r));
    } else if (plant.startsWith(u"half") || plant.startsWith(u"empty")) {
        const QByteArray json = ToJson(Run("НЕДОПИСАН"));
        WriteFile(b, plant.startsWith(u"half") ? json.left(json.size() / 2) : QByteArray());
        if (plant.endsWith(u"old")) {
            QFile f(b);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(
                QDateTime::currentDateTime().addSecs(-120), QFileDevice::FileModificationTime));
        }
    } else if (plant == u"hidden") {
        WriteFile(dir.filePath(".oks7-b.json"), ToJson(Run("СКРЫТЫЙ")));
    } else if (plant == u"other name") {
        WriteFile(dir.filePath("notes.txt"), ToJson(Run("ЗАМЕТКИ")));
    } else if (plant == u"second") {
        WriteFile(b, ToJson(Run("СИДОРОВ")));
    }

    Seen seen;
    const bool listed = ReadResults(dir.path(), [&seen](FolderEntry& e) {
        if (e.record) {
            seen.surnames << e.record->surname;
            seen.owners << e.record->owner;
        } else {
            seen.skipped << e.file + ": " + e.why;
        }
    });
    QVERIFY(listed);
    QCOMPARE(seen.surnames, surnames);
    if (skipped.isEmpty())
        QCOMPARE(seen.skipped, QStringList());
    else
        // A parser's offset ends a damaged file's reason: compared up to it.
        QVERIFY2(seen.skipped.size() == 1
                && (seen.skipped[0] == skipped
                    || (skipped.endsWith(u"байт") && seen.skipped[0].startsWith(skipped))),
            qPrintable(seen.skipped.join(u'\n')));
    // The account that owns each file, the one name its writer could not choose.
    const passwd* me = ::getpwuid(::geteuid());
    QVERIFY(me);
    QCOMPARE(seen.owners, QStringList(surnames.size(), QString::fromLocal8Bit(me->pw_name)));
}

void FolderReaderTest::textTableCannotBeForged()
{
    // A surname that, printed as it is, would clear the screen, make up a row of its own and
    // hide the rest of its line.
    QTemporaryDir dir;
    const QString forged = QStringLiteral("ИВАНОВ\r\nИС-21   ОТЛИЧНИК  1       30/30  5\x1b[8m");
    WriteFile(dir.filePath("oks7-a.json"), ToJson(Run(forged)));
    ClassRows rows(TableFor::Text);
    QVERIFY(ReadResults(dir.path(), [&rows](FolderEntry& e) {
        QVERIFY(e.record);
        rows.Add(*e.record);
    }));
    const QString text = AsText(rows.TakeTable());
    QCOMPARE(text.count(u'\n'), 2); // the header and one row
    for (const QChar c : text)
        QVERIFY2(c == u'\n' || c.unicode() >= 0x20, qPrintable(QString::number(c.unicode())));
    // Escaped, and cut at the widest column with "…", so the row after it stays in line.
    QVERIFY2(text.contains(QStringLiteral("ИВАНОВ\\r\\nИС-21   ОТЛИЧНИК  1       30/…  1  ")),
        qPrintable(text));
    // The CSV keeps the text as it was, quoted, for a spreadsheet to show.
    ClassRows csv(TableFor::Csv);
    QVERIFY(ReadResults(dir.path(), [&csv](FolderEntry& e) { csv.Add(*e.record); }));
    QVERIFY(AsCsv(csv.TakeTable()).contains(u'"' + forged + u'"'));
}

// Real files spoilt at random (bytes changed, cut, repeated, numbers swapped for extreme ones):
// each is read or skipped with a reason, never a crash or undefined behaviour (the suite runs
// under the address and undefined-behaviour sanitizers too), and whatever is read is consistent.
void FolderReaderTest::mutatedFiles()
{
    QTemporaryDir dir;
    const QByteArray real = ToJson(Run("ПЕТРОВ"));
    const QList<QByteArray> extremes { "-1", "1e308", "-1e308", "9999999999999999999", "0.5", "NaN",
        "\"\"", "null", "[]", "{}", "\"\\u0000\"", "2147483648", "-2147483649" };
    QRandomGenerator random(2412);
    const int files = 1500;
    for (int i = 0; i < files; ++i) {
        QByteArray bytes = real;
        const int changes = 1 + int(random.bounded(4));
        for (int k = 0; k < changes; ++k) {
            const int at = int(random.bounded(bytes.size()));
            switch (random.bounded(4)) {
            case 0:
                bytes[at] = char(random.bounded(256));
                break;
            case 1:
                bytes.truncate(at);
                break;
            case 2:
                bytes.insert(at, bytes.mid(at, int(random.bounded(64))));
                break;
            default: {
                // A number of the record replaced by an extreme one.
                qsizetype digit = at;
                while (digit < bytes.size() && !std::isdigit(uchar(bytes[digit])))
                    ++digit;
                if (digit < bytes.size()) {
                    qsizetype end = digit;
                    while (end < bytes.size()
                        && (std::isdigit(uchar(bytes[end])) || bytes[end] == '.'))
                        ++end;
                    bytes.replace(
                        digit, end - digit, extremes[int(random.bounded(extremes.size()))]);
                }
            }
            }
        }
        WriteFile(
            dir.filePath(QStringLiteral("oks7-%1.json").arg(i, 4, 10, QLatin1Char('0'))), bytes);
    }
    int read = 0, skipped = 0;
    QVERIFY(ReadResults(dir.path(), [&](FolderEntry& e) {
        if (e.record) {
            ++read;
            QCOMPARE(Inconsistency(*e.record), QString());
        } else {
            ++skipped;
            QVERIFY2(!e.why.isEmpty(), qPrintable(e.file));
        }
    }));
    QCOMPARE(read + skipped, files);
    QVERIFY(skipped > files / 2);
}

void FolderReaderTest::escaped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain Cyrillic") << "ИВАНОВ-ПЕТРОВ"
                                    << "ИВАНОВ-ПЕТРОВ";
    QTest::newRow("CR and LF") << "A\r\nB"
                               << "A\\r\\nB";
    QTest::newRow("ESC") << "\x1b[2J"
                         << "\\e[2J";
    QTest::newRow("a tab") << "A\tB"
                           << "A\\tB";
    QTest::newRow("BEL and NUL") << QString::fromUtf8("\x07\0", 2) << "\\x07\\x00";
    QTest::newRow("DEL") << "\x7f"
                         << "\\x7f";
    QTest::newRow("C1 CSI") << QString(QChar(0x9b)) + "2J"
                            << "\\x9b2J";
    QTest::newRow("right-to-left override") << QString(QChar(0x202e)) + "ab"
                                            << "\\u202eab";
    QTest::newRow("a backslash is doubled") << "\\e"
                                            << "\\\\e";
}

void FolderReaderTest::escaped()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(Escaped(text), shown);
}

QTEST_GUILESS_MAIN(FolderReaderTest)
#include "FolderReader_test.moc"
