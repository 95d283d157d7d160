#include "link/Trace.h"

#include <QBuffer>
#include <QTest>

using namespace siglink;

namespace {

TraceEvent Unit(double t, char sp, const char* ev, const char* unit, int fsn, bool error = false)
{
    TraceEvent e;
    e.t = t;
    e.sp = sp;
    e.ev = QString::fromLatin1(ev);
    e.unit = QString::fromLatin1(unit);
    e.bsn = 127;
    e.bib = 1;
    e.fsn = fsn;
    e.fib = 1;
    e.li = unit == QByteArray("LSSU") ? 1 : 0;
    if (e.li == 1)
        e.sf = QStringLiteral("SIO");
    e.error = error;
    return e;
}

TraceEvent Timer(double t, char sp)
{
    TraceEvent e;
    e.t = t;
    e.sp = sp;
    e.ev = QStringLiteral("timer");
    e.name = QStringLiteral("T2");
    e.what = QStringLiteral("start");
    return e;
}

} // namespace

class TraceTest : public QObject
{
    Q_OBJECT

private slots:
    // The keys in their order, the absent ones left out, hex where the issue says hex.
    void json_data()
    {
        QTest::addColumn<TraceEvent>("event");
        QTest::addColumn<QByteArray>("json");
        TraceEvent msu = Unit(12.5, 'B', "rx", "MSU", 3);
        msu.li = 6;
        msu.sio = 3;
        msu.sif = QByteArray::fromHex("0140000007");
        QTest::newRow("an MSU received")
            << msu
            << QByteArray(R"({"t":12.5,"sp":"B","ev":"rx","unit":"MSU",)"
                          R"("bsn":127,"bib":1,"fsn":3,"fib":1,"li":6,)"
                          R"("sio":"03","sif":"0140000007"})");
        TraceEvent lssu = Unit(0.015625, 'A', "tx", "LSSU", 127);
        lssu.repeat = 40;
        QTest::newRow("LSSUs folded") << lssu
                                      << QByteArray(R"({"t":0.015625,"sp":"A","ev":"tx",)"
                                                    R"("unit":"LSSU","bsn":127,"bib":1,"fsn":127,)"
                                                    R"("fib":1,"li":1,"sf":"SIO","repeat":40})");
        QTest::newRow("a unit in error") << Unit(1.0 / 3, 'A', "rx", "FISU", 0, true)
                                         << QByteArray(R"({"t":0.333333,"sp":"A","ev":"rx",)"
                                                       R"("unit":"FISU","bsn":127,"bib":1,"fsn":0,)"
                                                       R"("fib":1,"li":0,"error":true})");
        TraceEvent state;
        state.t = 8227;
        state.ev = QStringLiteral("state");
        state.block = QStringLiteral("IAC");
        state.state = QStringLiteral("PROVING");
        QTest::newRow("a state") << state
                                 << QByteArray(R"({"t":8227,"sp":"A","ev":"state",)"
                                               R"("block":"IAC","state":"PROVING"})");
        TraceEvent ind;
        ind.t = 100;
        ind.sp = 'B';
        ind.ev = QStringLiteral("l3");
        ind.ind = QStringLiteral("out of service");
        ind.cause = QStringLiteral("T7 expiry");
        QTest::newRow("an indication")
            << ind
            << QByteArray(R"({"t":100,"sp":"B","ev":"l3",)"
                          R"("ind":"out of service","cause":"T7 expiry"})");
        QTest::newRow("a timer") << Timer(
            10, 'A') << QByteArray(R"({"t":10,"sp":"A","ev":"timer","name":"T2","what":"start"})");
    }
    void json()
    {
        QFETCH(TraceEvent, event);
        QFETCH(QByteArray, json);
        QCOMPARE(TraceJson(event), json);
    }

