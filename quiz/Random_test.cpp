/*
 * Checks the generator's start state, its first eight draws and single steps from chosen states.
 * The state is shared by the whole process, so the start-state test must run before any draw; Qt
 * Test runs slots in the order of their declaration. The other tests set the state themselves and
 * do not depend on each other.
 */
#include "quiz/Random.h"

#include <QTest>

// The expected values were worked out on paper (and checked with a desk calculator), not with the
// code under test: state := state * 134775813 + 1 mod 2^32, draw := (state * n) div 2^32.
class RandomTest : public QObject
{
    Q_OBJECT
private slots:
    void startsAtZero();
    void firstDraws_data();
    void firstDraws();
    void oneStep_data();
    void oneStep();
};

void RandomTest::startsAtZero()
{
    QCOMPARE(RandomState(), 0u);
}

void RandomTest::firstDraws_data()
{
    QTest::addColumn<int>("draw");
    QTest::addColumn<uint>("state");
    QTest::addColumn<int>("value");
    const std::array<std::pair<uint, int>, 8> expected { {
        { 0x00000001u, 0 },
        { 0x08088406u, 1 },
        { 0xDC6DAC1Fu, 46 },
        { 0x33DC589Cu, 10 },
        { 0x45DE2B0Du, 14 },
        { 0xABF18B42u, 36 },
        { 0x5195C04Bu, 17 },
        { 0x296B6D78u, 8 },
    } };
    // Row i asks for i + 1 draws, so a failing row names the first draw that goes astray.
    for (std::size_t i = 0; i < expected.size(); ++i)
        QTest::addRow("draw %zu", i + 1) << int(i + 1) << expected[i].first << expected[i].second;
}

// From the start state, bound 54: 0, 1, 46, 10, 14, 36, 17, 8.
void RandomTest::firstDraws()
{
    QFETCH(int, draw);
    QFETCH(uint, state);
    QFETCH(int, value);
    // Each row replays the sequence from the start, so it can also be run alone.
    SetRandomState(0);
    int last = -1;
    for (int i = 0; i < draw; ++i)
        last = Random(54);
    QCOMPARE(RandomState(), state);
    QCOMPARE(last, value);
}

void RandomTest::oneStep_data()
{
    QTest::addColumn<uint>("before");
    QTest::addColumn<int>("bound");
    QTest::addColumn<uint>("after");
    QTest::addColumn<int>("value");
    // 0xFFFFFFFF is -1 mod 2^32, so the step gives 1 - 134775813, which wraps to 0xF7F77BFC.
    QTest::newRow("the state wraps at 2^32") << 0xFFFFFFFFu << 54 << 0xF7F77BFCu << 52;
    QTest::newRow("bound 1 always yields 0") << 0xFFFFFFFFu << 1 << 0xF7F77BFCu << 0;
    // The product 134775814 * 1410065407 is far beyond 32 bits and has to be formed in 64.
    QTest::newRow("routing diagram bound, 64-bit product")
        << 0x00000001u << 1410065407 << 0x08088406u << 44247767;
    QTest::newRow("link-set pen bound") << 0x08088406u << 636276723 << 0xDC6DAC1Fu << 547865097;
    QTest::newRow("link-set brush bound") << 0x08088406u << 526397646 << 0xDC6DAC1Fu << 453253886;
    QTest::newRow("largest signed bound") << 0x12345678u << 2147483647 << 0xCB5B9059u << 1705887787;
}

void RandomTest::oneStep()
{
    QFETCH(uint, before);
    QFETCH(int, bound);
    QFETCH(uint, after);
    QFETCH(int, value);
    SetRandomState(before);
    // The draw has to come first, since the next check reads the state it leaves.
    QCOMPARE(Random(bound), value);
    QCOMPARE(RandomState(), after);
}

QTEST_APPLESS_MAIN(RandomTest)
#include "Random_test.moc"
