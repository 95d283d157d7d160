#include "Pcapng.h"

#include <QTest>

// The pcapng blocks against the published layout, laid out by hand: little-endian, every block
// framed by its total length, options padded to 32 bits and closed by an end-of-options.
class PcapngTest : public QObject
{
    Q_OBJECT

private slots:
    void header_data()
    {
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QByteArray>("bytes");
        // Interface: link type 139, reserved, no snapshot length, if_name "x", end of options.
        const QByteArray interface = QByteArray::fromHex("01000000"
                                                         "20000000"
                                                         "8b000000"
                                                         "00000000"
                                                         "0200010078000000"
                                                         "00000000"
                                                         "20000000");
        // Section header: byte-order magic, version 1.0, length unknown (-1), shb_userappl "ab".
        QTest::newRow("without a comment") << QString()
                                           << QByteArray::fromHex("0a0d0d0a"
                                                                  "28000000"
                                                                  "4d3c2b1a"
                                                                  "01000000"
                                                                  "ffffffffffffffff"
                                                                  "0400020061620000"
                                                                  "00000000"
                                                                  "28000000")
                + interface;
        // opt_comment first: three octets of UTF-8, padded to four.
        QTest::newRow("a comment, padded") << QString("Ж.")
                                           << QByteArray::fromHex("0a0d0d0a"
                                                                  "30000000"
                                                                  "4d3c2b1a"
                                                                  "01000000"
                                                                  "ffffffffffffffff"
                                                                  "01000300d0962e00"
                                                                  "0400020061620000"
                                                                  "00000000"
                                                                  "30000000")
                + interface;
    }
    void header()
    {
        QFETCH(QString, comment);
        QFETCH(QByteArray, bytes);
        const capture::PcapngWriter writer(139, "x", comment, "ab");
        QCOMPARE(writer.Bytes().toHex(), bytes.toHex());
    }

    // An enhanced packet block: interface 0, time stamp high then low word, captured and original
    // length, the data padded to 32 bits, the options.
    void packet_data()
    {
        QTest::addColumn<qint64>("microseconds");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<quint32>("flags");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QByteArray>("block");
        QTest::newRow("no options, data of whole words")
            << qint64(0) << QByteArray::fromHex("01020304") << 0u << QString()
            << QByteArray::fromHex("06000000"
                                   "24000000"
                                   "00000000"
                                   "00000000"
                                   "00000000"
                                   "04000000"
                                   "04000000"
                                   "01020304"
                                   "24000000");
        // 5 s = 0x4c4b40 us; epb_flags outbound with the CRC error bit; opt_comment "c".
        QTest::newRow("flags and a comment")
            << qint64(5000000) << QByteArray::fromHex("850900")
            << (capture::PcapngWriter::kOutbound | capture::PcapngWriter::kCrcError) << QString("c")
            << QByteArray::fromHex("06000000"
                                   "38000000"
                                   "00000000"
                                   "00000000"
                                   "404b4c00"
                                   "03000000"
                                   "03000000"
                                   "85090000"
                                   "0200040002000001"
                                   "0100010063000000"
                                   "00000000"
                                   "38000000");
        QTest::newRow("a time stamp beyond 32 bits")
            << (qint64(1) << 32 | 7) << QByteArray::fromHex("00") << capture::PcapngWriter::kInbound
            << QString()
            << QByteArray::fromHex("06000000"
                                   "30000000"
                                   "00000000"
                                   "01000000"
                                   "07000000"
                                   "01000000"
                                   "01000000"
                                   "00000000"
                                   "0200040001000000"
                                   "00000000"
                                   "30000000");
    }
    void packet()
    {
        QFETCH(qint64, microseconds);
        QFETCH(QByteArray, data);
        QFETCH(quint32, flags);
        QFETCH(QString, comment);
        QFETCH(QByteArray, block);
        const capture::PcapngWriter empty(139, "x", {}, "ab");
        capture::PcapngWriter writer(139, "x", {}, "ab");
        writer.AddPacket(microseconds, data, flags, comment);
        QCOMPARE(writer.Bytes().mid(empty.Bytes().size()).toHex(), block.toHex());
    }
};

QTEST_APPLESS_MAIN(PcapngTest)
#include "Pcapng_test.moc"
