#include "FarEnd.h"

namespace linkconf {

namespace {

QByteArray Head(const Header& h, int li)
{
    QByteArray o;
    o += char((h.bsn & 0x7f) | (h.bib ? 0x80 : 0));
    o += char((h.fsn & 0x7f) | (h.fib ? 0x80 : 0));
    o += char(li & 0x3f);
    return o;
}

} // namespace

QByteArray Fisu(const Header& h)
{
    return Head(h, 0);
}

QByteArray Lssu(const Header& h, Status status)
{
    return Head(h, 1) + char(status);
}

QByteArray Msu(const Header& h, quint8 sio, const QByteArray& sif)
{
    // LI counts SIO and SIF, 63 for anything longer than 62.
    return Head(h, std::min<int>(63, 1 + int(sif.size()))) + char(sio) + sif;
}

QByteArray Check(const QByteArray& octets)
{
    // The HDLC frame check sequence: x^16 + x^12 + x^5 + 1, bits taken least significant first,
    // preset to ones, sent complemented.
    quint16 crc = 0xffff;
    for (const char c : octets) {
        crc ^= quint8(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0x8408) : quint16(crc >> 1);
    }
    crc = quint16(~crc);
    QByteArray check;
    check += char(crc & 0xff);
    check += char(crc >> 8);
    return check;
}

FarEnd::FarEnd()
{
    Flag();
}

void FarEnd::Bit(bool one)
{
    if (one)
        m_current |= quint8(1u << m_used);
    if (++m_used == 8) {
        m_octets += char(m_current);
        m_current = 0;
        m_used = 0;
    }
    ++m_bits;
}

void FarEnd::Flag()
{
    for (int i = 0; i < 8; ++i)
        Bit(i != 0 && i != 7);
}

void FarEnd::Stuffed(const QByteArray& octets)
{
    int ones = 0;
    for (const char c : octets) {
        for (int i = 0; i < 8; ++i) {
            const bool one = (quint8(c) >> i) & 1;
            Bit(one);
            ones = one ? ones + 1 : 0;
            if (ones == 5) {
                Bit(false);
                ones = 0;
            }
        }
    }
}

void FarEnd::Unit(const QByteArray& octets, bool goodCheck)
{
    QByteArray check = Check(octets);
    if (!goodCheck) {
        check[0] = char(~check[0]);
        check[1] = char(~check[1]);
    }
    Stuffed(octets + check);
    Flag();
}

void FarEnd::Until(double ms, const QByteArray& octets)
{
    while (this->ms() < ms)
        Unit(octets);
}

void FarEnd::Flags(int count)
{
    for (int i = 0; i < count; ++i)
        Flag();
}

void FarEnd::Aborted(const QByteArray& octets)
{
    Stuffed(octets);
    for (int i = 0; i < 7; ++i)
        Bit(true);
    Flag();
}

void FarEnd::Raw(const QByteArray& octets)
{
    for (const char c : octets) {
        for (int i = 0; i < 8; ++i)
            Bit((quint8(c) >> i) & 1);
    }
    Flag();
}

QByteArray FarEnd::Octets() const
{
    QByteArray octets = m_octets;
    if (m_used > 0) {
        // The rest of a flag: 0x7e from bit m_used on.
        quint8 last = m_current;
        for (int i = m_used; i < 8; ++i)
            last |= quint8(((0x7e >> ((i - m_used) % 8)) & 1) << i);
        octets += char(last);
    }
    return octets;
}

} // namespace linkconf
