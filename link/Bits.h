#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// Signal units to the bit (Q.703 §2–4): their octets, the check bits, zero insertion and
// deletion, flags, and the receiver's delimitation with octet counting on loss of alignment.
namespace siglink {

enum class Kind : quint8 { Fisu, Lssu, Msu };

// An LSSU's status field (Q.703 §11.1.3).
enum class Status : quint8 { SIO = 0, SIN = 1, SIE = 2, SIOS = 3, SIPO = 4, SIB = 5 };
QString StatusName(Status status); // "SIO", …
QString KindName(Kind kind); // "FISU", …

inline constexpr int kMaxSif = 272; // octets
inline constexpr int kOctetCountingN = 16; // octets counted as one error in octet counting
inline constexpr quint8 kBsnMask = 0x7f, kIndicatorBit = 0x80, kLiMask = 0x3f;

struct Unit
{
    Kind kind = Kind::Fisu;
    quint8 bsn = 127, bib = 1, fsn = 127, fib = 1;
    Status status = Status::SIOS; // an LSSU's
    quint8 sio = 0; // an MSU's
    QByteArray sif;
    int li() const; // 0 FISU, 1 LSSU, SIF+1 for an MSU, 63 when that is more than 63
};

// BIB|BSN, FIB|FSN, LI (two spare bits 0), then the status octet or SIO and SIF; no check bits.
QByteArray UnitOctets(const Unit& unit);
// The unit these octets (check bits removed) hold, or nothing when the length indicator does not
// fit the length or the unit is shorter than a FISU.
std::optional<Unit> DecodeUnit(const QByteArray& octets);

// The check bits: the 16-bit frame check sequence of HDLC (x^16 + x^12 + x^5 + 1, register
// preset to ones, ones' complement sent, low-order bit first), over BSN … SIF.
quint16 Fcs(const QByteArray& octets);
// The octets with their check bits appended, low-order octet first.
QByteArray WithFcs(const QByteArray& octets);
// True when octets that end in their check bits check right.
bool FcsGood(const QByteArray& octetsWithFcs);

// How many bits these octets take on the line after zero insertion, with the one flag before.
int LineBits(const QByteArray& octetsWithFcs);

// The bits of one unit as sent: its opening flag, then its octets (check bits included), each
// low-order bit first, a 0 inserted after five 1s. The next unit's flag closes it.
void AppendLineBits(std::vector<quint8>& bits, const QByteArray& octetsWithFcs);
void AppendFlag(std::vector<quint8>& bits);

// The receiving side of delimitation and error detection: line bits in, units (or errors and
// octet counts) out.
class BitReceiver
{
public:
    struct Sink
    {
        virtual ~Sink() = default;
        virtual void FrameReceived(const QByteArray& octets) = 0; // checks right, FCS removed
        virtual void FrameInError() = 0; // failed the check, not octets, too short
        virtual void OctetCountingStarted() = 0; // loss of alignment
        virtual void OctetsCounted() = 0; // N more octets while octet counting
    };
    explicit BitReceiver(Sink& sink)
        : m_sink(sink)
    {
    }
    void Bit(int bit);
    bool octetCounting() const { return m_counting; }

private:
    void LossOfAlignment();
    void Frame();
    Sink& m_sink;
    std::vector<quint8> m_bits; // since the last flag, zeros deleted
    int m_ones = 0;
    bool m_hunting = true; // no flag seen yet since start or loss of alignment
    bool m_counting = false;
    int m_countedBits = 0;
};

} // namespace siglink
