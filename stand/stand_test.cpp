// The link bench: its ladder against the engine's own trace, the rows as sentences, the unit's line
// bits, a saved run replayed, and a saved capture read back by tshark.

#include "link/Scenario.h"
#include "link/Simulation.h"
#include "link/Trace.h"
#include "stand/Ladder.h"
#include "stand/LadderView.h"
#include "stand/Situations.h"
#include "stand/StandEngine.h"
#include "stand/StandTestSupport.h"
#include "stand/StandWindow.h"
#include "stand/UnitBits.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(siglink::TraceEvent)

namespace {

using standtest::CompareRows;
using standtest::EngineRows;

siglink::TraceEvent Unit(double t, char sp, const char* unit, int fsn, int fib, int bsn, int bib)
{
    siglink::TraceEvent e;
    e.t = t;
    e.sp = sp;
    e.ev = QStringLiteral("tx");
    e.unit = QLatin1String(unit);
    e.fsn = fsn;
    e.fib = fib;
    e.bsn = bsn;
    e.bib = bib;
    return e;
}

} // namespace

class StandTest : public QObject
{
    Q_OBJECT
private slots:
    void sentences_data();
    void sentences();
    void ladderEqualsTheEnginesTrace_data();
    void ladderEqualsTheEnginesTrace();
    void lineBitsMarkTheInsertedZeros_data();
    void lineBitsMarkTheInsertedZeros();
    void savedRunReplaysToTheSameTrace();
    void savedCaptureDecodesInTshark();
    void newsBecomeTheCurrentRow();
    void shownMethodAndDelayAreTheRuns();
};

void StandTest::sentences_data()
{
    QTest::addColumn<siglink::TraceEvent>("event");
    QTest::addColumn<QString>("sentence");
    siglink::TraceEvent msu = Unit(12400, 'A', "MSU", 11, 1, 10, 1);
    msu.li = 6;
    msu.sio = 3;
    msu.sif = QByteArray::fromHex("0140000007");
    QTest::newRow("an MSU from A") << msu
                                   << "12,4 с: ПСа → ПСb, ЗНСЕ, ППН 11, ПБИ 1, ОПН 10, ОБИ 1, "
                                      "СИО 03, ПСИ 5 окт.";
    siglink::TraceEvent fisu = Unit(12400, 'B', "FISU", 127, 1, 0, 0);
    fisu.repeat = 250;
    QTest::newRow("FISUs folded, from B")
        << fisu
        << "12,4 с: ПСb → ПСа, ЗПСЕ, ППН 127, ПБИ 1, ОПН 0, ОБИ 0, "
           "250 подряд до 12,4 с";
    siglink::TraceEvent lssu = Unit(306.984375, 'A', "LSSU", 127, 1, 127, 1);
    lssu.sf = QStringLiteral("SIN");
    QTest::newRow("an LSSU to the millisecond")
        << lssu << "0,307 с: ПСа → ПСb, СЕСЗ, ППН 127, ПБИ 1, ОПН 127, ОБИ 1, СИН (SIN)";
    siglink::TraceEvent discarded = Unit(1008.3125, 'B', "MSU", 1, 1, 127, 1);
    discarded.ev = QStringLiteral("rx");
    discarded.error = true;
    QTest::newRow("a unit B discarded")
        << discarded
        << "1,008 с: ПСа → ПСb, ЗНСЕ искажена, ПСb её отбросил, ППН 1, ПБИ 1, ОПН 127, ОБИ 1";
    siglink::TraceEvent state;
    state.t = 8312.86;
    state.ev = QStringLiteral("state");
    state.block = QStringLiteral("LSC");
    state.state = QStringLiteral("ALIGNED READY");
    QTest::newRow("a state change") << state << "8,313 с: ПСа, LSC: ALIGNED READY";
    siglink::TraceEvent out;
    out.t = 2008.48;
    out.sp = 'B';
    out.ev = QStringLiteral("l3");
    out.ind = QStringLiteral("out of service");
    out.cause = QStringLiteral("SUERM");
    QTest::newRow("an indication with its cause")
        << out << "2,008 с: ПСb → уровень 3: звено не в работе (SUERM)";
}