    // Identical FISUs or LSSUs in a row, per point and direction, are one line; lines stay in
    // time order.
    void folding_data()
    {
        QTest::addColumn<QList<TraceEvent>>("events");
        QTest::addColumn<QStringList>("lines"); // t, sp, ev, fsn, repeat of each
        QTest::newRow("a run of FISUs") << QList<TraceEvent> { Unit(1, 'A', "tx", "FISU", 5),
            Unit(2, 'A', "tx", "FISU", 5), Unit(3, 'A', "tx", "FISU", 5) }
                                        << QStringList { "1 A tx 5 x3" };
        QTest::newRow("a new FSN ends the run")
            << QList<TraceEvent> { Unit(1, 'A', "tx", "FISU", 5), Unit(2, 'A', "tx", "FISU", 5),
                   Unit(3, 'A', "tx", "FISU", 6) }
            << QStringList { "1 A tx 5 x2", "3 A tx 6" };
        QTest::newRow("MSUs never fold")
            << QList<TraceEvent> { Unit(1, 'A', "tx", "MSU", 5), Unit(2, 'A', "tx", "MSU", 5) }
            << QStringList { "1 A tx 5", "2 A tx 5" };
        QTest::newRow("an errored unit breaks the run and does not fold") << QList<TraceEvent> {
            Unit(1, 'B', "rx", "FISU", 5), Unit(2, 'B', "rx", "FISU", 5, true),
            Unit(3, 'B', "rx", "FISU", 5, true), Unit(4, 'B', "rx", "FISU", 5)
        } << QStringList { "1 B rx 5", "2 B rx 5 error", "3 B rx 5 error", "4 B rx 5" };
        QTest::newRow("the other point's units do not break a run")
            << QList<TraceEvent> { Unit(1, 'A', "tx", "LSSU", 127), Unit(1.5, 'B', "tx", "FISU", 9),
                   Unit(2, 'A', "tx", "LSSU", 127), Unit(2.5, 'B', "tx", "FISU", 9) }
            << QStringList { "1 A tx 127 x2", "1.5 B tx 9 x2" };
        QTest::newRow("an event waits for the run open before it")
            << QList<TraceEvent> { Unit(1, 'A', "tx", "FISU", 5), Timer(1.5, 'B'),
                   Unit(2, 'A', "tx", "FISU", 5), Unit(3, 'A', "tx", "FISU", 6) }
            << QStringList { "1 A tx 5 x2", "1.5 B timer", "3 A tx 6" };
        QTest::newRow("a point's own timer does not end its run") << QList<TraceEvent> {
            Unit(1, 'A', "rx", "FISU", 5), Timer(1.5, 'A'), Unit(2, 'A', "rx", "FISU", 5)
        } << QStringList { "1 A rx 5 x2", "1.5 A timer" };
    }
    void folding()
    {
        QFETCH(QList<TraceEvent>, events);
        QFETCH(QStringList, lines);
        QStringList got;
        TraceFolder folder([&got](const TraceEvent& e) {
            QString line
                = QStringLiteral("%1 %2 %3").arg(e.t).arg(QChar::fromLatin1(e.sp)).arg(e.ev);
            if (!e.unit.isEmpty())
                line += QStringLiteral(" %1").arg(e.fsn);
            if (e.repeat)
                line += QStringLiteral(" x%1").arg(e.repeat);
            if (e.error)
                line += QStringLiteral(" error");
            got << line;
        });
        for (const TraceEvent& e : events)
            folder.Add(e);
        folder.Flush();
        QCOMPARE(got, lines);
    }

    // What waits behind an open run stays bounded: the run leaves as it stands.
    void longRun()
    {
        int lines = 0, first = 0;
        TraceFolder folder([&](const TraceEvent& e) {
            if (lines++ == 0)
                first = e.repeat;
        });
        for (int i = 0; i < 3 * int(TraceFolder::kMaxWaiting); ++i) {
            folder.Add(Unit(i, 'A', "tx", "LSSU", 127)); // the run that stays open
            folder.Add(Unit(i + 0.5, 'B', "rx", "FISU", i % 2, i % 2)); // every one a line
        }
        QVERIFY(lines >= 2 * int(TraceFolder::kMaxWaiting));
        QVERIFY(first > 1 && first <= int(TraceFolder::kMaxWaiting));
        folder.Flush();
    }

    // The writer's file: one object a line, everything out after the flush.
    void writer()
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            TraceWriter writer(&buffer);
            for (int i = 0; i < 3; ++i)
                writer.Add(Unit(i, 'A', "tx", "FISU", 5));
            writer.Add(Timer(4, 'A'));
        }
        const QList<QByteArray> lines = buffer.data().split('\n');
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].endsWith(R"("repeat":3})"));
        QVERIFY(lines[1].contains(R"("ev":"timer")"));
        QCOMPARE(lines[2], QByteArray());
    }
};

Q_DECLARE_METATYPE(siglink::TraceEvent)

QTEST_APPLESS_MAIN(TraceTest)
#include "Trace_test.moc"
