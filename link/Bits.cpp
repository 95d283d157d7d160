#include "link/Bits.h"

#include <array>

namespace siglink {

namespace {

// The check register of HDLC for one octet, the bits taken low-order first (the polynomial
// reversed: 0x8408).
constexpr std::array<quint16, 256> kCrcTable = [] {
    std::array<quint16, 256> t {};
    for (int i = 0; i < 256; ++i) {
        quint16 r = quint16(i);
        for (int b = 0; b < 8; ++b)
            r = (r & 1) ? quint16((r >> 1) ^ 0x8408) : quint16(r >> 1);
        t[std::size_t(i)] = r;
    }
    return t;
}();

quint16 Register(const char* data, qsizetype size)
{
    quint16 r = 0xffff;
    for (qsizetype i = 0; i < size; ++i)
        r = quint16((r >> 8) ^ kCrcTable[(r ^ quint8(data[i])) & 0xff]);
    return r;
}

// Zero insertion one octet at a time: for each count of 1s in a row before it (0…4) and each
// octet, the zeros inserted in it and the count of 1s in a row after it.
struct Stuffing
{
    quint8 inserted, ones;
};
constexpr std::array<std::array<Stuffing, 256>, 5> kStuffing = [] {
    std::array<std::array<Stuffing, 256>, 5> t {};
    for (int ones = 0; ones < 5; ++ones) {
        for (int octet = 0; octet < 256; ++octet) {
            int run = ones, inserted = 0;
            for (int b = 0; b < 8; ++b) {
                if ((octet >> b) & 1) {
                    if (++run == 5) {
                        ++inserted;
                        run = 0;
                    }
                } else {
                    run = 0;
                }
            }
            t[std::size_t(ones)][std::size_t(octet)] = { quint8(inserted), quint8(run) };
        }
    }
    return t;
}();

constexpr std::array<const char16_t*, 6> kStatusNames
    = { u"SIO", u"SIN", u"SIE", u"SIOS", u"SIPO", u"SIB" };

} // namespace

QString StatusName(Status status)
{
    const auto i = std::size_t(status);
    return i < kStatusNames.size() ? QString::fromUtf16(kStatusNames[i]) : QString();
}

QString KindName(Kind kind)
{
    switch (kind) {
    case Kind::Fisu:
        return QStringLiteral("FISU");
    case Kind::Lssu:
        return QStringLiteral("LSSU");
    case Kind::Msu:
        return QStringLiteral("MSU");
    }
    return {};
}

int Unit::li() const
{
    switch (kind) {
    case Kind::Fisu:
        return 0;
    case Kind::Lssu:
        return 1;
    case Kind::Msu:
        return std::min(int(sif.size()) + 1, 63);
    }
    return 0;
}

QByteArray UnitOctets(const Unit& unit)
{
    QByteArray o;
    o.reserve(4 + unit.sif.size());
    o += char((unit.bib ? kIndicatorBit : 0) | (unit.bsn & kBsnMask));
    o += char((unit.fib ? kIndicatorBit : 0) | (unit.fsn & kBsnMask));
    o += char(unit.li());
    if (unit.kind == Kind::Lssu) {
        o += char(unit.status);
    } else if (unit.kind == Kind::Msu) {
        o += char(unit.sio);
        o += unit.sif;
    }
    return o;
}

std::optional<Unit> DecodeUnit(const QByteArray& octets)
{
    if (octets.size() < 3)
        return std::nullopt;
    Unit u;
    u.bsn = quint8(octets[0]) & kBsnMask;
    u.bib = (quint8(octets[0]) & kIndicatorBit) ? 1 : 0;
    u.fsn = quint8(octets[1]) & kBsnMask;
    u.fib = (quint8(octets[1]) & kIndicatorBit) ? 1 : 0;
    const int li = quint8(octets[2]) & kLiMask;
    const int rest = int(octets.size()) - 3;
    if (li == 0 && rest == 0) {
        u.kind = Kind::Fisu;
    } else if ((li == 1 && rest == 1) || (li == 2 && rest == 2)) {
        // A two-octet status field is read by its first octet.
        u.kind = Kind::Lssu;
        u.status = Status(quint8(octets[3]) & 0x07);
    } else if (li >= 3 && rest >= 3 && (li == 63 ? rest >= 63 : rest == li)
        && rest - 1 <= kMaxSif) {
        u.kind = Kind::Msu;
        u.sio = quint8(octets[3]);
        u.sif = octets.mid(4);
    } else {
        return std::nullopt;
    }
    return u;
}

quint16 Fcs(const QByteArray& octets)
{
    return quint16(~Register(octets.constData(), octets.size()));
}

QByteArray WithFcs(const QByteArray& octets)
{
    const quint16 fcs = Fcs(octets);
    QByteArray o = octets;
    o += char(fcs & 0xff);
    o += char(fcs >> 8);
    return o;
}

bool FcsGood(const QByteArray& octetsWithFcs)
{
    // Over the octets and their check bits the register is left at the fixed remainder.
    return octetsWithFcs.size() >= 2
        && Register(octetsWithFcs.constData(), octetsWithFcs.size()) == 0xf0b8;
}

int LineBits(const QByteArray& octetsWithFcs)
{
    int ones = 0, inserted = 0;
    for (const char c : octetsWithFcs) {
        const Stuffing& s = kStuffing[std::size_t(ones)][quint8(c)];
        inserted += s.inserted;
        ones = s.ones;
    }
    return 8 + int(octetsWithFcs.size()) * 8 + inserted;
}

void AppendFlag(std::vector<quint8>& bits)
{
    for (const quint8 b : { 0, 1, 1, 1, 1, 1, 1, 0 })
        bits.push_back(b);
}

void AppendLineBits(std::vector<quint8>& bits, const QByteArray& octetsWithFcs)
{
    AppendFlag(bits);
    int ones = 0;
    for (const char c : octetsWithFcs) {
        for (int b = 0; b < 8; ++b) {
            const quint8 bit = (quint8(c) >> b) & 1;
            bits.push_back(bit);
            if (!bit) {
                ones = 0;
            } else if (++ones == 5) {
                bits.push_back(0);
                ones = 0;
            }
        }
    }
}

void BitReceiver::LossOfAlignment()
{
    m_bits.clear();
    m_hunting = true;
    if (!m_counting) {
        m_counting = true;
        m_countedBits = 0;
        m_sink.OctetCountingStarted();
    }
}

void BitReceiver::Bit(int bit)
{
    if (m_counting && ++m_countedBits == kOctetCountingN * 8) {
        m_countedBits = 0;
        m_sink.OctetsCounted();
    }
    if (bit) {
        if (++m_ones == 7) {
            LossOfAlignment(); // more than six 1s: no flag can be seen in them
            return;
        }
        if (!m_hunting)
            m_bits.push_back(1);
    } else {
        const int ones = m_ones;
        m_ones = 0;
        if (ones == 5)
            return; // an inserted zero
        if (ones == 6) {
            // 0111111 0: a flag; the bits before it since the last one are a unit.
            if (m_bits.size() >= 7)
                m_bits.resize(m_bits.size() - 7);
            if (!m_hunting)
                Frame();
            m_hunting = false;
            m_bits.clear();
            return;
        }
        if (ones > 6 || m_hunting)
            return;
        m_bits.push_back(0);
    }
    // Longer than m + 7 octets without a flag (whose first 7 bits are kept until it is seen):
    // alignment is lost.
    if (m_bits.size() > std::size_t(kMaxSif + 7) * 8 + 7 && !m_hunting)
        LossOfAlignment();
}

void BitReceiver::Frame()
{
    if (m_bits.empty())
        return; // flags in a row
    if (m_bits.size() % 8 != 0 || m_bits.size() < 5 * 8) {
        if (!m_counting)
            m_sink.FrameInError();
        return;
    }
    QByteArray octets(qsizetype(m_bits.size() / 8), '\0');
    for (std::size_t i = 0; i < m_bits.size(); ++i)
        octets[qsizetype(i / 8)] = char(quint8(octets[qsizetype(i / 8)]) | (m_bits[i] << (i % 8)));
    if (!FcsGood(octets)) {
        if (!m_counting)
            m_sink.FrameInError();
        return;
    }
    octets.chop(2);
    m_counting = false;
    m_sink.FrameReceived(octets);
}

} // namespace siglink
