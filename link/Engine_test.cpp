#include "link/Simulation.h"

#include <QTest>

using namespace siglink;

namespace {

// Every event of a run but the FISUs, which would only fill memory.
struct Run
{
    std::unique_ptr<Simulation> sim;
    QList<TraceEvent> events;

    explicit Run(const QString& text, quint64 seed = 1)
        : sim(std::make_unique<Simulation>(seed))
    {
        Scenario s;
        const auto error = ParseScenario(text, s);
        if (error)
            qFatal("%s", qPrintable(error->text()));
        sim->Subscribe([this](const TraceEvent& e) {
            if (e.unit != u"FISU")
                events.append(e);
        });
        sim->Load(s);
    }
    void Go() { sim->Run(); }

    // The first time `sp` had the indication, or -1.
    double Indication(char sp, const QString& ind, QString* cause = nullptr) const
    {
        for (const TraceEvent& e : events) {
            if (e.sp == sp && e.ev == u"l3" && e.ind == ind) {
                if (cause)
                    *cause = e.cause;
                return e.t;
            }
        }
        return -1;
    }
    int Count(char sp, const char* ev, const QString& what) const
    {
        int n = 0;
        for (const TraceEvent& e : events)
            n += e.sp == sp && e.ev == QLatin1String(ev)
                && (e.sf == what || e.ind == what || e.state == what || e.name == what);
        return n;
    }
    // The SIFs level 3 of `sp` was given, in order.
    QStringList Delivered(char sp) const
    {
        QStringList sifs;
        for (const TraceEvent& e : events) {
            if (e.sp == sp && e.ev == u"l3" && e.ind == u"msu")
                sifs << QString::fromLatin1(e.sif.toHex());
        }
        return sifs;
    }
};

const QString kAligned = QStringLiteral("0 A power-on\n0 B power-on\n0 A start\n0 B start\n");

QString Msus(double from, int count, const char* side = "A")
{
    QString s;
    for (int i = 0; i < count; ++i)
        s += QStringLiteral("%1 %2 msu 03 %3\n").arg(from).arg(side).arg(i + 1, 4, 16, QChar(u'0'));
    return s;
}

QStringList Numbered(int count)
{
    QStringList sifs;
    for (int i = 0; i < count; ++i)
        sifs << QStringLiteral("%1").arg(i + 1, 4, 16, QChar(u'0'));
    return sifs;
}

} // namespace

