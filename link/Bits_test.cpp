#include "link/Bits.h"

#include <QTest>

using namespace siglink;

namespace {

QString BitString(const std::vector<quint8>& bits)
{
    QString s;
    for (const quint8 b : bits)
        s += b ? u'1' : u'0';
    return s;
}

// What a receiver gives: "F<hex>" for a unit, "E" an error, "C" octet counting started, "N" N
// octets counted.
struct Recorder : BitReceiver::Sink
{
    QStringList got;
    void FrameReceived(const QByteArray& octets) override
    {
        got << u'F' + QString::fromLatin1(octets.toHex());
    }
    void FrameInError() override { got << QStringLiteral("E"); }
    void OctetCountingStarted() override { got << QStringLiteral("C"); }
    void OctetsCounted() override { got << QStringLiteral("N"); }
};

QStringList Receive(const std::vector<quint8>& bits)
{
    Recorder r;
    BitReceiver receiver(r);
    for (const quint8 b : bits)
        receiver.Bit(b);
    return r.got;
}

Unit Msu(int sifOctets, char fill)
{
    Unit u;
    u.kind = Kind::Msu;
    u.bsn = 5;
    u.bib = 0;
    u.fsn = 9;
    u.fib = 1;
    u.sio = 0x83;
    u.sif = QByteArray(sifOctets, fill);
    return u;
}

} // namespace

