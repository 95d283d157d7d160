#include "link/Bits.h"
#include "link/Wire.h"

#include <QTest>
#include <cstdio>

using namespace siglink;

namespace {

// The far end's stream made beforehand: `octets` octets of line bits, from a pattern.
std::FILE* FarEnd(const QString& pattern, int octets)
{
    std::vector<quint8> bits;
    while (bits.size() < std::size_t(octets) * 8) {
        if (pattern == u"flags") {
            AppendFlag(bits);
        } else if (pattern == u"ones") {
            bits.push_back(1);
        } else {
            Unit u;
            u.kind = Kind::Lssu;
            u.status = pattern == u"SIO" ? Status::SIO : Status::SIN;
            AppendLineBits(bits, WithFcs(UnitOctets(u)));
        }
    }
    std::FILE* f = std::tmpfile();
    for (int i = 0; i < octets; ++i) {
        quint8 octet = 0;
        for (int b = 0; b < 8; ++b)
            octet |= quint8(bits[std::size_t(i * 8 + b)] << b);
        std::fputc(octet, f);
    }
    std::rewind(f);
    return f;
}

// The units A's stream holds, as its statuses or kinds, repeats left out.
QStringList Units(std::FILE* out)
{
    struct Sink : BitReceiver::Sink
    {
        QStringList units;
        void FrameReceived(const QByteArray& octets) override
        {
            const std::optional<Unit> u = DecodeUnit(octets);
            const QString name = !u     ? QStringLiteral("?")
                : u->kind == Kind::Lssu ? StatusName(u->status)
                                        : KindName(u->kind);
            if (units.isEmpty() || units.constLast() != name)
                units << name;
        }
        void FrameInError() override { units << QStringLiteral("error"); }
        void OctetCountingStarted() override { }
        void OctetsCounted() override { }
    } sink;
    BitReceiver receiver(sink);
    std::rewind(out);
    for (int c; (c = std::fgetc(out)) != EOF;) {
        for (int b = 0; b < 8; ++b)
            receiver.Bit((c >> b) & 1);
    }
    return sink.units;
}

// A far end that sends each unit of `schedule` from its time on (ms), back to back.
std::FILE* ScheduledFarEnd(const QList<QPair<double, Unit>>& schedule, double endMs)
{
    std::vector<quint8> bits;
    const std::size_t total = std::size_t(endMs * 8) * 8;
    qsizetype next = 0;
    while (bits.size() < total) {
        const double now = double(bits.size()) / 64.0; // ms at 64 kbit/s
        while (next + 1 < schedule.size() && schedule[next + 1].first <= now)
            ++next;
        AppendLineBits(bits, WithFcs(UnitOctets(schedule[next].second)));
    }
    std::FILE* f = std::tmpfile();
    for (std::size_t i = 0; i + 8 <= bits.size(); i += 8) {
        quint8 octet = 0;
        for (int b = 0; b < 8; ++b)
            octet |= quint8(bits[i + std::size_t(b)] << b);
        std::fputc(octet, f);
    }
    std::rewind(f);
    return f;
}

Unit Lssu(Status status)
{
    Unit u;
    u.kind = Kind::Lssu;
    u.status = status;
    return u;
}

Unit Fisu(int bsn, int bib, int fsn, int fib)
{
    Unit u;
    u.bsn = quint8(bsn);
    u.bib = quint8(bib);
    u.fsn = quint8(fsn);
    u.fib = quint8(fib);
    return u;
}

} // namespace