void StandTest::sentences()
{
    QFETCH(siglink::TraceEvent, event);
    QFETCH(QString, sentence);
    QVERIFY(stand::IsLadderEvent(event));
    QCOMPARE(stand::Sentence(stand::RowOf(event)), sentence);
}

void StandTest::ladderEqualsTheEnginesTrace_data()
{
    QTest::addColumn<int>("situation");
    for (std::size_t i = 0; i < stand::kSituations.size(); ++i)
        QTest::newRow(stand::kSituations[i].file) << int(i);
}

// The window's ladder, folded as the events come, is the engine's trace folded by its own folder;
// the states beside each point are the engine's at the end.
void StandTest::ladderEqualsTheEnginesTrace()
{
    QFETCH(int, situation);
    const QString text = stand::SituationText(stand::kSituations[std::size_t(situation)]);
    QVERIFY2(!text.isEmpty(), "the scenario is among the resources");
    siglink::Simulation engine(stand::kSeed);
    const std::vector<stand::LadderRow> expected = EngineRows(text, &engine);
    stand::StandWindow window;
    window.LoadSituation(situation);
    // In small steps, as the clock gives them, so that runs fold across the window's refreshes.
    while (!window.ended() && window.Model().rowCount() < 40)
        window.StepUnit();
    window.RunToEnd();
    CompareRows(window.Model().rows(), expected);
    for (const char sp : { 'A', 'B' }) {
        const siglink::Side side = sp == 'A' ? siglink::Side::A : siglink::Side::B;
        for (const auto& [block, name] : { std::pair { siglink::Block::LSC, "LSC" },
                 std::pair { siglink::Block::IAC, "IAC" }, std::pair { siglink::Block::TXC, "TXC" },
                 std::pair { siglink::Block::RC, "RC" }, std::pair { siglink::Block::AERM, "AERM" },
                 std::pair { siglink::Block::SUERM, "SUERM" },
                 std::pair { siglink::Block::CC, "CC" }, std::pair { siglink::Block::POC, "POC" } })
            QCOMPARE(window.ShownState(sp, QLatin1String(name)), engine.state(side, block));
    }
}

void StandTest::lineBitsMarkTheInsertedZeros_data()
{
    QTest::addColumn<siglink::TraceEvent>("event");
    QTest::addColumn<int>("atLeast"); // zeros that must be inserted, by the octets' ones
    QTest::newRow("FISU of the link at rest: 0xFF 0xFF")
        << Unit(0, 'A', "FISU", 127, 1, 127, 1) << 2;
    QTest::newRow("FISU of zeros") << Unit(0, 'A', "FISU", 0, 0, 0, 0) << 0;
    siglink::TraceEvent msu = Unit(0, 'B', "MSU", 5, 0, 9, 1);
    msu.sio = 3;
    msu.sif = QByteArray::fromHex("7EFF7E3F");
    QTest::newRow("MSU with flags and ones in its SIF") << msu << 4;
    siglink::TraceEvent lssu = Unit(0, 'A', "LSSU", 127, 1, 127, 1);
    lssu.sf = QStringLiteral("SIB");
    QTest::newRow("LSSU SIB") << lssu << 2;
}

