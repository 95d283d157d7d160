// The test list of ITU-T Q.781 (MTP level 2 tests) on the real program: each row one test,
// named by its number and title, a scenario for `oks7 --link-sim` with our level 2 at both ends
// (SP A is the one under test, SP B plays the tester's part as far as a level 2 of Q.703 can), the
// signal units between SP A and SP B, the timers and the level 3 indications the test expects,
// matched against the trace as an ordered subsequence (TraceMatch.h). Where a row says so, every
// MSU each level 3 handed down must reach the other level 3 once and in order. The tests the
// simulated configuration cannot express are listed, with why, in docs/link-conformance.md.

#include "FarEnd.h"
#include "LinkRun.h"

#include <QTest>

using namespace linkconf;

namespace {

// Both points powered and started at 100 ms on a terrestrial link: in service after one normal
// proving period, at about 8.3 s.
const QString kUp = QStringLiteral("0 link delay 5\n"
                                   "0 A power-on\n"
                                   "0 B power-on\n"
                                   "100 A start\n"
                                   "100 B start\n");

// The same over a long link (300 ms one way), the proving period set to 8.2 s: each state of the
// alignment lasts long enough to act inside it. A is "aligned" from about 401 to 701 ms (the SIO
// and then the SIN of B arriving), "proving" to about 8901 ms and "aligned ready" until B's first
// FISU arrives at about 9202 ms.
const QString kSlowUp = QStringLiteral("0 link delay 300\n"
                                       "0 A set T4 8200\n"
                                       "0 B set T4 8200\n"
                                       "0 A power-on\n"
                                       "0 B power-on\n"
                                       "100 A start\n"
                                       "100 B start\n");

// The expected steps of a link that reaches "in service" at both ends.
const QString kInService = QStringLiteral("A l3 ind=\"in service\"\n"
                                          "& B l3 ind=\"in service\"\n");

// `count` units of `kind` from `from` on, one every `every` ms, made to fail the check.
QString Corrupt(const char* direction, const char* kind, double from, double every, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("%1 link corrupt %2 next %3\n")
                    .arg(from + i * every)
                    .arg(QLatin1String(direction), QLatin1String(kind));
    return text;
}

QString End(double ms)
{
    return QStringLiteral("%1 link end\n").arg(ms);
}

// The tester as the far end of `--link-wire`: SIO to 200 ms, SIN to 9000 ms (A proves from about
// 200 ms to 8400 ms and then waits in "aligned ready"), then, when `inService`, FISUs to 12000 ms:
// A is in service from about 9000 ms.
FarEnd Aligning(bool inService = true)
{
    FarEnd f;
    f.Until(200, Lssu({}, Status::SIO));
    f.Until(9000, Lssu({}, Status::SIN));
    if (inService)
        f.Until(12000, Fisu({}));
    return f;
}

// A's own lines on the wire: started at 100 ms, the run ending with the far end's octets.
const QString kWireA = QStringLiteral("0 A power-on\n100 A start\n");

// Numbered SIFs of the tester's MSUs.
QByteArray Sif(int n)
{
    return QByteArray::fromHex(QByteArray::number(0xfe000000u + n, 16));
}

enum class Bad { Unit, Aborted };

// In service, the tester sends a unit A must discard (`bad`), FISUs until `resume` ms, then the
// MSU numbered 2 as the first in sequence, and FISUs to 14 s.
FarEnd BadThenGood(const QByteArray& bad, Bad how = Bad::Unit, double resume = 0)
{
    FarEnd f = Aligning();
    if (how == Bad::Aborted)
        f.Aborted(bad);
    else
        f.Unit(bad);
    f.Until(resume, Fisu({}));
    f.Unit(Msu({ 127, 1, 0, 1 }, 0x83, Sif(2)));
    f.Until(14000, Fisu({ 127, 1, 0, 1 }));
    return f;
}

// After `before`: the MSU numbered 2 given to level 3, no other, the link in service throughout.
QString OnlyTheGood(const QString& before)
{
    return before
        + "A l3 ind=msu sif=fe000002\n"
          "!A l3 ind=msu\n"
          "!A l3 ind=\"out of service\"\n";
}

} // namespace

class Q781Test : public QObject
{
    Q_OBJECT
private slots:
    void test_data();
    void test();
};