class BitsTest : public QObject
{
    Q_OBJECT

private slots:
    // The check bits against the published check value of HDLC's CRC (CRC-16/X-25) and known
    // frames.
    void fcs_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<int>("fcs");
        QTest::newRow("the check string 123456789") << QByteArray("123456789") << 0x906e;
        QTest::newRow("nothing: preset ones, complemented") << QByteArray() << 0x0000;
    }
    void fcs()
    {
        QFETCH(QByteArray, octets);
        QFETCH(int, fcs);
        QCOMPARE(int(Fcs(octets)), fcs);
        // Sent low-order octet first; the receiver's register then ends at the fixed remainder.
        const QByteArray sent = WithFcs(octets);
        QCOMPARE(quint8(sent[sent.size() - 2]), quint8(fcs & 0xff));
        QCOMPARE(quint8(sent[sent.size() - 1]), quint8(fcs >> 8));
        QVERIFY(FcsGood(sent));
    }

    // Any one bit changed, in the unit or in its check bits, is caught.
    void fcsCatchesOneBit_data()
    {
        QTest::addColumn<int>("bit");
        for (const int bit : { 0, 7, 8, 23, 24, 31, 39 })
            QTest::newRow(qPrintable(QStringLiteral("bit %1").arg(bit))) << bit;
    }
    void fcsCatchesOneBit()
    {
        QFETCH(int, bit);
        QByteArray sent = WithFcs(UnitOctets(Unit {}));
        QCOMPARE(sent.size(), 5);
        sent[bit / 8] = char(quint8(sent[bit / 8]) ^ (1 << (bit % 8)));
        QVERIFY(!FcsGood(sent));
    }

    // Zero insertion after five 1s, low-order bit first, the opening flag before.
    void zeroInsertion_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QString>("bits");
        QTest::newRow("no run of five") << QByteArray("\x0f", 1)
                                        << "01111110"
                                           "11110000";
        QTest::newRow("eight 1s") << QByteArray("\xff", 1)
                                  << "01111110"
                                     "111110111";
        QTest::newRow("five 1s across two octets") << QByteArray("\xe0\x03", 2)
                                                   << "01111110"
                                                      "00000111"
                                                      "110"
                                                      "000000";
        QTest::newRow("a flag's pattern inside") << QByteArray("\x7e", 1)
                                                 << "01111110"
                                                    "0111110"
                                                    "10";
        QTest::newRow("sixteen 1s") << QByteArray("\xff\xff", 2)
                                    << "01111110"
                                       "1111101111101111101";
    }
    void zeroInsertion()
    {
        QFETCH(QByteArray, octets);
        QFETCH(QString, bits);
        std::vector<quint8> line;
        AppendLineBits(line, octets);
        QCOMPARE(BitString(line), bits);
        QCOMPARE(LineBits(octets), int(line.size()));
    }

    // Units back to back, one flag between, come out of the receiver as they went in.
    void roundTrip_data()
    {
        QTest::addColumn<Unit>("unit");
        Unit lssu;
        lssu.kind = Kind::Lssu;
        lssu.status = Status::SIPO;
        QTest::newRow("a FISU") << Unit {};
        QTest::newRow("an LSSU") << lssu;
        QTest::newRow("an MSU of flags' patterns") << Msu(20, '\x7e');
        QTest::newRow("an MSU of 1s") << Msu(40, '\xff');
        QTest::newRow("an MSU of the longest SIF") << Msu(kMaxSif, '\xbf');
    }
    void roundTrip()
    {
        QFETCH(Unit, unit);
        const QByteArray octets = UnitOctets(unit);
        std::vector<quint8> line;
        AppendFlag(line);
        AppendFlag(line);
        for (int i = 0; i < 3; ++i)
            AppendLineBits(line, WithFcs(octets));
        AppendFlag(line);
        const QString f = u'F' + QString::fromLatin1(octets.toHex());
        QCOMPARE(Receive(line), QStringList({ f, f, f }));
        const std::optional<Unit> back = DecodeUnit(octets);
        QVERIFY(back);
        QCOMPARE(int(back->kind), int(unit.kind));
        QCOMPARE(back->li(), unit.li());
        QCOMPARE(back->sif, unit.sif);
        QCOMPARE(back->bsn, unit.bsn);
        QCOMPARE(back->fib, unit.fib);
    }

    // The receiver's delimitation: what each line gives.
    void receiver_data()
    {
        QTest::addColumn<QString>("line"); // bits; "F" a flag, "U" a good FISU with its flag
        QTest::addColumn<QStringList>("got");
        QTest::newRow("bits before the first flag are no unit") << "0110100111010F"
                                                                   "U"
                                                                   "F"
                                                                << QStringList { "Fffff00" };
        QTest::newRow("a unit one bit short is an error") << "FU-F" << QStringList { "E" };
        QTest::newRow("a unit changed in one bit is an error") << "FU~F" << QStringList { "E" };
        QTest::newRow("four octets between flags are too short")
            << "F00000000101010100000000010101010F" << QStringList { "E" };
        QTest::newRow("seven 1s lose alignment; a good unit ends octet counting")
            << "FUF1111111UF" << QStringList { "Fffff00", "C", "Fffff00" };
        QTest::newRow("sixteen octets counted while counting")
            << "F1111111" + QString(16 * 8, u'0') + "UF" << QStringList { "C", "N", "Fffff00" };
        QTest::newRow("an errored unit while counting is not told")
            << "F1111111U~UF" << QStringList { "C", "Fffff00" };
        QTest::newRow("longer than 279 octets without a flag loses alignment")
            << "F" + QString(280 * 8, u'0') + "F" << QStringList { "C" };
        QTest::newRow("279 octets between flags are one errored unit")
            << "F" + QString(279 * 8, u'0') + "F" << QStringList { "E" };
    }
    void receiver()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, got);
        std::vector<quint8> good;
        AppendLineBits(good, WithFcs(UnitOctets(Unit {})));
        good.erase(good.begin(), good.begin() + 8); // its flag is written as F
        std::vector<quint8> bits;
        for (const QChar c : line) {
            if (c == u'F') {
                AppendFlag(bits);
            } else if (c == u'U') {
                AppendFlag(bits);
                bits.insert(bits.end(), good.begin(), good.end());
            } else if (c == u'-') {
                bits.pop_back();
            } else if (c == u'~') {
                bits[bits.size() - 12] ^= 1;
            } else {
                bits.push_back(c == u'1');
            }
        }
        QCOMPARE(Receive(bits), got);
    }

    // The length indicator must fit the length.
    void decode_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<bool>("unit");
        QTest::newRow("a FISU") << QByteArray::fromHex("ffff00") << true;
        QTest::newRow("a FISU with a length indicator of 1")
            << QByteArray::fromHex("ffff01") << false;
        QTest::newRow("a two-octet status field") << QByteArray::fromHex("ffff020300") << true;
        QTest::newRow("an MSU whose indicator says more")
            << QByteArray::fromHex("ffff0503aabb") << false;
        QTest::newRow("an MSU of 63 or more octets")
            << QByteArray::fromHex("ffff3f03") + QByteArray(100, 'x') << true;
        QTest::newRow("longer than 272 octets of SIF")
            << QByteArray::fromHex("ffff3f03") + QByteArray(273, 'x') << false;
        QTest::newRow("two octets") << QByteArray::fromHex("ffff") << false;
    }
    void decode()
    {
        QFETCH(QByteArray, octets);
        QFETCH(bool, unit);
        QCOMPARE(DecodeUnit(octets).has_value(), unit);
    }
};

Q_DECLARE_METATYPE(siglink::Unit)

QTEST_APPLESS_MAIN(BitsTest)
#include "Bits_test.moc"
