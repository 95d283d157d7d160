#include "quiz/TestRun.h"

#include <QTest>
#include <random>
#include <set>

using Flags = std::array<bool, 7>;
Q_DECLARE_METATYPE(vari_no)
Q_DECLARE_METATYPE(Flags)

namespace {

// A generator stand-in that hands out the given draws, in order, and counts them.
struct ScriptedDraws
{
    QList<int> draws;
    int used = 0;
    int operator()(int bound)
    {
        Q_ASSERT(bound == BankSize);
        return draws.value(used++, 0);
    }
};

} // namespace

class TestRunTest : public QObject
{
    Q_OBJECT
private slots:
    void trimReply_data();
    void trimReply();
    void judgeTyped_data();
    void judgeTyped();
    void judgeChoice_data();
    void judgeChoice();
    void judgeMendedTyped_data();
    void judgeMendedTyped();
    void judgeMendedChoice_data();
    void judgeMendedChoice();
    void chooseNextStep_data();
    void chooseNextStep();
    void wholeRunsNeverRepeat();
    void shiftKeepsLowIndicesOut();
    void acceptedIndexIsUniform();
    void sdvigCycle();
    void clock_data();
    void clock();
};

void TestRunTest::trimReply_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("blanks at both ends") << "  ПСО 000 "
                                         << "ПСО 000";
    QTest::newRow("inner blanks stay as typed") << " 9  8 "
                                                << "9  8";
    QTest::newRow("control characters up to 32")
        << QString::fromUtf16(u"\u0001\t\r\n12\u001f\u0020") << "12";
    QTest::newRow("no-break space is kept")
        << QString::fromUtf16(u"\u00a012\u00a0") << QString::fromUtf16(u"\u00a012\u00a0");
    QTest::newRow("blanks only") << " \t "
                                 << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestRunTest::trimReply()
{
    QFETCH(QString, reply);
    QFETCH(QString, trimmed);
    QCOMPARE(TrimReply(reply), trimmed);
}

void TestRunTest::judgeTyped_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<vari_no>("otvet");
    QTest::addColumn<bool>("right");
    const vari_no two { "12", "13", "", "" };
    const vari_no pair { "9 8", "8 9", "", "" };
    const vari_no four { "ЗПСЕ", "СЕСЗ", "FISU", "LSSU" };
    const vari_no none {};
    QTest::newRow("first slot") << "12" << two << true;
    QTest::newRow("second slot") << "13" << two << true;
    QTest::newRow("blanks around are trimmed") << "   13  " << two << true;
    QTest::newRow("tab and line break are trimmed") << "\t12\r\n" << two << true;
    QTest::newRow("a longer reply is wrong") << "123" << two << false;
    QTest::newRow("a shorter reply is wrong") << "1" << two << false;
    QTest::newRow("inner single blank") << "9 8" << pair << true;
    QTest::newRow("inner double blank is wrong") << "9  8" << pair << false;
    QTest::newRow("exact case only") << "fisu" << four << false;
    QTest::newRow("four answers: the last slot counts") << "LSSU" << four << true;
    QTest::newRow("four answers: the third slot") << " FISU" << four << true;
    QTest::newRow("empty reply with empty slots") << "" << two << false;
    QTest::newRow("blank reply with empty slots") << "    " << two << false;
    QTest::newRow("empty reply, four answers") << "" << four << false;
    QTest::newRow("empty reply, no answers at all") << "" << none << false;
    QTest::newRow("former magic reply, two answers") << "3.1415926535897932" << two << false;
    QTest::newRow("former magic reply, four answers") << "3.1415926535897932" << four << false;
    QTest::newRow("former magic reply, no answers") << "3.1415926535897932" << none << false;
}

void TestRunTest::judgeTyped()
{
    QFETCH(QString, reply);
    QFETCH(vari_no, otvet);
    QFETCH(bool, right);
    const vari_no before = otvet;
    QCOMPARE(::JudgeTyped(reply, otvet), right);
    QCOMPARE(otvet, before);
}