// Between the flags no six ones follow each other, each marked zero follows five ones, and the
// unmarked bits are the octets and their check bits, low-order bit first.
void StandTest::lineBitsMarkTheInsertedZeros()
{
    QFETCH(siglink::TraceEvent, event);
    QFETCH(int, atLeast);
    const stand::LineImage image = stand::LineImageOf(stand::RowOf(event));
    QVERIFY(!image.octets.isEmpty());
    const std::vector<quint8> flag { 0, 1, 1, 1, 1, 1, 1, 0 };
    QVERIFY(std::equal(flag.begin(), flag.end(), image.bits.begin()));
    QVERIFY(std::equal(flag.begin(), flag.end(), image.bits.end() - 8));
    QByteArray octets;
    int ones = 0, marked = 0, bit = 0;
    quint8 octet = 0;
    for (std::size_t i = 8; i + 8 < image.bits.size(); ++i) {
        if (image.inserted[i]) {
            QCOMPARE(ones, 5);
            QCOMPARE(int(image.bits[i]), 0);
            ++marked;
            ones = 0;
            continue;
        }
        ones = image.bits[i] ? ones + 1 : 0;
        QVERIFY2(ones < 6, "six ones between the flags");
        octet |= quint8(image.bits[i] << bit);
        if (++bit == 8) {
            octets.append(char(octet));
            octet = 0;
            bit = 0;
        }
    }
    QCOMPARE(bit, 0);
    QCOMPARE(octets.left(octets.size() - 2), image.octets);
    const quint16 fcs = quint16(quint8(octets.at(octets.size() - 2)) | quint8(octets.back()) << 8);
    QCOMPARE(fcs, image.fcs);
    QVERIFY2(marked >= atLeast, qPrintable(QString::number(marked)));
    QVERIFY(stand::DetailHtml(stand::RowOf(event))
                .contains(QStringLiteral("вставленных нулей: %1").arg(marked)));
}

// Commands given in the window while a situation runs go into the saved scenario, which then
// replays to the very same trace.
void StandTest::savedRunReplaysToTheSameTrace()
{
    stand::StandWindow window;
    window.LoadSituation(4); // basic retransmission
    QList<QByteArray> live;
    window.Engine().sim().Subscribe(
        [&live](const siglink::TraceEvent& e) { live.append(siglink::TraceJson(e)); });
    while (!window.ended() && window.Engine().sim().now() < 1100)
        window.StepUnit();
    auto* sif = window.findChild<QLineEdit*>(QStringLiteral("SifB"));
    QVERIFY(sif);
    sif->setText(QStringLiteral("0102030405"));
    QTest::mouseClick(
        window.findChild<QPushButton*>(QStringLiteral("CorruptButton")), Qt::LeftButton);
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("B_msu")), Qt::LeftButton);
    window.StepUnit();
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("A_msu")), Qt::LeftButton);
    window.RunToEnd();
    const QString text = window.ScenarioText();
    QVERIFY2(text.contains(QStringLiteral(" B msu 03 0102030405")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral(" link corrupt A>B next msu")), qPrintable(text));

    siglink::Scenario scenario;
    const auto error = siglink::ParseScenario(text, scenario);
    QVERIFY2(!error, qPrintable(error ? error->text() : QString()));
    siglink::Simulation replay(stand::kSeed);
    QList<QByteArray> replayed;
    replay.Subscribe(
        [&replayed](const siglink::TraceEvent& e) { replayed.append(siglink::TraceJson(e)); });
    replay.Load(scenario);
    replay.Run();
    QVERIFY(live.size() > 1000);
    for (qsizetype i = 0; i < std::min(live.size(), replayed.size()); ++i)
        QVERIFY2(live[i] == replayed[i],
            qPrintable(QStringLiteral("event %1: %2 / %3")
                           .arg(i)
                           .arg(QString::fromUtf8(live[i]), QString::fromUtf8(replayed[i]))));
    QCOMPARE(replayed.size(), live.size());
}

