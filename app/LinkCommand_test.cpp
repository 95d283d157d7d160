#include "Oks7Process.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The link modes of the real program, started with no display: a wrong scenario refused by its
// line, a run's trace read back as JSON, its capture read back by Wireshark's tshark.
namespace {

using oks7test::Oks7;
using oks7test::Run;

const QByteArray kAligned = "0 A power-on\n0 B power-on\n0 A start\n0 B start\n"
                            "9000 A msu 03 0140000007\n9000 link corrupt A>B next msu\n"
                            "10000 link end\n";

QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& text)
{
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        return {};
    return f.fileName();
}

QList<QJsonObject> ReadTrace(const QString& path)
{
    QList<QJsonObject> events;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return events;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (!line.isEmpty())
            events.append(QJsonDocument::fromJson(line).object());
    }
    return events;
}

} // namespace

class LinkCommandTest : public QObject
{
    Q_OBJECT

private slots:
    // One line naming the file, the line and the reason; status 2; no trace written.
    void refuses_data()
    {
        QTest::addColumn<QByteArray>("scenario");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("error");
        QTest::newRow("an unknown command")
            << QByteArray("0 A power-on\n\n5 A strat\n") << QStringList {}
            << "строка 3: у A и B нет команды «strat»";
        QTest::newRow("a timer out of range")
            << QByteArray("# T2\n0 B set T2 1\n") << QStringList {} << "строка 2: T2 = 1 мс";
        QTest::newRow("a seed that is no number")
            << kAligned << QStringList { "--seed", "x" } << "зерно «x»";
        QTest::newRow("the trace and the capture both to standard output")
            << kAligned << QStringList { "--trace", "-", "--pcap", "-" }
            << "оба в стандартный вывод";
    }
    void refuses()
    {
        QFETCH(QByteArray, scenario);
        QFETCH(QStringList, options);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = Write(dir, "s.txt", scenario);
        const QString trace = dir.filePath("t.jsonl");
        const Run run = Oks7(QStringList { "--link-sim", path }
            + (options.contains("--trace") ? options : QStringList { "--trace", trace } + options));
        QCOMPARE(run.status, 2);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.startsWith("oks7: ") && run.err.contains(error), qPrintable(run.err));
        QCOMPARE(run.err.count(u'\n'), 1);
        QVERIFY(!QFile::exists(trace));
    }

    // The wire refuses a rate it does not run at, and standard output for the trace.
    void wireRefuses_data()
    {
        QTest::addColumn<QByteArray>("scenario");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("error");
        QTest::newRow("4.8 kbit/s") << QByteArray("0 link set rate 4800\n0 A power-on\n")
                                    << QStringList {} << "строка 1: на проводе скорость 64000";
        QTest::newRow("the trace to standard output")
            << QByteArray("0 A power-on\n") << QStringList { "--trace", "-" }
            << "стандартный вывод занят линией";
    }
    void wireRefuses()
    {
        QFETCH(QByteArray, scenario);
        QFETCH(QStringList, options);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const Run run
            = Oks7(QStringList { "--link-wire", Write(dir, "s.txt", scenario) } + options);
        QCOMPARE(run.status, 2);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.contains(error), qPrintable(run.err));
    }

    void missingScenario()
    {
        QTemporaryDir dir;
        const Run run = Oks7({ "--link-sim", dir.filePath("none.txt") });
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains("не читается"), qPrintable(run.err));
    }

    // The trace: JSON Lines with the keys of the guide, the corrupted MSU sent again.
    void trace()
    {
        QTemporaryDir dir;
        const QString trace = dir.filePath("t.jsonl");
        const Run run = Oks7({ "--link-sim", Write(dir, "s.txt", kAligned), "--trace", trace });
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.startsWith("A: IN SERVICE;"), qPrintable(run.out));
        const QList<QJsonObject> events = ReadTrace(trace);
        QVERIFY(events.size() > 50);
        const QStringList keys { "t", "sp", "ev", "unit", "bsn", "bib", "fsn", "fib", "li", "sf",
            "sio", "sif", "error", "repeat", "block", "state", "ind", "cause", "name", "what" };
        double t = 0;
        int sent = 0, errored = 0, delivered = 0;
        for (const QJsonObject& e : events) {
            for (const QString& key : e.keys())
                QVERIFY2(keys.contains(key), qPrintable(key));
            QVERIFY(e["t"].toDouble() >= t);
            t = e["t"].toDouble();
            sent += e["ev"] == "tx" && e["sp"] == "A" && e["unit"] == "MSU";
            errored += e["ev"] == "rx" && e["error"].toBool() && e["unit"] == "MSU";
            delivered += e["ev"] == "l3" && e["ind"] == "msu" && e["sp"] == "B" && e["sio"] == "03"
                && e["sif"] == "0140000007";
        }
        QCOMPARE(sent, 2);
        QCOMPARE(errored, 1);
        QCOMPARE(delivered, 1);
        // The same scenario and seed, the same trace.
        const QString again = dir.filePath("again.jsonl");
        QCOMPARE(Oks7({ "--link-sim", dir.filePath("s.txt"), "--trace", again }).status, 0);
        QFile a(trace), b(again);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QCOMPARE(a.readAll(), b.readAll());
    }

    // The capture as Wireshark reads it: A's units, the corrupted one flagged by its check.
    void capture()
    {
        const QString tshark = QStandardPaths::findExecutable("tshark");
        if (tshark.isEmpty())
            QSKIP("needs tshark (scripts/deps test installs it)");
        QTemporaryDir dir;
        const QString pcap = dir.filePath("a.pcapng"), trace = dir.filePath("t.jsonl");
        QByteArray scenario = kAligned;
        scenario.replace("corrupt A>B", "corrupt B>A").replace("9000 A msu", "9000 B msu");
        QCOMPARE(
            Oks7({ "--link-sim", Write(dir, "s.txt", scenario), "--pcap", pcap, "--trace", trace })
                .status,
            0);
        // As many frames as the trace has units of A, sent and received.
        int units = 0;
        for (const QJsonObject& e : ReadTrace(trace)) {
            if (e["sp"] == "A" && (e["ev"] == "tx" || e["ev"] == "rx"))
                units += std::max(1, e["repeat"].toInt());
        }
        QProcess p;
        p.start(tshark,
            { "-o", "mtp2.capture_contains_frame_check_sequence:TRUE", "-r", pcap, "-T", "fields",
                "-e", "mtp2.li", "-e", "frame.packet_flags_crc_error", "-e",
                "mtp2.fcs_16.status" });
        QVERIFY(p.waitForFinished(120000));
        const QStringList frames
            = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(frames.size(), units);
        // Every check right but the corrupted MSU's, which is flagged.
        QCOMPARE(frames.count("6\t1\t0"), 1);
        QCOMPARE(frames.count("6\t0\t1"), 1);
        QCOMPARE(frames.filter(QRegularExpression("\t0$")).size(), 1);
    }
};

QTEST_GUILESS_MAIN(LinkCommandTest)
#include "LinkCommand_test.moc"