void TestRunTest::judgeChoice_data()
{
    QTest::addColumn<Flags>("ticked");
    QTest::addColumn<Flags>("verno");
    QTest::addColumn<bool>("right");
    // Variants 0 and 2 of five are correct; rows 5 and 6 are empty.
    const Flags verno { true, false, true, false, false, false, false };
    QTest::newRow("all correct and nothing else") << Flags { true, false, true } << verno << true;
    QTest::newRow("all correct and one wrong") << Flags { true, true, true } << verno << false;
    QTest::newRow("nothing ticked") << Flags {} << verno << false;
    QTest::newRow("one correct missing") << Flags { true } << verno << false;
    QTest::newRow("only a wrong one") << Flags { false, false, false, true } << verno << false;
    QTest::newRow("everything ticked")
        << Flags { true, true, true, true, true, true, true } << verno << false;
    const Flags single { false, false, false, false, false, false, true };
    QTest::newRow("the seventh variant alone") << single << single << true;
}

void TestRunTest::judgeChoice()
{
    QFETCH(Flags, ticked);
    QFETCH(Flags, verno);
    QFETCH(bool, right);
    QCOMPARE(::JudgeChoice(ticked, verno), right);
}

// The records whose keys or texts were mended, judged as a student's reply would be.
void TestRunTest::judgeMendedTyped_data()
{
    QTest::addColumn<int>("lab");
    QTest::addColumn<int>("pos");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("right");
    QTest::newRow("lab 1/1: 8 octets with both flags") << 1 << 1 << "8" << true;
    QTest::newRow("lab 1/1: 7 octets with one flag") << 1 << 1 << "7" << true;
    QTest::newRow("lab 1/1: 9 is the longest, not the shortest") << 1 << 1 << "9" << false;
    QTest::newRow("lab 1/2: two-flag pair") << 1 << 2 << "9 8" << true;
    QTest::newRow("lab 1/2: two-flag pair reversed") << 1 << 2 << "8 9" << true;
    QTest::newRow("lab 1/2: one-flag pair") << 1 << 2 << "7 8" << true;
    QTest::newRow("lab 1/2: one-flag pair reversed") << 1 << 2 << "8 7" << true;
    QTest::newRow("lab 1/2: a mixed pair") << 1 << 2 << "7 9" << false;
    QTest::newRow("lab 3/29: the text only was mended") << 3 << 29 << "1" << true;
    QTest::newRow("lab 3/29: still one right value") << 3 << 29 << "0" << false;
    QTest::newRow("lab 3/53: 56000 * 0.006 / 8 + 1") << 3 << 53 << "43" << true;
    QTest::newRow("lab 3/53: the old key") << 3 << 53 << "36" << false;
    QTest::newRow("lab 3/37: the short name") << 3 << 37 << "ЗАДЕРЖКА" << true;
    QTest::newRow("lab 3/37: the full name") << 3 << 37 << "ЗАДЕРЖКА ПОДТВЕРЖДЕНИЯ" << true;
    QTest::newRow("lab 3/37: the full name, two blanks")
        << 3 << 37 << "ЗАДЕРЖКА  ПОДТВЕРЖДЕНИЯ" << false;
    QTest::newRow("lab 4/47: FSN 87, FIB inverted") << 4 << 47 << "87 0" << true;
    QTest::newRow("lab 4/47: reversed") << 4 << 47 << "0 87" << true;
    QTest::newRow("lab 4/47: the old key") << 4 << 47 << "86 0" << false;
    QTest::newRow("lab 4/47: the old key reversed") << 4 << 47 << "0 86" << false;
    QTest::newRow("lab 4/47: FIB not inverted") << 4 << 47 << "87 1" << false;
}

void TestRunTest::judgeMendedTyped()
{
    QFETCH(int, lab);
    QFETCH(int, pos);
    QFETCH(QString, reply);
    QFETCH(bool, right);
    QCOMPARE(::JudgeTyped(reply, BankForLab(lab)->at(std::size_t(pos)).otvet), right);
}