// The capture holds every unit received, each once, in order, the discarded one with its check
// bits wrong: as tshark decodes it.
void StandTest::savedCaptureDecodesInTshark()
{
#ifndef OKS7_TSHARK
    QSKIP("needs tshark");
#else
    stand::StandWindow window;
    window.LoadSituation(4);
    window.RunToEnd();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("run.pcapng"));
    QVERIFY(window.SaveCapture(path));
    QProcess tshark;
    tshark.start(QStringLiteral(OKS7_TSHARK),
        { "-o", "mtp2.capture_contains_frame_check_sequence:TRUE", "-r", path, "-T", "fields", "-E",
            "separator=/t", "-e", "frame.packet_flags_direction", "-e", "mtp2.fsn", "-e",
            "mtp2.bsn", "-e", "mtp2.li", "-e", "mtp2.fcs_16.status" });
    QVERIFY(tshark.waitForFinished(60000));
    QCOMPARE(tshark.exitCode(), 0);
    const QStringList lines
        = QString::fromUtf8(tshark.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // What each point received, from the engine: the sender's direction and the numbers.
    QStringList expected;
    int bad = 0;
    siglink::Scenario scenario;
    QVERIFY(!siglink::ParseScenario(stand::SituationText(stand::kSituations[4]), scenario));
    siglink::Simulation sim(stand::kSeed);
    sim.Subscribe([&](const siglink::TraceEvent& e) {
        if (e.ev != u"rx")
            return;
        // pcapng direction: 2 outbound (sent by A), 1 inbound.
        expected << QStringLiteral("%1\t%2\t%3\t%4")
                        .arg(e.sp == 'B' ? 2 : 1)
                        .arg(e.fsn)
                        .arg(e.bsn)
                        .arg(e.li);
        bad += e.error ? 1 : 0;
    });
    sim.Load(scenario);
    sim.Run();
    QCOMPARE(lines.size(), expected.size());
    int badDecoded = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList f = lines[i].split(u'\t');
        QCOMPARE(f.size(), 5);
        const QString direction = QString::number(f[0].toInt(nullptr, 0));
        QCOMPARE(QStringList(QStringList { direction } + f.mid(1, 3)).join(u'\t'), expected[i]);
        badDecoded += f[4] == u"0" ? 1 : 0; // 0: the check failed
    }
    QCOMPARE(bad, 1);
    QCOMPARE(badDecoded, bad);
#endif
}

// Followed at real time, the ladder makes each change of the link's state and each indication
// its current row as it comes, so that a reader tells it; a unit alone does not.
void StandTest::newsBecomeTheCurrentRow()
{
    stand::StandWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.LoadSituation(2); // emergency alignment: in service within a second
    window.Ladder().setFocus();
    QVERIFY(window.Ladder().hasFocus());
    window.SpeedBox->setCurrentIndex(3); // real time
    window.SetRunning(true);
    const auto current = [&window] {
        const QModelIndex i = window.Ladder().currentIndex();
        return i.isValid() ? &window.Model().row(i.row()) : nullptr;
    };
    QTRY_VERIFY_WITH_TIMEOUT(current() && current()->ind == u"in service", 15000);
    QVERIFY(current()->kind == stand::RowKind::Indication);
    // Units go on coming; the current row stays the news.
    const int at = window.Ladder().currentIndex().row();
    QTest::qWait(300);
    QVERIFY(window.Model().rowCount() > at);
    QCOMPARE(window.Ladder().currentIndex().row(), at);
    window.SetRunning(false);
}

// The method, the rate and the delay the window shows are what the scenario's lines set.
void StandTest::shownMethodAndDelayAreTheRuns()
{
    stand::StandWindow window;
    window.LoadSituation(5); // PCR with a satellite's delay
    while (!window.ended() && window.Engine().sim().now() < 100)
        window.StepUnit();
    QCOMPARE(window.findChild<QComboBox*>(QStringLiteral("MethodBox"))->currentData().toString(),
        QStringLiteral("pcr"));
    QCOMPARE(window.findChild<QSpinBox*>(QStringLiteral("DelayBox"))->value(), 300);
    window.LoadSituation(4);
    QCOMPARE(window.findChild<QComboBox*>(QStringLiteral("MethodBox"))->currentData().toString(),
        QStringLiteral("basic"));
    QCOMPARE(window.findChild<QSpinBox*>(QStringLiteral("DelayBox"))->value(), 5);
}

QTEST_MAIN(StandTest)
#include "stand_test.moc"
