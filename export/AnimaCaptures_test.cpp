#include "AnimaCaptures.h"
#include "LmsBank.h"

#include <QTest>

// How the capture fills in what an animation leaves open: placeholders from the question's
// answer or the sequence, and the numbers no label shows.
namespace {

scenes::ShownUnit Unit(bool fromA, const QString& label, const QString& kind = {})
{
    scenes::ShownUnit unit;
    unit.fromA = fromA;
    unit.label = label;
    unit.kind = kind;
    unit.corrupted = label == u"XX X";
    return unit;
}

scenes::ShownRow Row(const QString& sequenceNumber, const QString& indicator)
{
    return { 77, sequenceNumber, indicator };
}

using Events = std::vector<scenes::ShownEvent>;

} // namespace

Q_DECLARE_METATYPE(Events)

class AnimaCapturesTest : public QObject
{
    Q_OBJECT

private slots:
    // The last frame's numbers.
    void fills_data()
    {
        const QString msu = QStringLiteral("ЗНСЕ");
        QTest::addColumn<Events>("events");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("bsn");
        QTest::addColumn<int>("bib");
        QTest::addColumn<int>("fsn");
        QTest::addColumn<int>("fib");
        QTest::addColumn<int>("type");
        // B acknowledges with the answer's numbers; its own are its first MSU's.
        QTest::newRow("B's placeholder from the answer")
            << Events { Unit(true, "36  1", msu), Unit(false, "??  ?", msu) } << "36 0" << 36 << 0
            << 0 << 1 << int(capture::UnitType::Msu);
        QTest::newRow("A's placeholder from the answer")
            << Events { Unit(true, "26  0", msu), Unit(true, "??  ?", msu) } << "27 0" << 127 << 1
            << 27 << 0 << int(capture::UnitType::Msu);
        QTest::newRow("a corrupted unit takes the buffer row written for it")
            << Events { Unit(true, "20  0", msu), Row("22", "0"), Unit(true, "XX X", msu) } << ""
            << 127 << 1 << 22 << 0 << int(capture::UnitType::Msu);
        QTest::newRow("a row written before A's last unit does not count")
            << Events { Row("22", "0"), Unit(true, "20  1", msu), Unit(true, "XX X", msu) } << ""
            << 127 << 1 << 21 << 1 << int(capture::UnitType::Msu);
        QTest::newRow("a row of placeholders does not count either")
            << Events { Unit(true, "21  1", msu), Row("XX", "X"), Unit(true, "XX X", msu) } << ""
            << 127 << 1 << 22 << 1 << int(capture::UnitType::Msu);
        QTest::newRow("an unnamed acknowledgement of B is a FISU") << Events { Unit(true, "10  1"),
            Unit(false, "10  0") } << "" << 10 << 0 << 127 << 1 << int(capture::UnitType::Fisu);
        QTest::newRow("an LSSU starts the numbers again")
            << Events { Unit(true, {}, "MSU"), Unit(false, {}, "MSU"), Unit(true, {}, "SIOS") }
            << "" << 127 << 1 << 127 << 1 << int(capture::UnitType::Lssu);
        QTest::newRow("A acknowledges B's last MSU")
            << Events { Unit(false, "05  1", msu), Unit(false, "05  1", msu), Unit(true, {}, msu) }
            << "" << 1 << 1 << 0 << 1 << int(capture::UnitType::Msu);
    }
    void fills()
    {
        QFETCH(Events, events);
        QFETCH(QString, answer);
        QFETCH(int, bsn);
        QFETCH(int, bib);
        QFETCH(int, fsn);
        QFETCH(int, fib);
        QFETCH(int, type);
        const capture::Recording recording = capture::Interpret(events, answer);
        QVERIFY2(recording.error.isEmpty(), qPrintable(recording.error));
        QCOMPARE(recording.frames.size(),
            std::size_t(std::count_if(events.begin(), events.end(),
                [](const auto& e) { return std::holds_alternative<scenes::ShownUnit>(e); })));
        const capture::SignalUnit& unit = recording.frames.back().unit;
        QCOMPARE(unit.bsn, bsn);
        QCOMPARE(unit.bib, bib);
        QCOMPARE(unit.fsn, fsn);
        QCOMPARE(unit.fib, fib);
        QCOMPARE(int(unit.type), type);
    }

    // A question's capture is named by the question's number as the LMS exports name it, from 1.
    void namesCountFromOne_data()
    {
        QTest::addColumn<int>("anima");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("questions"); // as the LMS exports name them
        QTest::newRow("447") << 447 << "lab4-q48-anima447.pcapng" << QStringList { "Лаб. 4, № 48" };
        QTest::newRow("423 serves two questions") << 423 << "lab4-q24-q35-anima423.pcapng"
                                                  << QStringList { "Лаб. 4, № 24", "Лаб. 4, № 35" };
        QTest::newRow("338") << 338 << "lab3-q39-anima338.pcapng" << QStringList { "Лаб. 3, № 39" };
    }
    void namesCountFromOne()
    {
        QFETCH(int, anima);
        QFETCH(QString, file);
        QFETCH(QStringList, questions);
        for (const capture::AnimaCapture& capture : capture::AnimaCaptures()) {
            if (capture.anima != anima)
                continue;
            QCOMPARE(capture.fileName, file);
            QStringList names;
            for (const int position : capture.questions)
                names << lms::QuestionName(file.mid(3, 1).toInt(), position);
            QCOMPARE(names, questions);
            for (const QString& name : questions)
                QVERIFY2(capture.title.contains(name.section(u'№', 1).trimmed()),
                    qPrintable(capture.title));
            return;
        }
        QFAIL("no capture of this animation");
    }

    void placeholderWithoutAnAnswer()
    {
        const Events events { Unit(true, "11  1", QStringLiteral("ЗНСЕ")),
            Unit(false, "??  ?", QStringLiteral("ЗНСЕ")) };
        QVERIFY(!capture::Interpret(events, QStringLiteral("НЕТ")).error.isEmpty());
    }

    // The corrupted units of the real animations, played.
    void corruptedUnits_data()
    {
        QTest::addColumn<int>("anima");
        QTest::addColumn<int>("fsn");
        QTest::addColumn<int>("fib");
        QTest::newRow("422: the one after 11") << 422 << 12 << 1;
        QTest::newRow("431: 21 as the buffer shows, the one after 20") << 431 << 21 << 0;
        QTest::newRow("426: a row of XX says nothing, the one after 21") << 426 << 22 << 1;
    }
    void corruptedUnits()
    {
        QFETCH(int, anima);
        QFETCH(int, fsn);
        QFETCH(int, fib);
        for (const capture::AnimaCapture& capture : capture::AnimaCaptures()) {
            if (capture.anima != anima)
                continue;
            const capture::Recording recording = capture::Record(capture);
            const auto corrupted = std::find_if(recording.frames.begin(), recording.frames.end(),
                [](const capture::CapturedFrame& f) { return f.corrupted; });
            QVERIFY(corrupted != recording.frames.end());
            QCOMPARE(corrupted->unit.fsn, fsn);
            QCOMPARE(corrupted->unit.fib, fib);
            QVERIFY(
                recording.notes.join(' ').contains(QString("ППН %1, ПБИ %2").arg(fsn).arg(fib)));
            return;
        }
        QFAIL("no capture of this animation");
    }
};

QTEST_MAIN(AnimaCapturesTest)
#include "AnimaCaptures_test.moc"
