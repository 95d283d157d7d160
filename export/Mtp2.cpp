#include "Mtp2.h"

#include <QByteArrayView>
#include <algorithm>

namespace capture {

namespace {

constexpr int kLongest = 63; // a length indicator of 63 stands for 62 octets or more

char Octet(int value)
{
    return char(quint8(value));
}

} // namespace

QByteArray Mtp2Octets(const SignalUnit& unit)
{
    QByteArray rest;
    switch (unit.type) {
    case UnitType::Fisu:
        break;
    case UnitType::Lssu:
        rest = unit.status;
        break;
    case UnitType::Msu:
        rest = Octet(unit.sio) + unit.sif;
        break;
    }
    QByteArray octets;
    octets += Octet((unit.bib & 1) << 7 | (unit.bsn & 0x7f));
    octets += Octet((unit.fib & 1) << 7 | (unit.fsn & 0x7f));
    octets += Octet(std::min(int(rest.size()), kLongest)); // the two spare bits stay 0
    return octets + rest;
}

QByteArray WithFcs(const QByteArray& octets, bool corrupted)
{
    quint16 fcs = qChecksum(octets, Qt::ChecksumIso3309);
    if (corrupted)
        fcs = ~fcs; // every bit wrong: no single error can look right
    return octets + Octet(fcs) + Octet(fcs >> 8);
}

QByteArray StatusField(LinkStatus status)
{
    return QByteArray(1, Octet(int(status)));
}

QByteArray LinkTestMessage(
    bool acknowledgement, quint16 dpc, quint16 opc, quint8 slc, const QByteArray& pattern)
{
    constexpr quint32 kPointCodeMask = 0x3fff;
    const quint32 label
        = (dpc & kPointCodeMask) | (opc & kPointCodeMask) << 14 | quint32(slc & 0xf) << 28;
    QByteArray sif;
    for (int shift = 0; shift < 32; shift += 8) // little-endian, as the label is sent
        sif += Octet(label >> shift);
    constexpr int kTestGroup = 1, kSltm = 1, kSlta = 2; // H0, H1
    sif += Octet((acknowledgement ? kSlta : kSltm) << 4 | kTestGroup);
    const QByteArray body = pattern.left(15);
    sif += Octet(body.size() << 4); // the length in the high half, the low half spare
    return sif + body;
}

} // namespace capture