class EngineTest : public QObject
{
    Q_OBJECT

private slots:
    // Initial alignment (Figure 9): normal and emergency proving periods, aborted proving.
    void alignment_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<double>("earliest"); // in service at A, ms
        QTest::addColumn<double>("latest");
        QTest::addColumn<int>("provings"); // IAC's count Cp of aborted provings at A
        QTest::newRow("normal: one proving period T4")
            << kAligned + "20000 link end" << 8200.0 << 8260.0 << 0;
        QTest::newRow("emergency at one end: the short period T4e for both")
            << "0 A power-on\n0 B power-on\n0 A emergency\n0 A start\n0 B start\n"
               "20000 link end"
            << 500.0 << 560.0 << 0;
        QTest::newRow("the longer T4 of the two ends it")
            << "0 A power-on\n0 B power-on\n0 B set T4 9500\n0 A start\n0 B start\n"
               "20000 link end"
            << 9500.0 << 9560.0 << 0;
        QTest::newRow("errors in proving abort it once: proving again")
            << kAligned + "3000 link burst B>A 20\n30000 link end" << 16400.0 << 16460.0 << 1;
        const auto corrupted = [](int units, const char* ends, int from = 1000) {
            QString s = kAligned + ends;
            for (int i = 0; i < units; ++i)
                s += QStringLiteral("%1 link corrupt B>A next lssu\n").arg(from + 100 * i);
            return s + "30000 link end";
        };
        QTest::newRow("Ti errored units in normal proving: no abort")
            << corrupted(4, "") << 8200.0 << 8260.0 << 0;
        QTest::newRow("Ti + 1 errored units abort normal proving")
            << corrupted(5, "") << 16400.0 << 16460.0 << 1;
        QTest::newRow("one errored unit in emergency proving: no abort")
            << corrupted(1, "0 A emergency\n0 B emergency\n", 200) << 500.0 << 560.0 << 0;
        QTest::newRow("two errored units abort emergency proving")
            << corrupted(2, "0 A emergency\n0 B emergency\n", 200) << 1000.0 << 1060.0 << 1;
        QTest::newRow("emergency in proving: the short period from then")
            << kAligned + "3000 A emergency\n20000 link end" << 3500.0 << 3560.0 << 0;
        QTest::newRow("a late start: the other end waits in not aligned")
            << "0 A power-on\n0 B power-on\n0 A start\n3000 B start\n30000 link end" << 11200.0
            << 11260.0 << 0;
    }
    void alignment()
    {
        QFETCH(QString, scenario);
        QFETCH(double, earliest);
        QFETCH(double, latest);
        QFETCH(int, provings);
        Run run(scenario);
        run.Go();
        const double a = run.Indication('A', QStringLiteral("in service"));
        QVERIFY2(a >= earliest && a <= latest, qPrintable(QString::number(a)));
        QVERIFY(run.Indication('B', QStringLiteral("in service")) > 0);
        QCOMPARE(run.sim->counters(Side::A).provingAttempts, provings);
        QCOMPARE(run.sim->state(Side::A, Block::LSC), QStringLiteral("IN SERVICE"));
        QCOMPARE(run.sim->state(Side::B, Block::LSC), QStringLiteral("IN SERVICE"));
        QCOMPARE(run.sim->state(Side::A, Block::IAC), QStringLiteral("IDLE"));
        QCOMPARE(run.sim->state(Side::A, Block::SUERM), QStringLiteral("IN SERVICE"));
        QVERIFY(run.Count('A', "tx", QStringLiteral("SIO")) > 0);
        QVERIFY(run.Count('A', "tx", QStringLiteral("SIN")) + run.Count('A', "tx", "SIE") > 0);
    }

    // Each way out of service, with its cause and when it comes.
    void failure_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("cause"); // at A
        QTest::addColumn<double>("earliest");
        QTest::addColumn<double>("latest");
        QTest::newRow("T2: the far end never starts")
            << "0 A power-on\n0 B power-on\n0 A start\n20000 link end"
            << "alignment not possible" << 5000.0 << 5001.0;
        QTest::newRow("T3: aligned, then the link breaks")
            << "0 A power-on\n0 B power-on\n0 A start\n0 B start\n5 link break\n20000 link end"
            << "alignment not possible" << 1500.0 << 1520.0;
        QTest::newRow("M aborted provings: the link breaks in proving")
            << kAligned + "100 link break\n60000 link end"
            << "alignment not possible" << 4 * 8200.0 << 4 * 8200.0 + 200;
        QTest::newRow("SUERM: the link breaks in service")
            << kAligned + "10000 link break\n20000 link end"
            << "SUERM" << 10128.0 << 10140.0;
        QTest::newRow("SUERM: too many errors") << kAligned + "10000 link ber 0.002\n20000 link end"
                                                << "SUERM" << 10000.0 << 11000.0;
        QTest::newRow("the far end stops: SIOS") << kAligned + "10000 B stop\n20000 link end"
                                                 << "received SIOS" << 10005.0 << 10007.0;
        QTest::newRow("T7: acknowledgements slower than T7") << "0 link delay 1000\n" + kAligned
                + "0 A set T7 500\n20000 A msu 03 0102\n"
                  "30000 link end"
                                                             << "T7 expiry" << 20500.0 << 20501.0;
        QTest::newRow("T6: the far end congested too long")
            << kAligned + "10000 B congestion-onset\n20000 link end"
            << "T6 expiry" << 14505.0 << 14507.0;
    }
    void failure()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, cause);
        QFETCH(double, earliest);
        QFETCH(double, latest);
        Run run(scenario);
        run.Go();
        QString got;
        const double t = run.Indication('A', QStringLiteral("out of service"), &got);
        QCOMPARE(got, cause);
        QVERIFY2(t >= earliest && t <= latest, qPrintable(QString::number(t)));
        QCOMPARE(run.sim->state(Side::A, Block::LSC), QStringLiteral("OUT OF SERVICE"));
        QVERIFY(run.Count('A', "tx", QStringLiteral("SIOS")) > 0);
        QCOMPARE(run.sim->state(Side::A, Block::SUERM), QStringLiteral("IDLE"));
    }

    // Error correction, either method: a lost MSU is sent again, and level 3 gets each MSU
    // once and in order.
    void errorCorrection_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("nacks"); // negative acknowledgements B sent
        for (const char* method : { "basic", "pcr" }) {
            const bool basic = method == QByteArray("basic");
            QTest::newRow(qPrintable(QStringLiteral("%1, an MSU corrupted").arg(method)))
                << method << "corrupt A>B next msu" << (basic ? 1 : 0);
            QTest::newRow(qPrintable(QStringLiteral("%1, a FISU corrupted").arg(method)))
                << method << "corrupt A>B next fisu" << 0;
            QTest::newRow(qPrintable(QStringLiteral("%1, an acknowledgement lost").arg(method)))
                << method << "corrupt B>A next fisu" << 0;
            QTest::newRow(qPrintable(QStringLiteral("%1, a burst of 3 ms").arg(method)))
                << method << "burst A>B 3" << (basic ? 1 : 0);
        }
    }
    void errorCorrection()
    {
        QFETCH(QString, method);
        QFETCH(QString, fault);
        QFETCH(int, nacks);
        Run run(QStringLiteral("0 A set method %1\n0 B set method %1\n").arg(method) + kAligned
            + "9000 link " + fault + "\n" + Msus(9000, 10) + "20000 link end");
        run.Go();
        QCOMPARE(run.Delivered('B'), Numbered(10));
        QCOMPARE(run.sim->counters(Side::B).negativeAcks, nacks);
        QCOMPARE(run.sim->counters(Side::A).retransmissionBuffer, 0);
        QCOMPARE(run.sim->state(Side::A, Block::LSC), QStringLiteral("IN SERVICE"));
        if (fault.contains("msu") || fault.contains("burst"))
            QVERIFY(run.sim->counters(Side::A).msuRetransmitted > 0);
    }

    // PCR: with N1 reached, new MSUs wait while the buffer is sent again (forced retransmission).
    void forcedRetransmission_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<bool>("forced");
        QTest::newRow("N1 of 3 MSUs") << "N1 3" << true;
        QTest::newRow("N2 of 10 octets") << "N2 10" << true;
        QTest::newRow("limits not reached") << "N1 127" << false;
    }
    void forcedRetransmission()
    {
        QFETCH(QString, limit);
        QFETCH(bool, forced);
        Run run("0 link delay 20\n0 A set method pcr\n0 B set method pcr\n0 A set " + limit + "\n"
            + kAligned + Msus(9000, 20) + "20000 link end");
        run.Go();
        QCOMPARE(run.Delivered('B'), Numbered(20));
        QCOMPARE(run.sim->counters(Side::A).forcedRetransmissions > 0, forced);
    }

    // Many MSUs both ways on a noisy link: each once, in order, whichever method.
    void traffic_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<quint64>("seed");
        QTest::newRow("basic") << "basic" << quint64(1);
        QTest::newRow("basic, another seed") << "basic" << quint64(7);
        QTest::newRow("pcr") << "pcr" << quint64(1);
    }
    void traffic()
    {
        QFETCH(QString, method);
        QFETCH(quint64, seed);
        Run run(
            QStringLiteral("0 A set method %1\n0 B set method %1\n0 link delay 15\n").arg(method)
                + kAligned
                + "9000 link ber 2e-5\n9000 A traffic 0.4 40\n9000 B traffic 0.4 40\n"
                  "39000 A traffic 0 40\n39000 B traffic 0 40\n42000 link end",
            seed);
        run.sim->Run();
        for (const Side side : { Side::A, Side::B }) {
            const Counters c = run.sim->counters(side);
            const Counters far = run.sim->counters(side == Side::A ? Side::B : Side::A);
            QVERIFY(c.trafficReceived > 1000);
            QCOMPARE(c.trafficReceived, far.trafficSent);
            QCOMPARE(c.trafficRepeated, 0);
            QCOMPARE(c.trafficOutOfOrder, 0);
            QVERIFY(c.unitsErrored > 0);
            QCOMPARE(c.linkFailures, 0);
        }
    }

    // Processor outage at one end (§8), told to the other, and its recovery.
    void processorOutage()
    {
        Run run(kAligned
            + "10000 A local-processor-outage\n10490 B msu 03 0102\n"
              "10500 A local-processor-recovered\n12000 link end");
        run.Go();
        QVERIFY(run.Count('A', "tx", QStringLiteral("SIPO")) > 0);
        const double outage = run.Indication('B', QStringLiteral("remote processor outage"));
        const double recovered = run.Indication('B', QStringLiteral("remote processor recovered"));
        QVERIFY(outage > 10000 && outage < 10010);
        QVERIFY(recovered > 10500 && recovered < 10510);
        QCOMPARE(run.Count('A', "state", QStringLiteral("LOCAL PROCESSOR OUTAGE")), 1);
        QCOMPARE(run.Count('B', "state", QStringLiteral("REMOTE PROCESSOR OUTAGE")), 1);
        QCOMPARE(run.sim->state(Side::A, Block::LSC), QStringLiteral("IN SERVICE"));
        QCOMPARE(run.sim->state(Side::B, Block::LSC), QStringLiteral("IN SERVICE"));
        QCOMPARE(run.sim->state(Side::B, Block::POC), QStringLiteral("IDLE"));
        // B's level 3 held its MSU while A was out; it arrives after.
        QCOMPARE(run.Delivered('A'), QStringList { "0102" });
    }

    // Congestion (§9): SIB every T5 while congested, acknowledgements withheld, then released.
    void congestion()
    {
        Run run(kAligned
            + "10000 B congestion-onset\n10000 A msu 03 0102\n11000 B congestion-abates\n"
              "13000 link end");
        run.Go();
        const int sibs = run.Count('B', "tx", QStringLiteral("SIB"));
        QVERIFY2(sibs >= 10 && sibs <= 11, qPrintable(QString::number(sibs)));
        QVERIFY(run.Indication('A', QStringLiteral("congested")) > 10000);
        QVERIFY(run.Indication('A', QStringLiteral("congestion ceased")) > 11000);
        QCOMPARE(run.Delivered('B'), QStringList { "0102" });
        QCOMPARE(run.sim->counters(Side::A).retransmissionBuffer, 0);
        QCOMPARE(run.sim->state(Side::A, Block::LSC), QStringLiteral("IN SERVICE"));
        QVERIFY(run.Count('A', "timer", QStringLiteral("T6")) >= 2); // started and stopped
    }

    // What a window reads while a run goes: timers with time left, the buffer's rows, states.
    void inspection()
    {
        Run run("0 link delay 100\n" + kAligned + Msus(9000, 3) + "20000 link end");
        run.sim->RunUntil(1000);
        QCOMPARE(run.sim->now(), 1000.0);
        QCOMPARE(run.sim->state(Side::A, Block::IAC), QStringLiteral("PROVING"));
        QCOMPARE(run.sim->state(Side::A, Block::AERM), QStringLiteral("MONITORING"));
        const QList<TimerStatus> timers = run.sim->timers(Side::A);
        QCOMPARE(timers.size(), 1);
        QCOMPARE(timers[0].name, QStringLiteral("T4"));
        QVERIFY(timers[0].leftMs > 7000 && timers[0].leftMs < 8200);
        run.sim->RunUntil(9050); // sent, not yet acknowledged
        const QList<BufferRow> rows = run.sim->retransmissionBuffer(Side::A);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].fsn, 0);
        QCOMPARE(rows[2].fsn, 2);
        QCOMPARE(rows[2].sif, QByteArray::fromHex("0003"));
        QCOMPARE(rows[0].transmissions, 1);
        QCOMPARE(run.sim->timers(Side::A).constLast().name, QStringLiteral("T7"));
        run.sim->RunUntil(9500);
        QVERIFY(run.sim->retransmissionBuffer(Side::A).isEmpty());
        QVERIFY(run.sim->Step());
        QVERIFY(run.sim->now() >= 9500);
        run.sim->Run();
        QVERIFY(run.sim->ended());
        QCOMPARE(run.sim->now(), 20000.0);
        QVERIFY(!run.sim->Step());
    }

    // A command given by hand, as a window gives it: carried out, or refused with its reason.
    void commands_data()
    {
        QTest::addColumn<int>("where");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("reason");
        QTest::newRow("start") << int(Where::A) << "start" << QStringList {} << "";
        QTest::newRow("a timer in range")
            << int(Where::B) << "set" << QStringList { "T2", "7000" } << "";
        QTest::newRow("a timer out of range")
            << int(Where::B) << "set" << QStringList { "T2", "70" } << "T2 = 70 мс";
        QTest::newRow("an unknown command")
            << int(Where::Link) << "reboot" << QStringList {} << "у link нет команды «reboot»";
    }
    void commands()
    {
        QFETCH(int, where);
        QFETCH(QString, command);
        QFETCH(QStringList, args);
        QFETCH(QString, reason);
        Simulation sim;
        sim.Command(Where::A, QStringLiteral("power-on"));
        const QString got = sim.Command(Where(where), command, args);
        QVERIFY2(reason.isEmpty() ? got.isEmpty() : got.contains(reason), qPrintable(got));
        if (command == u"start")
            QCOMPARE(sim.state(Side::A, Block::LSC), QStringLiteral("INITIAL ALIGNMENT"));
        if (args.value(0) == u"T2")
            QCOMPARE(sim.parameters(Side::B).T2, reason.isEmpty() ? 7000.0 : 5000.0);
    }

    // The same scenario and seed, the same run; another seed, other errors.
    void determinism()
    {
        const QString text = kAligned + "9000 link ber 1e-4\n9000 A traffic 0.3 20\n15000 link end";
        Run a(text, 3), b(text, 3), c(text, 4);
        a.Go();
        b.Go();
        c.Go();
        QCOMPARE(a.events.size(), b.events.size());
        for (qsizetype i = 0; i < a.events.size(); ++i)
            QCOMPARE(TraceJson(a.events[i]), TraceJson(b.events[i]));
        QVERIFY(a.sim->counters(Side::B).unitsErrored != c.sim->counters(Side::B).unitsErrored
            || a.events.size() != c.events.size());
    }

    // At 4.8 kbit/s the timers take that rate's values.
    void slowLink()
    {
        Run run("0 link set rate 4800\n" + kAligned + "130000 link end");
        QCOMPARE(run.sim->parameters(Side::A).T4, 8200.0); // the rate is set when the run passes it
        run.Go();
        QCOMPARE(run.sim->parameters(Side::A).T4, 110000.0);
        QCOMPARE(run.sim->parameters(Side::A).T1, 550000.0);
        const double t = run.Indication('A', QStringLiteral("in service"));
        QVERIFY2(t > 110000 && t < 110300, qPrintable(QString::number(t)));
    }
};

QTEST_APPLESS_MAIN(EngineTest)
#include "Engine_test.moc"
