// The written-out far end: its check is the HDLC frame check sequence (the known check value of
// "123456789"), and its line, read back bit by bit (flags found, inserted zeros taken out), gives
// the units it was given, each with a good check, and nowhere six ones but in a flag.

#include "FarEnd.h"

#include <QList>
#include <QTest>

using namespace linkconf;

namespace {

// The units between flags on `line`, zeros after five ones removed; an abort (seven ones) gives
// an empty unit.
QList<QByteArray> Units(const QByteArray& line, int* longestRun)
{
    QList<QByteArray> units;
    QByteArray unit;
    quint8 current = 0;
    int used = 0, ones = 0;
    bool inside = false;
    *longestRun = 0;
    QList<bool> bits;
    for (const char c : line) {
        for (int i = 0; i < 8; ++i)
            bits << bool((quint8(c) >> i) & 1);
    }
    for (qsizetype i = 0; i < bits.size(); ++i) {
        const bool one = bits[i];
        if (one) {
            ++ones;
            *longestRun = std::max(*longestRun, ones);
            if (ones == 7) {
                units << QByteArray(); // abort
                inside = false;
            }
            if (ones < 6) {
                current |= quint8(one << used);
                if (++used == 8)
                    unit += char(current), current = 0, used = 0;
            }
            continue;
        }
        if (ones == 6) { // a flag: the unit before it ends
            // The flag's first zero and five ones went into the unit: take them out again.
            if (inside && !unit.isEmpty() && used == 6 && current == 0x3e)
                units << unit;
            unit.clear();
            current = 0;
            used = 0;
            inside = true;
        } else if (ones == 5) {
            // an inserted zero
        } else {
            if (++used == 8)
                unit += char(current), current = 0, used = 0;
        }
        ones = 0;
    }
    return units;
}

// The check over a unit and its check bits leaves the residue of a good frame (0xf0b8, sent
// complemented).
bool GoodCheck(const QByteArray& unit)
{
    return Check(unit) == QByteArray::fromHex("470f");
}

} // namespace

class FarEndTest : public QObject
{
    Q_OBJECT
private slots:
    void checkValue();
    void unitsReadBack_data();
    void unitsReadBack();
    void abortAndFlags();
};

void FarEndTest::checkValue()
{
    QCOMPARE(Check("123456789").toHex(), QByteArray("6e90"));
}

void FarEndTest::unitsReadBack_data()
{
    QTest::addColumn<QByteArray>("unit");
    QTest::newRow("FISU") << Fisu({ 127, 1, 127, 1 });
    QTest::newRow("FISU, zero numbers") << Fisu({ 0, 0, 0, 0 });
    QTest::newRow("LSSU SIN") << Lssu({}, Status::SIN);
    QTest::newRow("LSSU SIPO") << Lssu({ 5, 0, 9, 1 }, Status::SIPO);
    QTest::newRow("MSU of ones") << Msu({ 1, 1, 0, 1 }, 0xff, QByteArray(8, char(0xff)));
    QTest::newRow("MSU of flags") << Msu({ 1, 1, 0, 1 }, 0x7e, QByteArray(20, char(0x7e)));
    QTest::newRow("longest MSU") << Msu({ 3, 0, 4, 0 }, 0x83, QByteArray(272, char(0xa5)));
}

void FarEndTest::unitsReadBack()
{
    QFETCH(QByteArray, unit);
    FarEnd line;
    line.Unit(unit);
    line.Unit(unit);
    int run = 0;
    const QList<QByteArray> units = Units(line.Octets(), &run);
    QCOMPARE(units.size(), 2);
    for (const QByteArray& u : units) {
        QCOMPARE(u.left(u.size() - 2).toHex(), unit.toHex());
        QVERIFY(GoodCheck(u));
    }
    QCOMPARE(run, 6); // the flags' six ones, never more
    const int li = quint8(unit[2]) & 0x3f;
    QCOMPARE(li, std::min<int>(63, int(unit.size()) - 3));
}

void FarEndTest::abortAndFlags()
{
    FarEnd line;
    line.Unit(Fisu({}));
    line.Unit(Fisu({}), false);
    line.Flags(3);
    line.Aborted(Msu({}, 0x83, "\x01\x02\x03\x04"));
    line.Unit(Fisu({}));
    QVERIFY(line.ms() > 0);
    int run = 0;
    const QList<QByteArray> units = Units(line.Octets(), &run);
    QCOMPARE(run, 7);
    QCOMPARE(units.size(), 4);
    QVERIFY(GoodCheck(units[0]));
    QCOMPARE(units[1].left(3).toHex(), Fisu({}).toHex());
    QVERIFY(!GoodCheck(units[1])); // sent with a bad check
    QVERIFY(units[2].isEmpty()); // the abort
    QVERIFY(GoodCheck(units[3]));
}

QTEST_APPLESS_MAIN(FarEndTest)
#include "FarEnd_test.moc"
