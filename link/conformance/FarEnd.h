#pragma once

// A far end for `oks7 --link-wire` written out in advance, the tester's SP B of Q.781: the line
// bits it sends, unit by unit, packed into the wire's octets (8 consecutive line bits each, the
// first in the least significant bit; 125 µs an octet at 64 kbit/s). Units are put together here
// from Q.703's formats (BSN and BIB, FSN and FIB, LI, the status field or SIO and SIF, the 16-bit
// check of the HDLC frame check sequence), with zero insertion and flags, so a test can also
// send what no level 2 would: a wrong FIB, a repeated FSN, seven ones inside a unit, a unit too
// long or too short, several flags between units.

#include <QByteArray>

namespace linkconf {

enum class Status : quint8 { SIO = 0, SIN = 1, SIE = 2, SIOS = 3, SIPO = 4, SIB = 5 };

struct Header
{
    int bsn = 127, bib = 1, fsn = 127, fib = 1;
};

// A unit's octets from BSN to the end of SIF, without the check.
QByteArray Fisu(const Header& h);
QByteArray Lssu(const Header& h, Status status);
QByteArray Msu(const Header& h, quint8 sio, const QByteArray& sif);

// The 16-bit check of Q.703 §4 over `octets`, as sent: low octet first.
QByteArray Check(const QByteArray& octets);

class FarEnd
{
public:
    FarEnd(); // the line starts with a flag

    // One unit: its octets and check (or, with `goodCheck` false, the check with its bits
    // inverted), zeros inserted, then a closing flag (which opens the next).
    void Unit(const QByteArray& octets, bool goodCheck = true);
    // The unit again and again until the line reaches `ms`.
    void Until(double ms, const QByteArray& octets);
    void Flags(int count);
    // A unit that stops after `octets` with seven ones (an abort), then a flag.
    void Aborted(const QByteArray& octets);
    // Raw octets with no check and no zero insertion, then a flag: a unit of any length.
    void Raw(const QByteArray& octets);

    double ms() const { return m_bits / 64.0; }
    QByteArray Octets() const; // the last octet padded with flags' bits

private:
    void Bit(bool one);
    void Stuffed(const QByteArray& octets);
    void Flag();
    QByteArray m_octets;
    quint8 m_current = 0;
    int m_used = 0; // bits of m_current
    qint64 m_bits = 0;
};

} // namespace linkconf
