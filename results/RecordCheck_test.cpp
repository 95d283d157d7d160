#include "BankKeys.h"
#include "RecordCheck.h"
#include "SampleRecords.h"
#include "quiz/Grade.h"

#include <QTest>
#include <QTimeZone>
#include <algorithm>
#include <functional>

using namespace results;
using namespace Qt::StringLiterals;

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

// Counts and grade made to agree with the flags, as a careful forger would.
void Recount(Record& r)
{
    r.right = int(std::count_if(
        r.answers.cbegin(), r.answers.cend(), [](const Answer& a) { return a.right; }));
    r.wrong = r.asked - r.right;
    r.grade = ComputeGrade(r.right, r.wrong).grade;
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
    }) << "оценка 5 не следует из 17 верных из 30 (по правилу 2)";
    QTest::newRow("grade 4 where the counts give 3")
        << Spoil([](Record& r) { r.grade = "4"; })
        << "оценка 4 не следует из 24 верных из 30 (по правилу 3)";
    QTest::newRow("29 asked") << Spoil([](Record& r) {
        r.answers.removeLast();
        r.asked = 29;
        r.wrong = 5;
    }) << "задано вопросов 29, а не 30";
    QTest::newRow("right and wrong do not add up")
        << Spoil([](Record& r) { r.wrong = 7; }) << "верных 24 и неверных 7 в сумме не 30";
    QTest::newRow("a right count the answers do not show")
        << Spoil([](Record& r) { r.answers[0].right = false; })
        << "числа верных и неверных не сходятся с ответами";
    QTest::newRow("one question twice")
        << Spoil([](Record& r) { r.answers[5].index = r.answers[4].index; })
        << "вопрос банка № 5 задан дважды";
    QTest::newRow("a question outside the bank")
        << Spoil([](Record& r) { r.answers[3].index = 54; }) << "вопроса 4 нет в банке";
    QTest::newRow("a kind that differs from the bank") << Spoil([](Record& r) {
        r.answers[2].kind
            = r.answers[2].kind == VoprKind::Choice ? VoprKind::PlainTyped : VoprKind::Choice;
    }) << "вопрос 3 не того вида, что в банке";
    QTest::newRow("negative real time")
        << Spoil([](Record& r) { r.elapsedSeconds = -5; }) << "elapsedSeconds вне пределов";
    QTest::newRow("a real time of years")
        << Spoil([](Record& r) { r.elapsedSeconds = 1e9; }) << "elapsedSeconds вне пределов";
    QTest::newRow("not a number of seconds")
        << Spoil([](Record& r) { r.elapsedSeconds = std::nan(""); })
        << "elapsedSeconds вне пределов";
    QTest::newRow("started позже finished")
        << Spoil([](Record& r) { r.started = r.finished.addSecs(1); }) << "started позже finished";
    QTest::newRow("started a year before finished")
        << Spoil([](Record& r) { r.started = r.finished.addYears(-1); })
        << "started раньше finished больше чем на сутки";
    QTest::newRow("a clock of an overflowing size")
        << Spoil([](Record& r) { r.shownTime = "999999999:99"; })
        << "shownTime не время часов теста";
    QTest::newRow("a surname of 61 characters")
        << Spoil([](Record& r) { r.surname = QString(61, u'Ж'); })
        << "поле surname длиннее 60 знаков";
    QTest::newRow("a surname of 60 characters is a surname")
        << Spoil([](Record& r) { r.surname = QString(60, u'Ж'); }) << "";
    QTest::newRow("a group of 21 characters")
        << Spoil([](Record& r) { r.group = QString(21, u'Г'); }) << "поле group длиннее 20 знаков";
    QTest::newRow("a group of 20 characters is a group")
        << Spoil([](Record& r) { r.group = QString(20, u'Г'); }) << "";
    QTest::newRow("a group of 50 000 characters")
        << Spoil([](Record& r) { r.group = QString(50000, u'Г'); })
        << "поле group длиннее 20 знаков";
    QTest::newRow("a host of 201 characters")
        << Spoil([](Record& r) { r.host = QString(201, u'h'); }) << "поле host длиннее 200 знаков";
    QTest::newRow("a reply of 1001 characters")
        << Spoil([](Record& r) { r.answers[0].typed = QString(1001, u'x'); })
        << "ответ на вопрос 1 длиннее 1000 знаков";
    QTest::newRow("no such lab") << Spoil([](Record& r) { r.lab = 9; }) << "нет работы 9";

    // The flags turned over and the counts and grade made to match: the replies give it away.
    QTest::newRow("30 replies of X, all marked right, grade 5") << Spoil([](Record& r) {
        for (Answer& a : r.answers) {
            a.typed = QStringLiteral("X");
            a.ticked.clear();
            a.right = true;
        }
        Recount(r);
    }) << "ответ на вопрос 1 отмечен верным, а по ключу банка он неверен";
    QTest::newRow("one wrong reply marked right, counts and grade to match") << Spoil(
        [](Record& r) {
            r.answers[27].right = true;
            Recount(r);
        }) << "ответ на вопрос 28 отмечен верным, а по ключу банка он неверен";
    QTest::newRow("one right reply marked wrong") << Spoil([](Record& r) {
        r.answers[0].right = false;
        Recount(r);
    }) << "ответ на вопрос 1 отмечен неверным, а по ключу банка он верен";
    QTest::newRow("a wrong choice marked right: one variant too many") << Spoil([](Record& r) {
        Answer& a = r.answers[15]; // the right variant is the 4th alone
        a.ticked = { 1, 4 };
    }) << "ответ на вопрос 16 отмечен верным, а по ключу банка он неверен";
    QTest::newRow("a typed reply with blanks around, as the test trims it")
        << Spoil([](Record& r) { r.answers[0].typed = u"  "_s + r.answers[0].typed + u' '; }) << "";
    QTest::newRow("a typed reply in lower case is wrong, as the test judges it")
        << Spoil([](Record& r) { r.answers[0].typed = r.answers[0].typed.toLower(); })
        << "ответ на вопрос 1 отмечен верным, а по ключу банка он неверен";
    QTest::newRow("keys of an unknown version")
        << Spoil([](Record& r) { r.bankDigest = u"0123456789abcdef"_s; })
        << "ключи банков неизвестной версии (0123456789abcdef)";
    QTest::newRow("written before records named their keys")
        << Spoil([](Record& r) { r.bankDigest.clear(); }) << "";
    QTest::newRow("no digest: a forged flag is still found") << Spoil([](Record& r) {
        r.bankDigest.clear();
        r.answers[27].right = true;
        Recount(r);
    }) << "ответ на вопрос 28 отмечен верным, а по ключу банка он неверен";
    QTest::newRow("no digest: a mended question judged by its key before the mend") << Spoil(
        [](Record& r) {
            r.bankDigest.clear();
            r.answers[15].ticked = { 4 };
            r.answers[29] = { 37, VoprKind::PlainTyped, u"ЗАДЕРЖКА"_s, {}, true };
            Recount(r);
        }) << "";
    QTest::newRow("no digest: a mended question judged by its mended key") << Spoil([](Record& r) {
        r.bankDigest.clear();
        r.answers[15].ticked = { 3, 4 };
        r.answers[29] = { 37, VoprKind::PlainTyped, u"ЗАДЕРЖКА ПОДТВЕРЖДЕНИЯ"_s, {}, true };
        Recount(r);
    }) << "";
    QTest::newRow("no digest: a key of the first round of mends judged as it was") << Spoil(
        [](Record& r) {
            r.bankDigest.clear();
            r.answers[29] = { 53, VoprKind::PlainTyped, u"36"_s, {}, true };
            Recount(r);
        }) << "";
    QTest::newRow("keys of today: a key of the first round of mends does not stand") << Spoil(
        [](Record& r) {
            r.answers[29] = { 53, VoprKind::PlainTyped, u"36"_s, {}, true };
            Recount(r);
        }) << "ответ на вопрос 30 отмечен верным, а по ключу банка он неверен";
    QTest::newRow("keys of today: the key before the mend does not stand")
        << Spoil([](Record& r) { r.answers[15].ticked = { 4 }; })
        << "ответ на вопрос 16 отмечен верным, а по ключу банка он неверен";
    QTest::newRow("keys of today: a reply right only before the mend may be marked wrong") << Spoil(
        [](Record& r) {
            r.answers[15].ticked = { 4 };
            r.answers[15].right = false;
            Recount(r);
        }) << "";
    QTest::newRow("keys before the mends: judged by them") << Spoil([](Record& r) {
        r.bankDigest = BankDigestBeforeMends();
        r.answers[15].ticked = { 4 };
        r.answers[29] = { 37, VoprKind::PlainTyped, u"ЗАДЕРЖКА"_s, {}, true };
        Recount(r);
    }) << "";
    QTest::newRow("keys before the mends: a mended key does not stand") << Spoil([](Record& r) {
        r.bankDigest = BankDigestBeforeMends();
        r.answers[15].ticked = { 4 };
        r.answers[29] = { 37, VoprKind::PlainTyped, u"ЗАДЕРЖКА ПОДТВЕРЖДЕНИЯ"_s, {}, true };
        Recount(r);
    }) << "ответ на вопрос 30 отмечен верным, а по ключу банка он неверен";
    QTest::newRow("no digest: a mended question with a reply neither key takes") << Spoil(
        [](Record& r) {
            r.bankDigest.clear();
            r.answers[15].ticked = { 3 };
        }) << "ответ на вопрос 16 отмечен верным, а по ключу банка он неверен";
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
