#pragma once

#include <QByteArray>
#include <QtGlobal>

// Signal units as level 2 lays them out on the link (ITU-T Q.703), without the flags: the octets a
// capture holds above the bit stuffing, with their check bits where asked.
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

// The octets followed by their frame check sequence (FCS) as level 2 sends it: the 16-bit CRC of
// ISO 3309 (HDLC's, which Q.703 names), low octet first. A wrong one for a unit corrupted on the
// way, so that a decoder checking the FCS flags it.
QByteArray WithFcs(const QByteArray& octets, bool corrupted = false);

// The one-octet status field.
QByteArray StatusField(LinkStatus status);

// The capture link type MTP2 (140): the octets of a signal unit and its FCS, no pseudo-header; the
// direction stands in each packet's flags. (With the pseudo-header, 139, Wireshark never checks
// an FCS.)
inline constexpr quint16 kMtp2 = 140;

// The service indicator of signalling network testing and maintenance.
inline constexpr quint8 kTestAndMaintenance = 1;

// The SIF of a signalling link test message (SLTM) or its acknowledgement (SLTA), ITU numbering:
// the routing label (DPC, OPC 14 bits each, the link code in the SLS), the heading, the length of
// the test pattern and the pattern (at most 15 octets).
QByteArray LinkTestMessage(
    bool acknowledgement, quint16 dpc, quint16 opc, quint8 slc, const QByteArray& pattern);

} // namespace capture