void TestRunTest::judgeMendedChoice_data()
{
    QTest::addColumn<int>("lab");
    QTest::addColumn<int>("pos");
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<bool>("right");
    QTest::newRow("lab 2/0: bytes every 125 microseconds")
        << 2 << 0 << QStringList { "Побайтно,с интервалом 125 мкс" } << true;
    QTest::newRow("lab 2/0: a wrong variant")
        << 2 << 0 << QStringList { "СЕ передаются непрерывно по битам" } << false;
    QTest::newRow("lab 2/9: 16 check bits alone")
        << 2 << 9 << QStringList { "Формируется 16 бит" } << true;
    QTest::newRow("lab 2/9: 8 check bits")
        << 2 << 9 << QStringList { "Формируется 8 бит" } << false;
    QTest::newRow("lab 2/9: 16 bits with a wrong one")
        << 2 << 9 << QStringList { "Формируется 16 бит", "Переменная величина" } << false;
    QTest::newRow("lab 2/9: nothing ticked") << 2 << 9 << QStringList() << false;
    // Set to 1 and ignored: both are right, so both must be ticked.
    for (const int lab : { 3, 4 }) {
        QTest::addRow("lab %d/15: set to 1 and ignored", lab)
            << lab << 15 << QStringList { "Устанавливаются в \"1\"", "Игнорируются" } << true;
        QTest::addRow("lab %d/15: ignored alone", lab)
            << lab << 15 << QStringList { "Игнорируются" } << false;
        QTest::addRow("lab %d/15: set to 1 alone", lab)
            << lab << 15 << QStringList { "Устанавливаются в \"1\"" } << false;
        QTest::addRow("lab %d/15: set to 0 and ignored", lab)
            << lab << 15 << QStringList { "Устанавливаются в \"0\"", "Игнорируются" } << false;
        QTest::addRow("lab %d/15: a wrong variant", lab)
            << lab << 15 << QStringList { "Сохраняются прежними" } << false;
    }
}

void TestRunTest::judgeMendedChoice()
{
    QFETCH(int, lab);
    QFETCH(int, pos);
    QFETCH(QStringList, ticked);
    QFETCH(bool, right);
    const vopr& v = BankForLab(lab)->at(std::size_t(pos));
    Flags flags {};
    for (const QString& text : ticked) {
        const auto at = std::find(v.vari.begin(), v.vari.end(), text);
        QVERIFY2(at != v.vari.end(), qPrintable(text));
        flags[std::size_t(at - v.vari.begin())] = true;
    }
    QCOMPARE(::JudgeChoice(flags, v.verno), right);
}

void TestRunTest::chooseNextStep_data()
{
    QTest::addColumn<QList<int>>("presented"); // Zadannye[0..KolZadano-1]
    QTest::addColumn<int>("sdvig");
    QTest::addColumn<QList<int>>("draws");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("used");
    QTest::newRow("a fresh index at once") << QList<int> { 0 } << 0 << QList<int> { 5 } << 5 << 1;
    QTest::newRow("the shift is added") << QList<int> { 0 } << 7 << QList<int> { 5 } << 12 << 1;
    QTest::newRow("question 0 is drawn again")
        << QList<int> { 0 } << 0 << QList<int> { 0, 0, 3 } << 3 << 3;
    QTest::newRow("presented ones are drawn again")
        << QList<int> { 0, 5, 9 } << 0 << QList<int> { 9, 5, 12 } << 12 << 3;
    QTest::newRow("past 53 with the shift is drawn again")
        << QList<int> { 0, 30 } << 9 << QList<int> { 45, 53, 44 } << 53 << 3;
    QTest::newRow("a shifted repeat is drawn again")
        << QList<int> { 0, 30 } << 9 << QList<int> { 21, 22 } << 31 << 2;
    QTest::newRow("53 itself is allowed") << QList<int> { 0 } << 0 << QList<int> { 53 } << 53 << 1;
}

void TestRunTest::chooseNextStep()
{
    QFETCH(QList<int>, presented);
    QFETCH(int, sdvig);
    QFETCH(QList<int>, draws);
    QFETCH(int, chosen);
    QFETCH(int, used);
    std::array<int, BankSize> zadannye {};
    zadannye.fill(-1);
    for (int i = 0; i < presented.size(); ++i)
        zadannye[std::size_t(i)] = presented[i];
    const int kol = int(presented.size());
    ScriptedDraws random { draws };
    QCOMPARE(ChooseNext(zadannye, kol, sdvig, std::ref(random)), chosen);
    QCOMPARE(random.used, used);
    QCOMPARE(zadannye[std::size_t(kol)], chosen);
    for (int i = 0; i < kol; ++i)
        QCOMPARE(zadannye[std::size_t(i)], presented[i]);
    QCOMPARE(zadannye[std::size_t(kol + 1)], -1);
}

