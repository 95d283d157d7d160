#pragma once

#include <QByteArray>
#include <QtGlobal>

// Signal units as level 2 lays them out on the link (ITU-T Q.703), without the flags and the
// check bits: the octets a capture holds above the bit stuffing.
namespace capture {

enum class UnitType : quint8 { Fisu, Lssu, Msu };

// The status of a link status signal unit.
enum class LinkStatus : quint8 { O = 0, N = 1, E = 2, OS = 3, PO = 4, B = 5 };

struct SignalUnit
{
    UnitType type = UnitType::Fisu;
    int bsn = 127, bib = 1, fsn = 127, fib = 1; // 7-bit numbers, 1-bit indicators
    QByteArray status; // an LSSU's status field: one or two octets
    quint8 sio = 0; // an MSU's service information octet
    QByteArray sif; // an MSU's signalling information field
};

// BIB<<7 | BSN, FIB<<7 | FSN, the length indicator (the octets after it, 63 for more), then the
// status field or SIO and SIF.
QByteArray Mtp2Octets(const SignalUnit& unit);

// The one-octet status field.
QByteArray StatusField(LinkStatus status);

// The pseudo-header of the capture link type MTP2 with pseudo-header (139): the direction (sent
// by the capturing side or received), the 7-bit numbering of the basic link (Annex A not used)
// and the link number, big-endian.
inline constexpr quint16 kMtp2WithPseudoHeader = 139;
QByteArray Mtp2PseudoHeader(bool sent, quint16 link);

// The service indicator of signalling network testing and maintenance.
inline constexpr quint8 kTestAndMaintenance = 1;

// The SIF of a signalling link test message (SLTM) or its acknowledgement (SLTA), ITU numbering:
// the routing label (DPC, OPC 14 bits each, the link code in the SLS), the heading, the length of
// the test pattern and the pattern (at most 15 octets).
QByteArray LinkTestMessage(
    bool acknowledgement, quint16 dpc, quint16 opc, quint8 slc, const QByteArray& pattern);

} // namespace capture
