// The conformance matcher itself: a sequence that is in the trace matches, one out of order, one
// with a wrong field, one the trace lacks, a forbidden event inside its window and a `next` step
// that is not the next unit all fail, so a Q.781 row cannot pass on a matcher that accepts
// anything.

#include "TraceMatch.h"

#include <QTest>

using linkconf::Match;
using linkconf::ReadTrace;

namespace {

// A start of alignment at A as the engine traces it, with a folded run of SIOs.
const char* const kTrace = R"({"t":0,"sp":"A","ev":"state","block":"LSC","state":"Out of service"}
{"t":0,"sp":"A","ev":"tx","unit":"LSSU","sf":"SIOS","li":1}
{"t":10,"sp":"A","ev":"timer","name":"T2","what":"start"}
{"t":10,"sp":"A","ev":"tx","unit":"LSSU","sf":"SIO","li":1,"repeat":40}
{"t":10.5,"sp":"B","ev":"rx","unit":"LSSU","sf":"SIO","li":1}
{"t":11,"sp":"B","ev":"rx","unit":"LSSU","sf":"SIO","li":1,"error":true}
{"t":20,"sp":"A","ev":"state","block":"IAC","state":"Not_aligned"}
{"t":5010,"sp":"A","ev":"timer","name":"T2","what":"expiry"}
{"t":5010,"sp":"A","ev":"tx","unit":"LSSU","sf":"SIOS","li":1}
{"t":5010,"sp":"A","ev":"l3","ind":"out of service","cause":"T2 expired"}
)";

} // namespace

class TraceMatchTest : public QObject
{
    Q_OBJECT
private slots:
    void readsEveryLine();
    void refusesBrokenLine();
    void match_data();
    void match();
};

void TraceMatchTest::readsEveryLine()
{
    QString error;
    const auto events = ReadTrace(kTrace, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(events.size(), 10);
    QCOMPARE(events[3].line, 4);
    QCOMPARE(events[3].fields.value("repeat").toInt(), 40);
}

void TraceMatchTest::refusesBrokenLine()
{
    QString error;
    const auto events = ReadTrace("{\"t\":0}\n{\"t\":1\n", &error);
    QCOMPARE(events.size(), 1);
    QVERIFY2(error.contains("line 2"), qPrintable(error));
}

void TraceMatchTest::match_data()
{
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("matches");

    QTest::newRow("in order, fields named") << "A tx unit=LSSU sf=SIOS\n"
                                               "A timer name=T2 what=start\n"
                                               "A tx sf=SIO\n"
                                               "A timer name=T2 what=expiry t>=5000 t<=5100\n"
                                               "A tx sf=SIOS\n"
                                               "A l3 ind=\"out of service\""
                                            << true;
    QTest::newRow("out of order") << "A timer name=T2 what=expiry\nA timer name=T2 what=start"
                                  << false;
    QTest::newRow("either value") << "A tx sf=SIN|SIO" << true;
    QTest::newRow("neither value") << "A tx sf=SIN|SIE" << false;
    QTest::newRow("wrong field") << "A tx sf=SIN" << false;
    QTest::newRow("wrong side") << "B tx sf=SIO" << false;
    QTest::newRow("time outside range") << "A timer name=T2 what=expiry t<=5000" << false;
    QTest::newRow("state names read loosely")
        << "A state block=LSC state=OUT-OF-SERVICE\nA state block=iac state=\"not aligned\""
        << true;
    QTest::newRow("state name with underscore")
        << "A state block=iac state=\"NOT ALIGNED\"" << true;
    QTest::newRow("group in any order")
        << "A tx sf=SIOS\nA tx sf=SIO\n& A timer name=T2 what=start" << true;
    QTest::newRow("same steps ungrouped")
        << "A tx sf=SIOS\nA tx sf=SIO\nA timer name=T2 what=start" << false;
    QTest::newRow("group still after the step before")
        << "A timer name=T2 what=expiry\nA tx sf=SIO\n& A tx sf=SIOS" << false;
    QTest::newRow("flag present") << "B rx sf=SIO error=1" << true;
    QTest::newRow("flag absent") << "B rx sf=SIO -error\nB rx sf=SIO error=true" << true;
    QTest::newRow("flag absent, none left") << "B rx sf=SIO error=1\nB rx sf=SIO -error" << false;
    QTest::newRow("forbidden outside its window")
        << "A timer name=T2 what=start\n!A tx sf=SIOS\nA timer name=T2 what=expiry" << true;
    QTest::newRow("forbidden inside its window")
        << "A timer name=T2 what=start\n!A tx sf=SIO\nA timer name=T2 what=expiry" << false;
    QTest::newRow("forbidden to the end") << "A timer name=T2 what=expiry\n!A tx sf=SIOS" << false;
    QTest::newRow("forbidden to the end, absent")
        << "A timer name=T2 what=expiry\n!A l3 ind=\"in service\"" << true;
    QTest::newRow("next unit is it") << "A timer name=T2 what=expiry\nnext A tx sf=SIOS" << true;
    QTest::newRow("next unit is not it")
        << "A timer name=T2 what=start\nnext A tx sf=SIOS" << false;
    QTest::newRow("unreadable step") << "A tx sf" << false;
    QTest::newRow("nothing expected") << "# only a comment" << false;
}

void TraceMatchTest::match()
{
    QFETCH(QString, expected);
    QFETCH(bool, matches);
    QString error;
    const auto events = ReadTrace(kTrace, &error);
    const linkconf::MatchResult r = Match(expected, events);
    QVERIFY2(r.ok == matches, qPrintable(r.ok ? QString("matched") : r.why));
}

QTEST_APPLESS_MAIN(TraceMatchTest)
#include "TraceMatch_test.moc"
