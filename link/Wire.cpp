#include "link/Wire.h"

#include "link/Engine.h"

#include <vector>

namespace siglink {

namespace {

inline constexpr int kWireRate = 64000;
inline constexpr Ticks kOctetTicks = 8 * 24000000 / kWireRate; // 125 µs

class WireHost : public PointHost, public BitReceiver::Sink
{
public:
    explicit WireHost(const Simulation::Listener& listener)
        : m_listener(listener)
        , m_point('A', *this, 1)
        , m_receiver(*this)
    {
        m_point.SetOwnOctetCounting(false); // the bit receiver counts real octets
    }

    Ticks now() const override { return m_now; }
    bool tracing() const override { return bool(m_listener); }
    void Emit(const TraceEvent& event) override { m_listener(event); }
    void TransmitterOn(char) override { }
    void ReceiverStarted(char) override
    {
        if (m_receiver.octetCounting())
            m_point.LineLost();
    }

    void FrameReceived(const QByteArray& octets) override
    {
        if (const std::optional<Unit> unit = DecodeUnit(octets))
            m_point.Received(*unit);
        else
            m_point.ReceivedInError(nullptr); // the length indicator does not fit
    }
    void FrameInError() override { m_point.ReceivedInError(nullptr); }
    void OctetCountingStarted() override { m_point.LineLost(); }
    void OctetsCounted() override { m_point.OctetsCounted(); }

    // The next octet A sends: bits of the units TXC gives, flags while it is not powered.
    quint8 NextOctet()
    {
        quint8 octet = 0;
        for (int b = 0; b < 8; ++b) {
            if (m_out == m_bits.size()) {
                m_bits.clear();
                m_out = 0;
                if (m_point.powered()) {
                    const Unit unit = m_point.NextUnit();
                    m_point.UnitSent(unit);
                    AppendLineBits(m_bits, WithFcs(UnitOctets(unit)));
                } else {
                    AppendFlag(m_bits);
                }
            }
            octet |= quint8(m_bits[m_out++] << b);
        }
        return octet;
    }

    void Received(quint8 octet)
    {
        for (int b = 0; b < 8; ++b)
            m_receiver.Bit((octet >> b) & 1);
    }

    Ticks m_now = 0;
    const Simulation::Listener& m_listener;
    Point m_point;
    BitReceiver m_receiver;
    std::vector<quint8> m_bits;
    std::size_t m_out = 0;
};

} // namespace

WireResult RunWire(
    const Scenario& scenario, std::FILE* in, std::FILE* out, const Simulation::Listener& listener)
{
    WireHost host(listener);
    Point& a = host.m_point;
    WireResult result;
    const Ticks end = ToTicks(scenario.endMs());
    qsizetype line = 0;
    for (Ticks t = 0;; t += kOctetTicks) {
        host.m_now = t;
        while (a.nextDeadline() <= t)
            a.Expire();
        bool ended = t >= end;
        for (; line < scenario.lines.size() && ToTicks(scenario.lines[line].timeMs) <= t; ++line) {
            const ScenarioLine& l = scenario.lines[line];
            if (l.where == Where::A)
                a.Apply(l.command, l.args); // checked when the scenario was read
            else if (l.where == Where::Link && l.command == u"end")
                ended = true;
        }
        if (ended) {
            result.endedMs = ToMs(t);
            break;
        }
        const quint8 octet = host.NextOctet();
        if (std::fwrite(&octet, 1, 1, out) != 1 || std::fflush(out) != 0) {
            result.writeFailed = true;
            result.endedMs = ToMs(t);
            break;
        }
        const int c = std::fgetc(in);
        if (c == EOF) {
            result.inputEnded = true;
            result.endedMs = ToMs(t);
            break;
        }
        host.Received(quint8(c));
    }
    result.counters = a.counters();
    result.lsc = a.state(Block::LSC);
    return result;
}

} // namespace siglink
