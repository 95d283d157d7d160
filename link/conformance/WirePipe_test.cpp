// Two of our level 2s, each `oks7 --link-wire` in a process of its own, joined octet for octet by
// this test: what one writes to its standard output goes to the other's standard input, with bits
// flipped on the way (a bit error rate and bursts, both directions, once both are past their
// proving). They align and exchange 10 000 MSUs each way; each trace must show every MSU the other
// side's level 3 sent given to its own level 3 once and in order, with errored units received and
// the link in service throughout, and more MSUs sent than level 3 gave (the retransmissions).

#include "LinkRun.h"

#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace linkconf;

namespace {

constexpr int kMsus = 10000;
constexpr double kFirstMsuMs = 10000; // in service at about 8.3 s
constexpr double kEveryMs = 2; // an MSU of four SIF octets takes about 1.4 ms of line
constexpr qint64 kCleanOctets = 100000; // 12.5 s: no errors before, so proving cannot fail
// Low enough that the SUERM (one up an errored unit, one down every 256) stays far below 64.
constexpr double kBer = 2e-5;
constexpr qint64 kBurstEvery = 40000; // octets (5 s)
constexpr int kBurstOctets = 6;

QString Scenario(int first)
{
    return Ordered({ QStringLiteral("0 A power-on\n100 A start\n"),
        Msus('A', kFirstMsuMs, kEveryMs, kMsus, first),
        QStringLiteral("%1 link end\n").arg(kFirstMsuMs + kMsus * kEveryMs + 10000) });
}

// One direction of the wire: the octets as they come, some bits flipped.
class Wire
{
public:
    explicit Wire(quint32 seed)
        : m_random(seed)
    {
    }
    QByteArray Pass(QByteArray octets)
    {
        for (char& octet : octets) {
            if (m_position >= kCleanOctets) {
                if (m_position % kBurstEvery < kBurstOctets) {
                    octet = char(octet ^ char(m_random.bounded(1, 256)));
                    ++m_flipped;
                }
                for (int bit = 0; bit < 8; ++bit) {
                    if (m_random.generateDouble() < kBer) {
                        octet = char(octet ^ char(1 << bit));
                        ++m_flipped;
                    }
                }
            }
            ++m_position;
        }
        return octets;
    }
    qint64 flipped() const { return m_flipped; }
    qint64 octets() const { return m_position; }

private:
    QRandomGenerator m_random;
    qint64 m_position = 0;
    qint64 m_flipped = 0;
};

int CountErrored(const QList<Event>& events)
{
    int n = 0;
    for (const Event& e : events)
        n += e.fields.value("ev").toString() == "rx" && e.fields.value("error").toBool();
    return n;
}

int CountSentMsus(const QList<Event>& events)
{
    int n = 0;
    for (const Event& e : events)
        n += e.fields.value("ev").toString() == "tx" && e.fields.value("unit").toString() == "MSU";
    return n;
}

int CountInd(const QList<Event>& events, const QString& ind)
{
    int n = 0;
    for (const Event& e : events)
        n += e.fields.value("ev").toString() == "l3" && e.fields.value("ind").toString() == ind;
    return n;
}

} // namespace

class WirePipeTest : public QObject
{
    Q_OBJECT
private slots:
    void tenThousandEachWay();
};

void WirePipeTest::tenThousandEachWay()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString scenario[2] = { Scenario(0), Scenario(0x10000) };
    QString traceFile[2];
    QProcess process[2];
    Wire wire[2] = { Wire(7), Wire(11) }; // wire[i] carries what process i sends
    for (int i = 0; i < 2; ++i) {
        const QString file = dir.filePath(QStringLiteral("scenario%1.txt").arg(i));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(scenario[i].toUtf8()) > 0);
        f.close();
        traceFile[i] = dir.filePath(QStringLiteral("trace%1.jsonl").arg(i));
        process[i].setProgram(QStringLiteral(OKS7_PROGRAM));
        process[i].setArguments({ "--link-wire", file, "--trace", traceFile[i] });
    }
    for (int i = 0; i < 2; ++i) {
        QProcess* from = &process[i];
        QProcess* to = &process[1 - i];
        Wire* w = &wire[i];
        connect(from, &QProcess::readyReadStandardOutput, from, [from, to, w] {
            const QByteArray octets = from->readAllStandardOutput();
            if (to->state() == QProcess::Running)
                to->write(w->Pass(octets));
        });
        // The far end's input ends with this end's output.
        connect(from, &QProcess::finished, to, [to] { to->closeWriteChannel(); });
    }
    for (QProcess& p : process)
        p.start();
    for (QProcess& p : process)
        QVERIFY2(p.waitForStarted(), qPrintable(p.errorString()));
    // Both relayed from this event loop: a blocking wait on one would starve the other.
    QEventLoop loop;
    int running = 2;
    for (QProcess& p : process)
        connect(&p, &QProcess::finished, &loop, [&] {
            if (--running == 0)
                loop.quit();
        });
    QTimer::singleShot(500000, &loop, &QEventLoop::quit);
    loop.exec();
    QVERIFY2(running == 0, "the two engines did not both end");
    for (int i = 0; i < 2; ++i) {
        QVERIFY2(process[i].exitStatus() == QProcess::NormalExit && process[i].exitCode() == 0,
            qPrintable(QString::fromUtf8(process[i].readAllStandardError())));
    }
    qInfo("octets each way: %lld and %lld; bits flipped: %lld and %lld", wire[0].octets(),
        wire[1].octets(), wire[0].flipped(), wire[1].flipped());
    QVERIFY(wire[0].flipped() > 0 && wire[1].flipped() > 0);

    QList<Event> events[2];
    for (int i = 0; i < 2; ++i) {
        QFile f(traceFile[i]);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QString error;
        events[i] = ReadTrace(f.readAll(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    for (int i = 0; i < 2; ++i) {
        // Each engine is point A of its own run.
        const QStringList sent = Sent(scenario[1 - i], 'A');
        QCOMPARE(sent.size(), kMsus);
        const QStringList delivered = Delivered(events[i], 'A');
        QCOMPARE(delivered.size(), kMsus);
        QCOMPARE(delivered, sent);
        QCOMPARE(CountInd(events[i], "in service"), 1);
        QCOMPARE(CountInd(events[i], "out of service"), 0);
        const int errored = CountErrored(events[i]);
        qInfo("engine %d: %d errored units received", i + 1, errored);
        QVERIFY(errored > 0);
        // The errors cost retransmissions: more MSUs went out than level 3 gave.
        QVERIFY2(CountSentMsus(events[i]) > kMsus,
            qPrintable(QString::number(CountSentMsus(events[i]))));
    }
}

QTEST_GUILESS_MAIN(WirePipeTest)
#include "WirePipe_test.moc"