class WireTest : public QObject
{
    Q_OBJECT

private slots:
    // What A sends, and where it ends, against far ends of a few kinds.
    void farEnd_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QStringList>("units");
        QTest::addColumn<QString>("iac"); // at the end
        QTest::addColumn<bool>("octetCounting");
        const QString start = QStringLiteral("0 A power-on\n10 A start\n");
        QTest::newRow("idle flags: T2 runs out, SIOS again")
            << "flags" << start + "6000 link end" << QStringList { "SIOS", "SIO", "SIOS" } << "IDLE"
            << false;
        QTest::newRow("SIO: aligned, SIN sent")
            << "SIO" << start + "100 link end" << QStringList { "SIOS", "SIO", "SIN" } << "ALIGNED"
            << false;
        QTest::newRow("SIN: proving") << "SIN" << start + "100 link end"
                                      << QStringList { "SIOS", "SIO", "SIN" } << "PROVING" << false;
        QTest::newRow("all 1s: octet counting")
            << "ones" << start + "100 link end" << QStringList { "SIOS", "SIO" } << "NOT ALIGNED"
            << true;
    }
    void farEnd()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, scenario);
        QFETCH(QStringList, units);
        QFETCH(QString, iac);
        QFETCH(bool, octetCounting);
        Scenario s;
        QVERIFY(!ParseScenario(scenario, s));
        std::FILE* in = FarEnd(pattern, 8 * 7000);
        std::FILE* out = std::tmpfile();
        QString lastIac = QStringLiteral("IDLE"), daedr;
        const WireResult result = RunWire(s, in, out, [&](const TraceEvent& e) {
            if (e.ev == u"state" && e.block == u"IAC")
                lastIac = e.state;
            if (e.ev == u"state" && e.block == u"DAEDR")
                daedr = e.state;
        });
        QVERIFY(!result.inputEnded);
        QCOMPARE(result.endedMs, s.endMs());
        // One octet out for each 125 µs.
        QCOMPARE(std::ftell(out), long(s.endMs() * 8));
        QCOMPARE(Units(out), units);
        QCOMPARE(lastIac, iac);
        QCOMPARE(daedr == u"OCTET COUNTING", octetCounting);
        std::fclose(in);
        std::fclose(out);
    }

    // A far end that aligns, goes in service, then sends what Q.703 calls abnormal: A takes the
    // link out of service with the cause.
    void abnormal_data()
    {
        QTest::addColumn<Unit>("unit");
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("state"); // A's LSC at the end
        QTest::newRow("a BSN of no unit sent") << Fisu(5, 1, 127, 1) << "abnormal BSN"
                                               << "OUT OF SERVICE";
        QTest::newRow("a FIB inverted unasked") << Fisu(127, 1, 127, 0) << "abnormal FIB"
                                                << "OUT OF SERVICE";
        QTest::newRow("SIOS") << Lssu(Status::SIOS) << "received SIOS"
                              << "OUT OF SERVICE";
        QTest::newRow("SIPO: no failure") << Lssu(Status::SIPO) << ""
                                          << "PROCESSOR OUTAGE";
        QTest::newRow("FISUs as before: no failure") << Fisu(127, 1, 127, 1) << ""
                                                     << "IN SERVICE";
    }
    void abnormal()
    {
        QFETCH(Unit, unit);
        QFETCH(QString, cause);
        QFETCH(QString, state);
        Scenario s;
        QVERIFY(!ParseScenario(QStringLiteral("0 A power-on\n0 A start\n10500 link end"), s));
        std::FILE* in = ScheduledFarEnd(
            { { 0, Lssu(Status::SIN) }, { 9000, Fisu(127, 1, 127, 1) }, { 10000, unit } }, 10500);
        std::FILE* out = std::tmpfile();
        QString got, inService;
        const WireResult result = RunWire(s, in, out, [&](const TraceEvent& e) {
            if (e.ev == u"l3" && e.ind == u"out of service")
                got = e.cause;
            if (e.ev == u"l3" && e.ind == u"in service")
                inService = QString::number(e.t);
        });
        QVERIFY2(inService.toDouble() > 9000 && inService.toDouble() < 9010, qPrintable(inService));
        QCOMPARE(got, cause);
        QCOMPARE(result.lsc, state);
        std::fclose(in);
        std::fclose(out);
    }

    // The far end's stream ending ends the run.
    void inputEnds()
    {
        Scenario s;
        QVERIFY(!ParseScenario(QStringLiteral("0 A power-on\n0 A start\n"), s));
        std::FILE* in = FarEnd(QStringLiteral("flags"), 800);
        std::FILE* out = std::tmpfile();
        const WireResult result = RunWire(s, in, out);
        QVERIFY(result.inputEnded);
        QCOMPARE(result.endedMs, 100.0);
        QCOMPARE(std::ftell(out), 801L); // the octet written before the read that found the end
        std::fclose(in);
        std::fclose(out);
    }
};

Q_DECLARE_METATYPE(siglink::Unit)

QTEST_APPLESS_MAIN(WireTest)
#include "Wire_test.moc"
