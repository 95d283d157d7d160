#include "RecordCheck.h"
#include "SampleRecords.h"

#include <QTest>
#include <QTimeZone>
#include <functional>

using namespace results;

namespace {

using Spoil = std::function<void(Record&)>;

// A real run of lab 3: 24 of 30 right, grade "3".
Record Real()
{
    QList<int> asked;
    QList<bool> right;
    for (int i = 0; i < 30; ++i) {
        asked << i;
        right << (i < 24);
    }
    return SampleRecord(QStringLiteral("ПЕТРОВ"), QStringLiteral("ИС-21"), 3, asked, right,
        QDateTime(QDate(2026, 12, 21), QTime(10, 0), QTimeZone(3 * 3600)), 600);
}

} // namespace

Q_DECLARE_METATYPE(Spoil)

class RecordCheckTest : public QObject
{
    Q_OBJECT
private slots:
    void inconsistent_data();
    void inconsistent();
    void shownSeconds_data();
    void shownSeconds();
};

void RecordCheckTest::inconsistent_data()
{
    QTest::addColumn<Spoil>("spoil");
    QTest::addColumn<QString>("why"); // empty: a real run
    QTest::newRow("a real run") << Spoil([](Record&) {}) << "";
    QTest::newRow("grade 5 with 17 of 30") << Spoil([](Record& r) {
        for (int i = 17; i < 24; ++i)
            r.answers[i].right = false;
        r.right = 17;
        r.wrong = 13;
        r.grade = "5";
    }) << "grade 5 does not follow from 17 right of 30 (that is 2)";
    QTest::newRow("grade 4 where the counts give 3")
        << Spoil([](Record& r) { r.grade = "4"; })
        << "grade 4 does not follow from 24 right of 30 (that is 3)";
    QTest::newRow("29 asked") << Spoil([](Record& r) {
        r.answers.removeLast();
        r.asked = 29;
        r.wrong = 5;
    }) << "29 questions asked, not 30";
    QTest::newRow("right and wrong do not add up")
        << Spoil([](Record& r) { r.wrong = 7; }) << "right 24 and wrong 7 do not add up to 30";
    QTest::newRow("a right count the answers do not show") << Spoil(
        [](Record& r) { r.answers[0].right = false; }) << "the counts disagree with the answers";
    QTest::newRow("one question twice")
        << Spoil([](Record& r) { r.answers[5].index = r.answers[4].index; })
        << "bank question 4 asked twice";
    QTest::newRow("a question outside the bank")
        << Spoil([](Record& r) { r.answers[3].index = 54; }) << "question 4 is not in the bank";
    QTest::newRow("a kind that differs from the bank") << Spoil([](Record& r) {
        r.answers[2].kind
            = r.answers[2].kind == VoprKind::Choice ? VoprKind::PlainTyped : VoprKind::Choice;
    }) << "question 3 is not of its bank's kind";
    QTest::newRow("negative real time")
        << Spoil([](Record& r) { r.elapsedSeconds = -5; }) << "elapsedSeconds out of range";
    QTest::newRow("a real time of years")
        << Spoil([](Record& r) { r.elapsedSeconds = 1e9; }) << "elapsedSeconds out of range";
    QTest::newRow("not a number of seconds")
        << Spoil([](Record& r) { r.elapsedSeconds = std::nan(""); })
        << "elapsedSeconds out of range";
    QTest::newRow("started after finished")
        << Spoil([](Record& r) { r.started = r.finished.addSecs(1); }) << "started after finished";
    QTest::newRow("started a year before finished")
        << Spoil([](Record& r) { r.started = r.finished.addYears(-1); })
        << "started more than a day before finished";
    QTest::newRow("a clock of an overflowing size")
        << Spoil([](Record& r) { r.shownTime = "999999999:99"; })
        << "shownTime is not a time of the test clock";
    QTest::newRow("a surname of 201 characters")
        << Spoil([](Record& r) { r.surname = QString(201, u'Ж'); })
        << "surname longer than 200 characters";
    QTest::newRow("a surname of 200 characters is a surname")
        << Spoil([](Record& r) { r.surname = QString(200, u'Ж'); }) << "";
    QTest::newRow("a group of 50 000 characters")
        << Spoil([](Record& r) { r.group = QString(50000, u'Г'); })
        << "group longer than 200 characters";
    QTest::newRow("a reply of 1001 characters")
        << Spoil([](Record& r) { r.answers[0].typed = QString(1001, u'x'); })
        << "the reply to question 1 longer than 1000 characters";
    QTest::newRow("no such lab") << Spoil([](Record& r) { r.lab = 9; }) << "no lab 9";
}

void RecordCheckTest::inconsistent()
{
    QFETCH(Spoil, spoil);
    QFETCH(QString, why);
    Record r = Real();
    spoil(r);
    QCOMPARE(Inconsistency(r), why);
}

void RecordCheckTest::shownSeconds_data()
{
    QTest::addColumn<QString>("clock");
    QTest::addColumn<int>("seconds"); // -1: not a clock text
    QTest::newRow("4:7") << "4:7" << 247;
    QTest::newRow("0:0") << "0:0" << 0;
    QTest::newRow("59:59") << "59:59" << 3599;
    QTest::newRow("a day") << "1440:0" << 86400;
    QTest::newRow("more than a day") << "1440:1" << -1;
    QTest::newRow("60 seconds") << "2:60" << -1;
    QTest::newRow("an int's overflow") << "999999999:99" << -1;
    QTest::newRow("negative") << "-1:5" << -1;
    QTest::newRow("a sign") << "+1:5" << -1;
    QTest::newRow("blanks") << " 1:5" << -1;
    QTest::newRow("three parts") << "1:2:3" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("\u0661:\u0662") << -1;
}

void RecordCheckTest::shownSeconds()
{
    QFETCH(QString, clock);
    QFETCH(int, seconds);
    QCOMPARE(ShownSeconds(clock).value_or(-1), seconds);
}

QTEST_GUILESS_MAIN(RecordCheckTest)
#include "RecordCheck_test.moc"
