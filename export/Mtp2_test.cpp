#include "Mtp2.h"

#include <QTest>

// The octets of each kind of signal unit, checked against the layout of Q.703 worked out by hand.
class Mtp2Test : public QObject
{
    Q_OBJECT

private slots:
    void octets_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("bsn");
        QTest::addColumn<int>("bib");
        QTest::addColumn<int>("fsn");
        QTest::addColumn<int>("fib");
        QTest::addColumn<QByteArray>("payload"); // status field, or SIO and SIF
        QTest::addColumn<QByteArray>("octets");

        QTest::newRow("FISU: the indicator bits on top of the numbers")
            << int(capture::UnitType::Fisu) << 5 << 1 << 9 << 0 << QByteArray()
            << QByteArray::fromHex("850900");
        QTest::newRow("FISU: numbers above 127 keep their 7 bits")
            << int(capture::UnitType::Fisu) << 128 + 3 << 0 << 127 << 1 << QByteArray()
            << QByteArray::fromHex("03ff00");
        QTest::newRow("LSSU with a one-octet status field (SIOS)")
            << int(capture::UnitType::Lssu) << 127 << 1 << 127 << 1
            << capture::StatusField(capture::LinkStatus::OS) << QByteArray::fromHex("ffff0103");
        QTest::newRow("LSSU with a two-octet status field")
            << int(capture::UnitType::Lssu) << 0 << 0 << 1 << 1 << QByteArray::fromHex("0100")
            << QByteArray::fromHex("0081020100");
        // SIO 01; label DPC 2, OPC 1, SLS 0 = 0x00004002 sent low octet first; H1 1, H0 1;
        // length 4 in the high half; "OKS7".
        QTest::newRow("MSU carrying a link test message")
            << int(capture::UnitType::Msu) << 127 << 1 << 10 << 1
            << QByteArray(1, '\x01')
                + capture::LinkTestMessage(false, 2, 1, 0, QByteArrayLiteral("OKS7"))
            << QByteArray::fromHex("ff8a0b01024000001140") + QByteArrayLiteral("OKS7");
        QTest::newRow("MSU of 62 octets and more: length indicator 63")
            << int(capture::UnitType::Msu) << 0 << 0 << 0 << 0
            << QByteArray(1, '\x05') + QByteArray(70, 'x')
            << QByteArray::fromHex("00003f05") + QByteArray(70, 'x');
    }
    void octets()
    {
        QFETCH(int, type);
        QFETCH(int, bsn);
        QFETCH(int, bib);
        QFETCH(int, fsn);
        QFETCH(int, fib);
        QFETCH(QByteArray, payload);
        QFETCH(QByteArray, octets);
        capture::SignalUnit unit;
        unit.type = capture::UnitType(type);
        unit.bsn = bsn;
        unit.bib = bib;
        unit.fsn = fsn;
        unit.fib = fib;
        if (unit.type == capture::UnitType::Lssu) {
            unit.status = payload;
        } else if (unit.type == capture::UnitType::Msu) {
            unit.sio = quint8(payload.at(0));
            unit.sif = payload.mid(1);
        }
        QCOMPARE(capture::Mtp2Octets(unit).toHex(), octets.toHex());
    }

    void linkTestMessage_data()
    {
        QTest::addColumn<bool>("acknowledgement");
        QTest::addColumn<int>("dpc");
        QTest::addColumn<int>("opc");
        QTest::addColumn<int>("slc");
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<QByteArray>("sif");
        // label = DPC | OPC << 14 | SLC << 28
        QTest::newRow("SLTA, 14-bit point codes at their ends, link code 5")
            << true << 0x3fff << 0x3fff << 5 << QByteArray("\xaa", 1)
            << QByteArray::fromHex("ffffff5f2110aa");
        QTest::newRow("a pattern of more than 15 octets is cut to 15")
            << false << 1 << 2 << 0 << QByteArray(20, 'p')
            << QByteArray::fromHex("0180000011f0") + QByteArray(15, 'p');
    }
    void linkTestMessage()
    {
        QFETCH(bool, acknowledgement);
        QFETCH(int, dpc);
        QFETCH(int, opc);
        QFETCH(int, slc);
        QFETCH(QByteArray, pattern);
        QFETCH(QByteArray, sif);
        QCOMPARE(capture::LinkTestMessage(
                     acknowledgement, quint16(dpc), quint16(opc), quint8(slc), pattern)
                     .toHex(),
            sif.toHex());
    }

    // The frame check sequence: the CRC of ISO 3309 (HDLC's), sent low octet first; every bit of
    // it wrong for a corrupted unit.
    void fcs_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<bool>("corrupted");
        QTest::addColumn<QByteArray>("fcs");
        // The CRC's published check value: 0x906E for "123456789".
        QTest::newRow("the check value")
            << QByteArray("123456789") << false << QByteArray::fromHex("6e90");
        QTest::newRow("the check value, corrupted")
            << QByteArray("123456789") << true << QByteArray::fromHex("916f");
        // A received frame with its FCS leaves HDLC's good residue 0xF0B8 in the register.
        QTest::newRow("a FISU") << QByteArray::fromHex("ff ff 00") << false << QByteArray();
        QTest::newRow("an LSSU") << QByteArray::fromHex("7f 7f 01 03") << false << QByteArray();
    }
    void fcs()
    {
        QFETCH(QByteArray, octets);
        QFETCH(bool, corrupted);
        QFETCH(QByteArray, fcs);
        const QByteArray frame = capture::WithFcs(octets, corrupted);
        QCOMPARE(frame.size(), octets.size() + 2);
        QVERIFY(frame.startsWith(octets));
        if (!fcs.isEmpty())
            QCOMPARE(frame.mid(octets.size()).toHex(), fcs.toHex());
        else
            QVERIFY(Residue(frame) == 0xf0b8);
        QCOMPARE(Residue(frame) == 0xf0b8, !corrupted);
    }

private:
    // The CRC register after the whole frame, FCS included, bit by bit (reflected 0x1021, from
    // 0xFFFF, no final inversion), as a receiver runs it.
    static quint16 Residue(const QByteArray& frame)
    {
        quint16 crc = 0xffff;
        for (const char c : frame) {
            crc ^= quint8(c);
            for (int bit = 0; bit < 8; ++bit)
                crc = crc & 1 ? quint16(crc >> 1 ^ 0x8408) : quint16(crc >> 1);
        }
        return crc;
    }
};

QTEST_APPLESS_MAIN(Mtp2Test)
#include "Mtp2_test.moc"