// Many whole runs from different generator states and shifts, as the test window makes them.
void TestRunTest::wholeRunsNeverRepeat()
{
    std::mt19937 shifts(20240501);
    for (int run = 0; run < 500; ++run) {
        SetRandomState(quint32(run) * 2654435761u);
        std::array<int, BankSize> zadannye {};
        std::set<int> asked { 0 };
        for (int kol = 1; kol < QuestionsPerRun; ++kol) {
            const int sdvig = int(shifts() % 10);
            const int next = ChooseNext(zadannye, kol, sdvig);
            QVERIFY2(next >= sdvig && next <= 53, qPrintable(QString::number(next)));
            QVERIFY2(asked.insert(next).second, "asked twice in one run");
        }
        QCOMPARE(int(asked.size()), QuestionsPerRun);
        QCOMPARE(zadannye[0], 0);
    }
}

void TestRunTest::shiftKeepsLowIndicesOut()
{
    SetRandomState(0);
    std::array<int, BankSize> zadannye {};
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i)
        seen.insert(ChooseNext(zadannye, 1, 9));
    QCOMPARE(*seen.begin(), 9);
    QCOMPARE(*seen.rbegin(), 53);
    QCOMPARE(int(seen.size()), 45);
}

// With 46 allowed indices and 1000 expected draws of each, a chooser that favours or starves one
// index fails; a correct one exceeds the chi-square bound (45 degrees of freedom, 110) with a
// probability of about 1e-7.
void TestRunTest::acceptedIndexIsUniform()
{
    SetRandomState(12345);
    std::array<int, BankSize> zadannye {};
    const QList<int> presented { 0, 12, 20, 33, 53 };
    for (int i = 0; i < presented.size(); ++i)
        zadannye[std::size_t(i)] = presented[i];
    const int sdvig = 4;
    std::array<int, BankSize> counts {};
    const int allowed = (BankSize - sdvig) - 4; // 4..53 without 12, 20, 33, 53
    const int draws = allowed * 1000;
    for (int i = 0; i < draws; ++i)
        ++counts[std::size_t(ChooseNext(zadannye, int(presented.size()), sdvig))];
    double chi2 = 0;
    for (int c = 0; c < BankSize; ++c) {
        const bool ok = c >= sdvig && !presented.contains(c);
        if (!ok) {
            QCOMPARE(counts[std::size_t(c)], 0);
            continue;
        }
        const double d = counts[std::size_t(c)] - 1000.0;
        chi2 += d * d / 1000.0;
    }
    QVERIFY2(chi2 < 110, qPrintable(QStringLiteral("chi-square %1").arg(chi2)));
}

void TestRunTest::sdvigCycle()
{
    QList<int> seen;
    int sdvig = 0;
    for (int i = 0; i < 12; ++i)
        seen << (sdvig = NextSdvig(sdvig));
    QCOMPARE(seen, (QList<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2 }));
}

void TestRunTest::clock_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("labelMin");
    QTest::addColumn<QString>("labelTime");
    QTest::addColumn<QString>("vremya");
    QTest::newRow("start") << 0 << "0 :"
                           << "0"
                           << "0:0";
    QTest::newRow("7 s without a leading zero") << 7 << "0 :"
                                                << "7"
                                                << "0:7";
    QTest::newRow("59 s") << 59 << "0 :"
                          << "59"
                          << "0:59";
    QTest::newRow("60 s is 1:0") << 60 << "1 :"
                                 << "0"
                                 << "1:0";
    QTest::newRow("4 min 7 s") << 247 << "4 :"
                               << "7"
                               << "4:7";
    QTest::newRow("59:59") << 3599 << "59 :"
                           << "59"
                           << "59:59";
    QTest::newRow("an hour stays in minutes") << 3600 << "60 :"
                                              << "0"
                                              << "60:0";
}

void TestRunTest::clock()
{
    QFETCH(int, seconds);
    QFETCH(QString, labelMin);
    QFETCH(QString, labelTime);
    QFETCH(QString, vremya);
    const ClockTexts texts = ClockAt(seconds);
    QCOMPARE(texts.LabelMin, labelMin);
    QCOMPARE(texts.LabelTime, labelTime);
    QCOMPARE(texts.Vremya, vremya);
    QCOMPARE(texts.Minuty * 60 + texts.Sekundy, double(seconds));
}

QTEST_APPLESS_MAIN(TestRunTest)
#include "TestRun_test.moc"