void Q781Test::test_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("allDelivered");
    QTest::addColumn<QByteArray>("farEnd"); // empty: --link-sim; else --link-wire against it

    auto row = [](const char* name, const QStringList& scenario, const QString& expected,
                   bool allDelivered = false) {
        QTest::newRow(name) << Ordered(scenario) << expected << allDelivered << QByteArray();
    };
    // A row with the written-out tester as SP B: its line ends the run.
    auto wire = [](const char* name, const FarEnd& farEnd, const QString& lines,
                    const QString& expected) {
        QTest::newRow(name) << Ordered({ kWireA, lines, End(farEnd.ms() - 1) }) << expected << false
                            << farEnd.Octets();
    };
    const Header fsn0 { 127, 1, 0, 1 }; // after the tester's first MSU

    // 1 Link state control: expected signal units and orders
    row("1.1 Initialization (power-up)", { "0 A power-on\n0 B power-on\n", End(3000) },
        "A state block=LSC state=\"out of service\"\n"
        "A tx unit=LSSU sf=SIOS\n"
        "!B rx\n" // B's receiver waits for its start
        "!A tx sf=SIO|SIN|SIE\n"
        "!A tx unit=FISU|MSU\n"
        "!A l3 ind=\"in service\"\n");
    row("1.2 Timer T2",
        { "0 A set T2 10000\n0 A power-on\n0 B power-on\n100 A start\n", End(15000) },
        "A timer name=T2 what=start t>=100 t<=101\n"
        "& A tx sf=SIO\n"
        "A rx sf=SIOS\n"
        "!A tx sf=SIN|SIE\n"
        "A timer name=T2 what=expiry t>=10099 t<=10102\n"
        "A tx sf=SIOS t>=10099\n"
        "& A l3 ind=\"out of service\"\n"
        "!A tx sf=SIO|SIN|SIE\n");
    // B's proving is aborted again and again (its AERM sees five errored units every 4 s, and it
    // may try 20 times), so A, whose own proving passed, waits in "aligned ready" for B's FISUs
    // until T1 ends it.
    row("1.4 Timer T1 & Timer T4 (normal)",
        { kUp, "0 A set T1 40000\n0 B set M 20\n", Corrupt("A>B", "any", 2000, 1, 5),
            Corrupt("A>B", "any", 6000, 1, 5), Corrupt("A>B", "any", 10000, 1, 5),
            Corrupt("A>B", "any", 14000, 1, 5), Corrupt("A>B", "any", 18000, 1, 5),
            Corrupt("A>B", "any", 22000, 1, 5), Corrupt("A>B", "any", 26000, 1, 5),
            Corrupt("A>B", "any", 30000, 1, 5), Corrupt("A>B", "any", 34000, 1, 5),
            Corrupt("A>B", "any", 38000, 1, 5), Corrupt("A>B", "any", 42000, 1, 5),
            Corrupt("A>B", "any", 46000, 1, 5), End(52000) },
        "A timer name=T4 what=start\n"
        "A timer name=T4 what=expiry t>=7600 t<=9700\n"
        "A timer name=T1 what=start\n"
        "& A tx unit=FISU\n"
        "!A l3 ind=\"in service\"\n"
        "A timer name=T1 what=expiry t>=47600 t<=49800\n"
        "A tx sf=SIOS\n"
        "& A l3 ind=\"out of service\"\n");
    row("1.5 Normal alignment - correct procedure (FISU)", { kUp, End(12000) },
        "A tx sf=SIOS\n"
        "A tx sf=SIO\n"
        "B rx sf=SIO\n"
        "A tx sf=SIN\n"
        "A timer name=T4 what=start\n"
        "!A tx sf=SIO|SIE|SIOS\n"
        "A timer name=T4 what=expiry t>=7600 t<=9700\n"
        "A tx unit=FISU\n"
        "B rx unit=FISU\n"
            + kInService + "!A l3 ind=\"out of service\"\n");
    row("1.7 Emergency alignment - correct procedure", { kUp, "50 A emergency\n", End(5000) },
        "A tx sf=SIE\n"
        "B rx sf=SIE\n"
        "A timer name=T4|T4e what=start t<=200\n"
        "A timer name=T4|T4e what=expiry t>=500 t<=800\n"
        "A tx unit=FISU\n"
            + kInService + "!A tx sf=SIN\n");
    row("1.8 Normal alignment with PO set (FISU)",
        { kUp, "50 A local-processor-outage\n", End(14000) },
        "A tx sf=SIN\n"
        "A timer name=T4 what=expiry\n"
        "A tx sf=SIPO\n"
        "& A state block=LSC state=\"aligned not ready\"\n"
        "A state block=LSC state=\"processor outage\"\n"
        "& B rx sf=SIPO\n"
        "& B l3 ind=\"remote processor outage\"\n"
        "!A tx unit=FISU|MSU\n"
        "!A l3 ind=\"out of service\"\n");
    row("1.10 Normal alignment with PO set and cleared",
        { kUp, "50 A local-processor-outage\n12000 A local-processor-recovered\n",
            Msus('A', 13000, 10, 3), Msus('B', 13000, 10, 3, 100), End(16000) },
        "A tx sf=SIPO\n"
        "B l3 ind=\"remote processor outage\"\n"
        "A tx unit=FISU t>=12000\n"
        "B l3 ind=\"remote processor recovered\"\n"
        "A tx unit=MSU\n"
        "& B tx unit=MSU\n"
        "!A l3 ind=\"out of service\"\n",
        true);
    row("1.11 Set RPO when \"aligned not ready\"",
        { kUp, "50 A local-processor-outage\n4000 B local-processor-outage\n", End(12000) },
        "A tx sf=SIPO\n"
        "& A state block=LSC state=\"aligned not ready\"\n"
        "A rx sf=SIPO\n"
        "A l3 ind=\"remote processor outage\"\n"
        "& A state block=LSC state=\"processor outage\"\n"
        "!A l3 ind=\"out of service\"\n");
    row("1.12 Set RPO when \"aligned ready\"",
        { kUp, "4000 B local-processor-outage\n", End(12000) },
        "A timer name=T4 what=expiry\n"
        "A tx unit=FISU\n"
        "A rx sf=SIPO\n"
        "A l3 ind=\"remote processor outage\"\n"
        "& A state block=LSC state=\"processor outage\"\n"
        "!A l3 ind=\"out of service\"\n");
    row("1.14 Set and clear LPO when \"initial alignment\"",
        { kUp, "3000 A local-processor-outage\n5000 A local-processor-recovered\n",
            Msus('A', 11000, 10, 3), End(13000) },
        "A timer name=T4 what=start\n"
        "!A tx sf=SIPO\n"
        "A timer name=T4 what=expiry\n"
        "A tx unit=FISU\n"
            + kInService + "!A tx sf=SIPO\n",
        true);
    row("1.15 Set and clear LPO when \"aligned ready\"",
        { kSlowUp, "9000 A local-processor-outage\n9100 A local-processor-recovered\n",
            End(12000) },
        "A timer name=T4 what=expiry t>=8800 t<=9000\n"
        "A tx unit=FISU\n"
        "A tx sf=SIPO t>=9000\n"
        "A tx unit=FISU t>=9100\n"
        "A l3 ind=\"in service\"\n"
        "!A l3 ind=\"out of service\"\n");
    // As 1.4, with A's own processor outage: A waits in "aligned not ready".
    row("1.16 Timer T1 in \"aligned not ready\" state",
        { kUp, "0 A set T1 40000\n0 B set M 20\n50 A local-processor-outage\n",
            Corrupt("A>B", "any", 2000, 1, 5), Corrupt("A>B", "any", 6000, 1, 5),
            Corrupt("A>B", "any", 10000, 1, 5), Corrupt("A>B", "any", 14000, 1, 5),
            Corrupt("A>B", "any", 18000, 1, 5), Corrupt("A>B", "any", 22000, 1, 5),
            Corrupt("A>B", "any", 26000, 1, 5), Corrupt("A>B", "any", 30000, 1, 5),
            Corrupt("A>B", "any", 34000, 1, 5), Corrupt("A>B", "any", 38000, 1, 5),
            Corrupt("A>B", "any", 42000, 1, 5), Corrupt("A>B", "any", 46000, 1, 5), End(52000) },
        "A timer name=T4 what=expiry\n"
        "A tx sf=SIPO\n"
        "& A timer name=T1 what=start\n"
        "A timer name=T1 what=expiry t>=47600 t<=49800\n"
        "A tx sf=SIOS\n"
        "& A l3 ind=\"out of service\"\n");
    row("1.17 No SIO sent during normal proving period", { kUp, End(10000) },
        "A timer name=T4 what=start\n"
        "!A tx sf=SIO|SIOS|SIE\n"
        "A timer name=T4 what=expiry\n");
    row("1.18 Set and cease emergency prior to \"start alignment\"",
        { kUp, "50 A emergency\n80 A emergency-ceases\n", End(10000) },
        "A tx sf=SIN\n"
        "A timer name=T4 what=start\n"
        "A timer name=T4 what=expiry t>=7600\n"
        "!A tx sf=SIE\n"
        "!B rx sf=SIE\n");
    row("1.19 Set emergency while in \"not aligned\" state",
        { "0 A power-on\n0 B power-on\n100 A start\n1000 A emergency\n2000 B start\n", End(5000) },
        "A tx sf=SIO\n"
        "!A tx sf=SIN\n"
        "A tx sf=SIE t>=2000\n"
        "A timer name=T4|T4e what=expiry t<=2800\n"
            + kInService);
    row("1.20 Set emergency when \"aligned\"", { kSlowUp, "500 A emergency\n", End(4000) },
        "A tx sf=SIN t<=500\n"
        "A tx sf=SIE t>=500\n"
        "A timer name=T4|T4e what=start\n"
        "A timer name=T4|T4e what=expiry t<=1500\n"
            + kInService);
    row("1.21 Both ends set emergency", { kUp, "50 A emergency\n50 B emergency\n", End(4000) },
        "A tx sf=SIE\n"
        "& B tx sf=SIE\n"
        "A timer name=T4|T4e what=expiry t<=800\n"
        "& B timer name=T4|T4e what=expiry t<=800\n"
            + kInService + "!A tx sf=SIN\n!B tx sf=SIN\n");
    row("1.22 Individual end sets emergency", { kUp, "50 B emergency\n", End(4000) },
        "A tx sf=SIN\n"
        "& B tx sf=SIE\n"
        "A timer name=T4|T4e what=expiry t<=800\n"
            + kInService + "!A tx sf=SIE\n");
    row("1.23 Set emergency during normal proving", { kUp, "3000 A emergency\n", End(6000) },
        "A tx sf=SIN\n"
        "A timer name=T4 what=start t<=200\n"
        "A tx sf=SIE t>=3000\n"
        "A timer name=T4|T4e what=expiry t>=3400 t<=3700\n"
            + kInService);
    row("1.24 No SIO sent during emergency alignment",
        { kUp, "50 A emergency\n50 B emergency\n", End(3000) },
        "A timer name=T4|T4e what=start\n"
        "!A tx sf=SIO|SIOS|SIN\n"
        "A timer name=T4|T4e what=expiry\n");
    row("1.25 Deactivation during initial alignment", { kUp, "3000 A stop\n", End(8000) },
        "A timer name=T4 what=start\n"
        "A tx sf=SIOS t>=3000\n"
        "& A timer name=T4 what=stop\n"
        "B rx sf=SIOS\n"
        "!A l3 ind=\"in service\"\n"
        "!A tx unit=FISU\n");
    row("1.26 Deactivation during aligned state", { kSlowUp, "500 A stop\n", End(4000) },
        "A tx sf=SIN t<=500\n"
        "A tx sf=SIOS t>=500\n"
        "!A tx sf=SIO|SIN|SIE\n"
        "!A timer name=T4 what=start\n"
        "!A l3 ind=\"in service\"\n");
    row("1.27 Deactivation during aligned not ready",
        { kSlowUp, "50 A local-processor-outage\n9000 A stop\n", End(12000) },
        "A tx sf=SIPO\n"
        "& A state block=LSC state=\"aligned not ready\"\n"
        "A tx sf=SIOS t>=9000\n"
        "!A tx unit=FISU|MSU\n"
        "!A l3 ind=\"in service\"\n");
    // B leaves service and starts again at once: the next unit it sends is an SIO.
    row("1.28 SIO received during link in service",
        { kUp, "12000 B stop\n12000 B start\n", End(16000) },
        "A l3 ind=\"in service\"\n"
        "B tx sf=SIO t>=12000\n"
        "A rx sf=SIO\n"
        "A l3 ind=\"out of service\"\n"
        "& A tx sf=SIOS\n");
    row("1.30 Deactivation during LPO",
        { kUp, "12000 A local-processor-outage\n13000 A stop\n", End(15000) },
        "A tx sf=SIPO t>=12000\n"
        "A tx sf=SIOS t>=13000\n"
        "B rx sf=SIOS\n"
        "B l3 ind=\"out of service\"\n");
    row("1.31 Deactivation during RPO",
        { kUp, "12000 B local-processor-outage\n13000 A stop\n", End(15000) },
        "A l3 ind=\"remote processor outage\"\n"
        "A tx sf=SIOS t>=13000\n"
        "!A tx unit=FISU\n");
    row("1.32 Deactivation during the second proving period",
        { kUp, Corrupt("B>A", "lssu", 2000, 1, 5), "10000 A stop\n", End(14000) },
        "A timer name=T4 what=start\n"
        "A rx error=1 t>=2000\n"
        "A timer name=T4 what=expiry t>=7600\n"
        "& A timer name=T4 what=start t>=7600\n"
        "A tx sf=SIOS t>=10000\n"
        "& A timer name=T4 what=stop\n"
        "!A l3 ind=\"in service\"\n"
        "!A tx unit=FISU\n");

    // 2 Link state control: unexpected signal units and orders, each ignored
    row("2.1 Unexpected signal units/orders in \"out of service\" state",
        { "0 A power-on\n0 B power-on\n100 B emergency\n100 B start\n"
          "500 A emergency-ceases\n500 A local-processor-recovered\n500 A stop\n"
          "600 A congestion-abates\n",
            End(3000) },
        "B tx sf=SIO t>=100\n"
        "!A tx sf=SIO|SIN|SIE|SIPO|SIB\n"
        "!A tx unit=FISU|MSU\n"
        "!A l3 ind=\"in service\"\n");
    row("2.2 Unexpected signal units/orders in \"not aligned\" state",
        { "0 A power-on\n0 B power-on\n0 A set T2 10000\n100 A start\n"
          "1000 A start\n1000 A local-processor-recovered\n1000 A emergency-ceases\n",
            End(12000) },
        "A tx sf=SIO\n"
        "A rx sf=SIOS\n"
        "!A tx sf=SIN|SIE|SIOS\n"
        "!A l3 ind=\"out of service\"\n"
        "!A timer name=T2 what=expiry|start\n"
        "A timer name=T2 what=expiry t>=10099\n");
    row("2.3 Unexpected signal units/orders in \"aligned\" state",
        { kSlowUp, "500 A start\n500 A local-processor-recovered\n500 A emergency-ceases\n",
            End(12000) },
        "A tx sf=SIN t<=500\n"
        "A timer name=T4 what=start\n"
        "A timer name=T4 what=expiry t>=8800\n"
            + kInService);
    row("2.4 Unexpected signal units/orders in \"proving\" state",
        { kUp, "3000 A start\n3000 A local-processor-recovered\n3000 A emergency-ceases\n",
            End(12000) },
        "A timer name=T4 what=start\n"
        "!A timer name=T4 what=start|stop\n"
        "A timer name=T4 what=expiry t>=7600\n"
            + kInService);
    row("2.5 Unexpected signal units/orders in \"aligned ready\" state",
        { kSlowUp, "9000 A start\n9000 A local-processor-recovered\n9000 A emergency-ceases\n",
            End(12000) },
        "A timer name=T4 what=expiry t<=9000\n"
        "!A tx sf=SIOS|SIPO|SIO|SIN|SIE\n"
        "A l3 ind=\"in service\" t>=9100\n"
        "!A l3 ind=\"out of service\"\n");
    row("2.6 Unexpected signal units/orders in \"aligned not ready\" state",
        { kSlowUp, "50 A local-processor-outage\n9000 A start\n9000 A local-processor-outage\n",
            End(12000) },
        "A state block=LSC state=\"aligned not ready\"\n"
        "!A tx sf=SIOS|SIO|SIN|SIE\n"
        "!A tx unit=FISU\n"
        "A state block=LSC state=\"processor outage\" t>=9100\n"
        "!A l3 ind=\"out of service\"\n");
    row("2.7 Unexpected signal units/orders in \"in service\" state",
        { kUp,
            "12000 A start\n12000 A emergency\n12000 A emergency-ceases\n"
            "12000 A local-processor-recovered\n12000 B emergency\n",
            Msus('A', 12100, 10, 5), Msus('B', 12100, 10, 5, 100), End(15000) },
        "A l3 ind=\"in service\"\n"
        "!A tx unit=LSSU\n"
        "!A l3 ind=\"out of service\"\n"
        "B l3 ind=msu t>=12100\n",
        true);
    row("2.8 Unexpected signal units/orders in \"processor outage\" state",
        { kUp,
            "12000 A local-processor-outage\n12500 A start\n12500 A local-processor-outage\n"
            "12500 A emergency\n14000 A local-processor-recovered\n",
            End(16000) },
        "A tx sf=SIPO t>=12000\n"
        "!A tx sf=SIOS|SIO|SIN|SIE\n"
        "!A tx unit=FISU\n"
        "A tx unit=FISU t>=14000\n"
        "B l3 ind=\"remote processor recovered\"\n"
        "!A l3 ind=\"out of service\"\n");

    // 3 Transmission failure: the link broken in each state; SP A leaves it out of service
    // Broken just before both provings end: what B sent before is still on the way and keeps A
    // proving, B's FISUs never come.
    row("3.1 Link aligned ready (break Tx path)", { kSlowUp, "8800 link break\n", End(14000) },
        "A timer name=T4 what=expiry t>=8800\n"
        "A tx unit=FISU\n"
        "!A l3 ind=\"in service\"\n"
        "A l3 ind=\"out of service\" t>=9100\n"
        "& A tx sf=SIOS t>=9100\n");
    row("3.3 Link aligned not ready (break Tx path)",
        { kSlowUp, "50 A local-processor-outage\n8800 link break\n", End(14000) },
        "A tx sf=SIPO\n"
        "!A l3 ind=\"in service\"\n"
        "A l3 ind=\"out of service\" t>=8950\n"
        "& A tx sf=SIOS t>=8950\n");
    row("3.5 Link in service (break Tx path)", { kUp, "12000 link break\n", End(16000) },
        "A l3 ind=\"in service\"\n"
        "A l3 ind=\"out of service\" t>=12000 t<=14000\n"
        "& A tx sf=SIOS t>=12000\n");
    row("3.7 Link in processor outage (break Tx path)",
        { kUp, "12000 A local-processor-outage\n13000 link break\n", End(17000) },
        "A tx sf=SIPO t>=12000\n"
        "A l3 ind=\"out of service\" t>=13000 t<=15000\n"
        "& A tx sf=SIOS t>=13000\n");

    // 4 Processor outage control
    row("4.1 Set and clear LPO while link in service",
        { kUp, "12000 A local-processor-outage\n14000 A local-processor-recovered\n",
            Msus('A', 14500, 10, 3), Msus('B', 14500, 10, 3, 100), End(16000) },
        "A tx sf=SIPO t>=12000\n"
        "B l3 ind=\"remote processor outage\"\n"
        "A tx unit=FISU t>=14000\n"
        "B l3 ind=\"remote processor recovered\"\n"
        "B l3 ind=msu\n"
        "& A l3 ind=msu\n"
        "!A l3 ind=\"out of service\"\n",
        true);
    row("4.2 RPO during LPO",
        { kUp, "12000 A local-processor-outage\n13000 B local-processor-outage\n", End(15000) },
        "A tx sf=SIPO t>=12000\n"
        "A rx sf=SIPO t>=13000\n"
        "A l3 ind=\"remote processor outage\"\n"
        "!A l3 ind=\"out of service\"\n");
    row("4.3 Clear LPO when \"both processor outage\"",
        { kUp,
            "12000 A local-processor-outage\n13000 B local-processor-outage\n"
            "14000 A local-processor-recovered\n",
            End(16000) },
        "A l3 ind=\"remote processor outage\"\n"
        "A tx unit=FISU t>=14000\n"
        "B l3 ind=\"remote processor recovered\"\n"
        "!A tx sf=SIPO\n"
        "!A l3 ind=\"out of service\"\n");

    // 6 SUERM check
    row("6.1 Error rate of 1 in 256 - link remains in service",
        { kUp, Corrupt("B>A", "any", 11000, 250, 80), Msus('B', 11000, 200, 100, 100), End(32000) },
        "A l3 ind=\"in service\"\n"
        "A rx error=1 t>=11000\n"
        "!A l3 ind=\"out of service\"\n",
        true);
    row("6.2 Error rate of 1 in 254 - link out of service",
        { kUp, Corrupt("B>A", "any", 11000, 40, 400), End(30000) },
        "A l3 ind=\"in service\"\n"
        "A rx error=1 t>=11000\n"
        "A l3 ind=\"out of service\" t>=12000 t<=20000\n"
        "& A tx sf=SIOS\n");
    row("6.3 Consecutive corrupt SUs", { kUp, Corrupt("B>A", "any", 12000, 1, 80), End(16000) },
        "A l3 ind=\"in service\"\n"
        "A rx error=1 t>=12000\n"
        "A l3 ind=\"out of service\" t>=12040 t<=12200\n"
        "& A tx sf=SIOS\n");
    row("6.4 Time controlled break of the link",
        { kUp, "12000 link break\n12400 link restore\n", End(16000) },
        "A l3 ind=\"in service\"\n"
        "A l3 ind=\"out of service\" t>=12100 t<=12400\n"
        "& A tx sf=SIOS\n");

    // 7 AERM check: errored units during a normal proving period; Ti = 4, Te = 1
    row("7.1 Error rate below the normal threshold",
        { kUp, Corrupt("B>A", "lssu", 3000, 1, 3), End(10000) },
        "A timer name=T4 what=start\n"
        "A rx error=1 t>=3000\n"
        "!A timer name=T4 what=start|stop\n"
        "A timer name=T4 what=expiry\n"
        "next A timer name=T1 what=start\n" // the proving passed: "aligned ready"
            + kInService);
    row("7.2 Error rate at the normal threshold",
        { kUp, Corrupt("B>A", "lssu", 3000, 1, 4), End(12000) },
        "A timer name=T4 what=start t<=200\n"
        "A rx error=1 t>=3000\n"
        "!A timer name=T4 what=start|stop\n"
        "A timer name=T4 what=expiry t>=7600 t<=9700\n"
        "next A timer name=T1 what=start\n" // the proving passed: "aligned ready"
            + kInService);
    row("7.3 Error rate above the normal threshold",
        { kUp, Corrupt("B>A", "lssu", 3000, 1, 8), End(20000) },
        "A timer name=T4 what=start t<=200\n"
        "A rx error=1 t>=3000\n"
        "A timer name=T4 what=expiry t>=7600 t<=9700\n"
        "next A timer name=T4 what=start\n"
        "A timer name=T4 what=expiry t>=15200\n"
            + kInService);
    row("7.4 Error rate at the emergency threshold",
        { kUp, "50 A emergency\n50 B emergency\n", Corrupt("B>A", "lssu", 300, 1, 1), End(3000) },
        "A timer name=T4|T4e what=start t<=200\n"
        "A rx sf=SIE error=1 t>=300\n"
        "!A timer name=T4|T4e what=start|stop\n"
        "A timer name=T4|T4e what=expiry t>=500 t<=800\n"
        "next A timer name=T1 what=start\n" // the proving passed: "aligned ready"
            + kInService);

    // An acknowledgement takes more than 600 ms over a 300 ms link, T7 is 500 ms.
    const QString kLongLinkShortT7 = QStringLiteral("0 link delay 300\n0 A set T7 500\n"
                                                    "0 A power-on\n0 B power-on\n"
                                                    "100 A start\n100 B start\n");
    const QString kAckTooLate = QStringLiteral("A l3 ind=\"in service\"\n"
                                               "A tx unit=MSU\n"
                                               "& A timer name=T7 what=start\n"
                                               "A timer name=T7 what=expiry t>=12500 t<=12600\n"
                                               "A l3 ind=\"out of service\"\n"
                                               "& A tx sf=SIOS\n");

    // 8 Transmission and reception control (basic)
    row("8.1 MSU transmission and reception (basic)",
        { kUp, Msus('A', 12000, 5, 5), Msus('B', 12000, 7, 4, 100), End(14000) },
        "A tx unit=MSU fsn=0\n"
        "B l3 ind=msu sif=00000000\n"
        "B tx bsn=0\n"
        "A rx bsn=0\n"
        "A tx unit=MSU fsn=4\n"
        "& B tx unit=MSU fsn=3\n"
        "!A tx unit=MSU fsn=5\n"
        "!B tx unit=MSU fsn=4\n",
        true);
    row("8.2 Negative acknowledgement of an MSU",
        { kUp, "0 A set method basic\n0 B set method basic\n", Msus('A', 12000, 0, 4),
            "12000 link corrupt A>B next msu\n", End(14000) },
        "A tx unit=MSU fsn=0 fib=1\n"
        "B rx unit=MSU fsn=0 error=1\n"
        "B rx unit=MSU fsn=1 -error\n"
        "next B tx bib=0 t<=12010\n"
        "A rx bib=0\n"
        "A tx unit=MSU fsn=0 fib=0\n"
        "A tx unit=MSU fsn=1 fib=0\n"
        "B l3 ind=msu sif=00000000\n"
        "B l3 ind=msu sif=00000001\n",
        true);
    // Over a long link more MSUs are sent than 127 can wait for their acknowledgement.
    row("8.3 Check RTB full", { kSlowUp, Msus('A', 12000, 0, 200), End(20000) },
        "A tx unit=MSU fsn=126\n"
        "next A tx unit=FISU\n"
        "!A tx unit=MSU fsn=127\n"
        "A rx bsn>=0\n"
        "A tx unit=MSU fsn=127\n"
        "B l3 ind=msu sif=000000c7\n",
        true);
    // The first sending and its first retransmission both fail the check.
    row("8.6 Erroneous retransmission - single MSU",
        { kUp, Msus('A', 12000, 0, 1), "12000 link corrupt A>B next msu\n",
            "12005 link corrupt A>B next msu\n", End(14000) },
        "A tx unit=MSU fsn=0\n"
        "B rx unit=MSU error=1\n"
        "A tx unit=MSU fsn=0\n"
        "B rx unit=MSU error=1\n"
        "A tx unit=MSU fsn=0\n"
        "B rx unit=MSU fsn=0 -error\n"
        "B l3 ind=msu sif=00000000\n",
        true);
    row("8.12 Excessive delay of acknowledgement (basic)",
        { kLongLinkShortT7, Msus('A', 12000, 0, 1), End(15000) }, kAckTooLate);
    row("8.13 Level 3 stop command (basic)", { kUp, "12000 A stop\n", End(14000) },
        "A l3 ind=\"in service\"\n"
        "A tx sf=SIOS t>=12000\n"
        "& A state block=LSC state=\"out of service\"\n"
        "B rx sf=SIOS\n"
        "B l3 ind=\"out of service\"\n"
        "!A tx unit=FISU\n");

    // 9 Transmission and reception control (PCR)
    const QString pcr = QStringLiteral("0 A set method pcr\n0 B set method pcr\n");
    row("9.1 MSU transmission and reception (PCR)",
        { kUp, pcr, Msus('A', 12000, 5, 5), Msus('B', 12000, 7, 4, 100), End(14000) },
        "A tx unit=MSU fsn=0\n"
        "B l3 ind=msu sif=00000000\n"
        "B tx bsn=0\n"
        "A tx unit=MSU fsn=4\n"
        "& B tx unit=MSU fsn=3\n",
        true);
    // While nothing new waits, the unacknowledged MSUs go again; a new MSU goes before them.
    row("9.2 Priority control",
        { kSlowUp, pcr, Msus('A', 12000, 0, 1), Msus('A', 12100, 0, 1, 1), End(14000) },
        "A tx unit=MSU fsn=0 t<=12002\n"
        "A tx unit=MSU fsn=0 t>=12098.5 t<=12100\n"
        "next A tx unit=MSU fsn=1 t>=12100 t<=12102\n"
        "!A tx unit=FISU\n"
        "A rx bsn=1\n",
        true);
    row("9.3 Forced retransmission with the value N1",
        { kSlowUp, pcr, "0 A set N1 4\n", Msus('A', 12000, 0, 8), End(15000) },
        "A tx unit=MSU fsn=3\n"
        "next A tx unit=MSU fsn=0\n"
        "next A tx unit=MSU fsn=1\n"
        "next A tx unit=MSU fsn=2\n"
        "next A tx unit=MSU fsn=3\n"
        "A tx unit=MSU fsn=7\n",
        true);
    // Four octets of SIF and one of SIO: 5 octets an MSU, so 20 octets are four MSUs.
    row("9.4 Forced retransmission with the value N2",
        { kSlowUp, pcr, "0 A set N2 20\n", Msus('A', 12000, 0, 8), End(15000) },
        "A tx unit=MSU fsn=0\n"
        "A tx unit=MSU fsn=3\n"
        "next A tx unit=MSU fsn=0\n"
        "A tx unit=MSU fsn=7\n",
        true);
    row("9.6 Reception of forced retransmission",
        { kSlowUp, pcr, "0 A set N1 4\n", Msus('A', 12000, 0, 8), End(15000) },
        "B rx unit=MSU fsn=3\n"
        "B rx unit=MSU fsn=0\n"
        "B l3 ind=msu sif=00000007\n",
        true);
    row("9.11 Excessive delay of acknowledgement (PCR)",
        { kLongLinkShortT7, pcr, Msus('A', 12000, 0, 1), End(15000) }, kAckTooLate);
    row("9.13 Level 3 stop command (PCR)", { kUp, pcr, "12000 A stop\n", End(14000) },
        "A l3 ind=\"in service\"\n"
        "A tx sf=SIOS t>=12000\n"
        "B l3 ind=\"out of service\"\n"
        "!A tx unit=FISU\n");

    // 10 Congestion control: B's receiving congests
    row("10.1 Congestion abatement",
        { kUp, "12000 B congestion-onset\n13000 B congestion-abates\n", Msus('A', 12000, 20, 20),
            End(16000) },
        "B tx sf=SIB t>=12000 t<=12002\n"
        "A rx sf=SIB\n"
        "& A timer name=T6 what=start\n"
        "B tx sf=SIB t>=12099 t<=12102\n" // again every T5
        "B tx unit=FISU|MSU t>=13000\n"
        "A timer name=T6 what=stop t>=13000\n"
        "!B tx sf=SIB\n"
        "!A l3 ind=\"out of service\"\n",
        true);
    row("10.2 Timer T7",
        { kUp, "0 A set T7 500\n0 A set T6 6000\n12000 B congestion-onset\n",
            "14000 B congestion-abates\n", Msus('A', 12000, 20, 20), End(17000) },
        "B tx sf=SIB t>=12000\n"
        "!A timer name=T7 what=expiry\n"
        "B tx unit=FISU|MSU t>=14000\n"
        "!A l3 ind=\"out of service\"\n",
        true);
    row("10.3 Timer T6",
        { kUp, "0 A set T6 3000\n12000 B congestion-onset\n", Msus('A', 12000, 20, 5), End(17000) },
        "B tx sf=SIB t>=12000\n"
        "A timer name=T6 what=start\n"
        "!A timer name=T6 what=stop\n"
        "A timer name=T6 what=expiry t>=15000 t<=15200\n"
        "A l3 ind=\"out of service\"\n"
        "& A tx sf=SIOS\n");

    // The tester written out bit by bit (FarEnd.h) as SP B of `--link-wire`.
    {
        // FISUs, MSUs, SIPO and SIB where A waits for SIO, SIN or SIE: all ignored, T2 ends it.
        FarEnd f;
        while (f.ms() < 3000) {
            f.Unit(Fisu({}));
            f.Unit(Msu(fsn0, 0x83, Sif(1)));
            f.Unit(Lssu({}, Status::SIPO));
            f.Unit(Lssu({}, Status::SIB));
        }
        f.Until(7000, Lssu({}, Status::SIOS));
        wire("2.2 Unexpected signal units/orders in \"not aligned\" state (units)", f, {},
            "A tx sf=SIO\n"
            "A rx unit=MSU\n"
            "& A rx sf=SIPO\n"
            "& A rx sf=SIB\n"
            "!A tx sf=SIN|SIE\n"
            "!A l3 ind=msu\n"
            "A timer name=T2 what=expiry t>=5099 t<=5101\n"
            "A l3 ind=\"out of service\"\n");
    }
    {
        // In "aligned" (from A's first SIO to the tester's first SIN) and in "proving": FISUs,
        // MSUs and SIPOs, all ignored.
        FarEnd f;
        f.Until(300, Lssu({}, Status::SIO));
        while (f.ms() < 1000) {
            f.Unit(Fisu({}));
            f.Unit(Msu(fsn0, 0x83, Sif(1)));
            f.Unit(Lssu({}, Status::SIPO));
        }
        f.Until(3000, Lssu({}, Status::SIN));
        for (int i = 0; i < 20; ++i) {
            f.Unit(Fisu({}));
            f.Unit(Msu(fsn0, 0x83, Sif(1)));
            f.Unit(Lssu({}, Status::SIPO));
            f.Unit(Lssu({}, Status::SIN));
        }
        f.Until(10000, Lssu({}, Status::SIN));
        f.Until(12000, Fisu({}));
        wire("2.3 Unexpected signal units/orders in \"aligned\" state (units)", f, {},
            "A tx sf=SIN\n"
            "A rx unit=MSU t<=1000\n"
            "& A rx sf=SIPO t<=1000\n"
            "!A timer name=T4 what=start\n"
            "A timer name=T4 what=start t>=1000 t<=1010\n"
            "!A l3 ind=msu\n"
            "A l3 ind=\"in service\"\n");
        wire("2.4 Unexpected signal units/orders in \"proving\" state (units)", f, {},
            "A timer name=T4 what=start t>=1000 t<=1010\n"
            "A rx unit=MSU t>=3000\n"
            "& A rx sf=SIPO t>=3000\n"
            "!A timer name=T4 what=start|stop\n"
            "!A tx sf=SIO|SIOS|SIE\n"
            "A timer name=T4 what=expiry t>=9100 t<=9300\n"
            "!A l3 ind=msu\n"
            "A l3 ind=\"in service\"\n");
    }
    {
        FarEnd f;
        f.Until(5000, Lssu({}, Status::SIO));
        wire("1.3 Timer T3", f, {},
            "A tx sf=SIN\n"
            "& A timer name=T3 what=start\n"
            "!A timer name=T4 what=start\n"
            "A timer name=T3 what=expiry t>=1500 t<=1700\n"
            "A tx sf=SIOS\n"
            "& A l3 ind=\"out of service\"\n");
    }
    // An MSU, not a FISU, first after the proving.
    FarEnd msuFirst = Aligning(false);
    msuFirst.Unit(Msu(fsn0, 0x83, Sif(1)));
    msuFirst.Until(12000, Fisu(fsn0));
    {
        const FarEnd& f = msuFirst;
        wire("1.6 Normal alignment - correct procedure (MSU)", f, {},
            "A timer name=T4 what=expiry\n"
            "A tx unit=FISU\n"
            "!A rx unit=FISU\n"
            "A rx unit=MSU fsn=0 t>=9000\n"
            "A l3 ind=\"in service\"\n"
            "& A l3 ind=msu sif=fe000001\n"
            "!A l3 ind=\"out of service\"\n");
    }
    {
        const FarEnd& f = msuFirst;
        wire("1.9 Normal alignment with PO set (MSU)", f, "50 A local-processor-outage\n",
            "A tx sf=SIPO\n"
            "& A state block=LSC state=\"aligned not ready\"\n"
            "A rx unit=MSU fsn=0 t>=9000\n"
            "A state block=LSC state=\"processor outage\"\n"
            "!A l3 ind=\"out of service\"\n");
    }
    for (const auto& [name, status] :
        { std::pair { "1.33 SIO received instead of FISUs", Status::SIO },
            std::pair { "1.34 SIOS received instead of FISUs", Status::SIOS } }) {
        FarEnd f = Aligning(false);
        f.Until(12000, Lssu({}, status));
        wire(name, f, {},
            QStringLiteral("A timer name=T4 what=expiry\n"
                           "A tx unit=FISU\n"
                           "!A l3 ind=\"in service\"\n"
                           "A rx sf=%1 t>=9000\n"
                           "A l3 ind=\"out of service\" t<=9100\n"
                           "& A tx sf=SIOS\n")
                .arg(status == Status::SIO ? "SIO" : "SIOS"));
    }
    // FISUs with FIB 0 where no retransmission was asked for: from the end of the proving, and
    // from 12 s on.
    FarEnd badFibAligned = Aligning(false);
    badFibAligned.Until(12000, Fisu({ 127, 1, 127, 0 }));
    FarEnd badFibLater = Aligning();
    badFibLater.Until(14000, Fisu({ 127, 1, 127, 0 }));
    const QString failsOnFib = QStringLiteral("A l3 ind=\"out of service\" t<=%1\n"
                                              "& A tx sf=SIOS\n");
    wire("3.2 Link aligned ready (corrupt FIBs - basic)", badFibAligned, {},
        "A timer name=T4 what=expiry\n"
        "A rx unit=FISU fib=0 t>=9000\n"
            + failsOnFib.arg(9100));
    wire("3.4 Link aligned not ready (corrupt FIBs - basic)", badFibAligned,
        "50 A local-processor-outage\n",
        "A tx sf=SIPO\n"
        "& A state block=LSC state=\"aligned not ready\"\n"
        "A rx unit=FISU fib=0 t>=9000\n"
            + failsOnFib.arg(9100));
    wire("3.6 Link in service (corrupt FIBs - basic)", badFibLater, {},
        "A l3 ind=\"in service\"\n"
        "A rx unit=FISU fib=0 t>=12000\n"
            + failsOnFib.arg(12100));
    wire("3.8 Link in processor outage (corrupt FIBs - basic)", badFibLater,
        "10000 A local-processor-outage\n",
        "A l3 ind=\"in service\"\n"
        "A tx sf=SIPO t>=10000\n"
        "A rx unit=FISU fib=0 t>=12000\n"
            + failsOnFib.arg(12100));
    wire("5.1 More than 7 ones between MSU opening and closing flags",
        BadThenGood(Msu(fsn0, 0x83, Sif(1)), Bad::Aborted), {},
        OnlyTheGood("A l3 ind=\"in service\"\n"
                    "!A l3 ind=msu\n"
                    "A rx unit=MSU fsn=0 -error t>=12000\n"));
    wire("5.2 Greater than maximum signal unit length",
        BadThenGood(Msu(fsn0, 0x83, QByteArray(273, char(0x5a)))), {},
        OnlyTheGood("A l3 ind=\"in service\"\n!A l3 ind=msu\n"));
    wire("5.3 Below minimum signal unit length", BadThenGood(QByteArray::fromHex("ff81")), {},
        OnlyTheGood("A l3 ind=\"in service\"\n!A l3 ind=msu\n"));
    {
        FarEnd f = Aligning();
        for (int i = 0; f.ms() < 14000; ++i) {
            f.Unit(Fisu({}));
            f.Flags(i % 4);
        }
        wire("5.4 Reception of single and multiple flags between FISUs", f, {},
            "A l3 ind=\"in service\"\n"
            "& A rx unit=FISU repeat>=4000\n" // every FISU from 9 s to 14 s, none in error
            "!A rx error=1\n"
            "!A l3 ind=\"out of service\"\n");
    }
    {
        FarEnd f = Aligning();
        for (int i = 0; i < 10; ++i) {
            f.Unit(Msu({ 127, 1, i, 1 }, 0x83, Sif(i)));
            f.Flags(i % 4);
        }
        f.Until(14000, Fisu({ 127, 1, 9, 1 }));
        QString expected = "A l3 ind=\"in service\"\n";
        for (int i = 0; i < 10; ++i)
            expected += QStringLiteral("A l3 ind=msu sif=%1\n").arg(0xfe000000u + i, 0, 16);
        wire("5.5 Reception of single and multiple flags between MSUs", f, {},
            expected + "!A l3 ind=msu\n!A rx error=1\n");
    }
    // The SUERM's threshold exactly: 63 units in a row fail their check, or 64.
    for (const int bad : { 63, 64 }) {
        FarEnd f = Aligning();
        for (int i = 0; i < bad; ++i)
            f.Unit(Fisu({}), false);
        f.Until(14000, Fisu({}));
        const QString name = QStringLiteral("6.3 Consecutive corrupt SUs (wire, %1)").arg(bad);
        wire(qPrintable(name), f, {},
            bad < 64 ? QStringLiteral("A l3 ind=\"in service\"\n"
                                      "A rx error=1 t>=12000\n"
                                      "!A l3 ind=\"out of service\"\n")
                     : QStringLiteral("A l3 ind=\"in service\"\n"
                                      "A rx error=1 t>=12000\n"
                                      "A l3 ind=\"out of service\" t<=12060\n"
                                      "& A tx sf=SIOS\n"));
    }
    // FIB 0 where no retransmission was asked for.
    wire("8.4 Single MSU with erroneous FIB",
        BadThenGood(Msu({ 127, 1, 0, 0 }, 0x83, Sif(1)), Bad::Unit, 12100), {},
        OnlyTheGood("A rx unit=MSU fib=0 t>=12000\n!A l3 ind=msu sif=fe000001\n"));
    {
        FarEnd f = Aligning();
        f.Unit(Msu(fsn0, 0x83, Sif(1)));
        f.Unit(Msu(fsn0, 0x83, Sif(1)));
        f.Until(14000, Fisu(fsn0));
        wire("8.5 Duplicated FSN", f, {},
            "A rx unit=MSU fsn=0\n"
            "A l3 ind=msu sif=fe000001\n"
            "A rx unit=MSU fsn=0\n"
            "!A l3 ind=msu\n"
            "!A l3 ind=\"out of service\"\n");
    }
    {
        FarEnd f = Aligning();
        f.Unit(Fisu({ 127, 1, 127, 0 }));
        f.Until(14000, Fisu({}));
        wire("8.8 Single FISU with corrupt FIB", f, {},
            "A l3 ind=\"in service\"\n"
            "A rx unit=FISU fib=0 t>=12000\n"
            "!A l3 ind=\"out of service\"\n");
    }
    {
        FarEnd f = Aligning();
        f.Unit(Fisu({ 127, 1, 127, 0 }));
        f.Until(14000, Lssu({}, Status::SIPO));
        wire("8.9 Single FISU prior to RPO being set", f, {},
            "A l3 ind=\"in service\"\n"
            "A rx unit=FISU fib=0 t>=12000\n"
            "A rx sf=SIPO\n"
            "A l3 ind=\"remote processor outage\"\n"
            "!A l3 ind=\"out of service\"\n");
    }
    // BSN 50: A has sent nothing numbered 50.
    wire("8.10 Abnormal BSN - single MSU",
        BadThenGood(Msu({ 50, 1, 0, 1 }, 0x83, Sif(1)), Bad::Unit, 12100), {},
        OnlyTheGood("A rx unit=MSU bsn=50 t>=12000\n!A l3 ind=msu sif=fe000001\n"));
    {
        FarEnd f = Aligning();
        f.Unit(Fisu({ 50, 1, 127, 1 }));
        f.Unit(Fisu({ 50, 1, 127, 1 }));
        f.Until(14000, Fisu({}));
        wire("8.11 Abnormal BSN - two consecutive FISUs", f, {},
            "A l3 ind=\"in service\"\n"
            "A rx unit=FISU bsn=50 t>=12000\n"
            "A l3 ind=\"out of service\" t<=12100\n"
            "& A tx sf=SIOS\n");
    }
    // The same under preventive cyclic retransmission.
    const QString pcrA = QStringLiteral("0 A set method pcr\n");
    wire("9.8 Abnormal BSN - single MSU (PCR)",
        BadThenGood(Msu({ 50, 1, 0, 1 }, 0x83, Sif(1)), Bad::Unit, 12100), pcrA,
        OnlyTheGood("A rx unit=MSU bsn=50 t>=12000\n!A l3 ind=msu sif=fe000001\n"));
    {
        FarEnd f = Aligning();
        f.Unit(Msu({ 50, 1, 0, 1 }, 0x83, Sif(1)));
        f.Unit(Msu({ 50, 1, 1, 1 }, 0x83, Sif(2)));
        f.Until(14000, Fisu({}));
        wire("9.9 Abnormal BSN - two consecutive MSUs (PCR)", f, pcrA,
            "A l3 ind=\"in service\"\n"
            "A rx unit=MSU bsn=50 t>=12000\n"
            "A l3 ind=\"out of service\" t<=12100\n"
            "& A tx sf=SIOS\n");
    }
    {
        // FSN 0, the number the tester's next MSU would carry, on FISUs: nothing to accept.
        FarEnd f = Aligning();
        f.Until(14000, Fisu(fsn0));
        wire("9.12 FISU with FSN expected for MSU (PCR)", f, pcrA,
            "A l3 ind=\"in service\"\n"
            "A rx unit=FISU fsn=0 t>=12000\n"
            "!A l3 ind=msu\n"
            "!A tx bib=0\n" // no negative acknowledgement under PCR
            "!A l3 ind=\"out of service\"\n");
    }
    // FSN 5 where 0 is due: discarded without a negative acknowledgement, which PCR has not.
    wire("9.10 Unexpected FSN (PCR)",
        BadThenGood(Msu({ 127, 1, 5, 1 }, 0x83, Sif(1)), Bad::Unit, 12100), pcrA,
        OnlyTheGood("A rx unit=MSU fsn=5 t>=12000\n"
                    "!A l3 ind=msu sif=fe000001\n"
                    "!A tx bib=0\n"));
}

void Q781Test::test()
{
    QFETCH(QString, scenario);
    QFETCH(QString, expected);
    QFETCH(bool, allDelivered);
    QFETCH(QByteArray, farEnd);

    const QString program = QStringLiteral(OKS7_PROGRAM);
    const SimRun run
        = farEnd.isEmpty() ? RunSim(program, scenario) : RunWire(program, scenario, farEnd);
    QVERIFY2(run.status == 0,
        qPrintable(QString("status %1: %2\n%3").arg(run.status).arg(run.errors, scenario)));
    QVERIFY2(run.traceError.isEmpty(), qPrintable(run.traceError));
    QVERIFY(!run.events.isEmpty());
    const MatchResult m = Match(expected, run.events);
    QVERIFY2(m.ok, qPrintable(m.why));
    if (allDelivered) {
        QVERIFY(!Sent(scenario, 'A').isEmpty() || !Sent(scenario, 'B').isEmpty());
        for (const char side : { 'A', 'B' }) {
            const char other = side == 'A' ? 'B' : 'A';
            const QStringList sent = Sent(scenario, side);
            QCOMPARE(Delivered(run.events, other), sent);
        }
    }
}

QTEST_GUILESS_MAIN(Q781Test)
#include "Q781_test.moc"
