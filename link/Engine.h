#pragma once

#include "link/Bits.h"
#include "link/Simulation.h"
#include "link/Trace.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <deque>
#include <limits>
#include <random>

// The inside of a link run: one signalling point's level 2 (Point), and the simulated data link
// that joins two of them (Engine). The wire to a foreign far end drives one Point alone.
namespace siglink {

// Simulated time in 1/24 µs: a bit at 64 kbit/s is 375 of them, at 4.8 kbit/s 5000, a µs 24.
using Ticks = qint64;
inline constexpr Ticks kTicksPerMs = 24000;
inline constexpr Ticks kNever = std::numeric_limits<Ticks>::max();
inline Ticks ToTicks(double ms)
{
    return Ticks(ms * double(kTicksPerMs) + 0.5);
}
inline double ToMs(Ticks t)
{
    return double(t) / double(kTicksPerMs);
}
inline Ticks BitTicks(int rate)
{
    return Ticks(24000000) / rate;
}

// The service indicator level 3 gives the numbered MSUs of `traffic` (a spare code), so that
// its far end knows them.
inline constexpr quint8 kTrafficSio = 0x0e;

// The states of the blocks, named as in the Figures of Q.703.
enum class LscState : quint8 {
    PowerOff,
    OutOfService,
    InitialAlignment,
    AlignedReady,
    AlignedNotReady,
    InService,
    ProcessorOutage
};
enum class IacState : quint8 { Idle, NotAligned, Aligned, Proving };
enum class PocState : quint8 {
    Idle,
    LocalProcessorOutage,
    RemoteProcessorOutage,
    BothProcessorsOut
};

// What a point needs from around it: the time, and where its events go.
class PointHost
{
public:
    virtual ~PointHost() = default;
    virtual Ticks now() const = 0;
    virtual bool tracing() const = 0;
    virtual void Emit(const TraceEvent& event) = 0;
    // The point's transmitter came on (power-on): the line may start at once.
    virtual void TransmitterOn(char sp) = 0;
    // The point's receiver started: the host says if the line brings nothing.
    virtual void ReceiverStarted(char sp) = 0;
};

class Point
{
public:
    Point(char sp, PointHost& host, quint64 seed);

    // Level 3 and management (the scenario's commands); the reason in Russian when wrong.
    QString Command(const QString& command, const QStringList& args, int rate);
    void Apply(const QString& command, const QStringList& args); // a command known to be right
    void SetRate(int rate); // the link's: timers to that rate's values, octet counting's pace

    // The transmitter: the next unit to send, chosen by TXC as it starts on the line.
    bool powered() const { return m_lsc != LscState::PowerOff; }
    Unit NextUnit();
    void UnitSent(const Unit& unit); // for the trace, with its time at its start

    // The receiver: DAEDR's outcomes.
    void Received(const Unit& unit);
    void ReceivedInError(const Unit* asSent);
    void LineLost(); // no flags: loss of alignment, octet counting
    void OctetsCounted(); // N octets more while octet counting (the wire's receiver counts)
    bool receiving() const { return m_daedr; }
    bool octetCounting() const { return m_octetCounting; }
    void SetOwnOctetCounting(bool own) { m_ownOctetCounting = own; }

    // Timers, including the internal ones (octet counting's pace, level 3's traffic).
    Ticks nextDeadline() const { return m_next; }
    void Expire(); // every timer due now

    // What the window and the tests read.
    QString state(Block block) const;
    QList<TimerStatus> timers() const;
    QList<BufferRow> retransmissionBuffer() const;
    Counters counters() const;
    Parameters parameters() const { return m_par; }

    enum Timer { T1, T2, T3, T4, T5, T6, T7, OctetTick, TrafficTick, kTimerCount };

private:
    struct Stored
    {
        int fsn = 0;
        quint8 sio = 0;
        QByteArray sif;
        int transmissions = 0;
    };
    struct Waiting
    {
        quint8 sio = 0;
        QByteArray sif;
    };

    // timers
    void Start(Timer timer, double ms);
    void Stop(Timer timer);
    bool Running(Timer timer) const { return m_deadline[timer] != kNever; }
    void Due(Timer timer);
    void Recompute();

    // events of the blocks, named after the Figures' arrows
    void PowerOn();
    void StartLink(); // "start" from level 3
    void StopLink();
    void AlignmentComplete();
    void AlignmentNotPossible();
    void LinkFailure(const QString& cause);
    void EnterInService();
    void LocalProcessorOutage();
    void LocalProcessorRecovered();
    void RemoteProcessorOutage();
    void RemoteProcessorRecovered();
    void FlushBuffers();
    void CongestionOnset();
    void CongestionAbates();
    void NewMsu(quint8 sio, const QByteArray& sif);

    // IAC
    void IacStart();
    void IacStop();
    void IacReceived(Status status);
    void StartProving();
    void AbortProving();
    void T2Expiry();
    void T3Expiry();
    void T4Expiry();

    // AERM, SUERM
    void AermStart();
    void AermStop();
    void ErrorCounted(); // an errored unit or N octets in octet counting
    void SuermStart();
    void SuermStop();
    void SuermGood(int units);

    // RC and TXC
    void ResetSequence();
    void ReceiveLssu(const Unit& unit);
    void ReceiveFisuMsu(const Unit& unit);
    bool AcknowledgeBsn(const Unit& unit); // false: abnormal BSN, the unit discarded
    void DeliverMsu(const Unit& unit);
    void RemoteBusy();
    void RemoteBusyEnds();
    bool PcrLimit() const;
    Unit Fill(Kind kind) const;
    Unit FromBuffer(Stored& stored);
    bool TwoOfThree(quint8& history, bool abnormal);

    // the trace
    void SetLsc(LscState s);
    void SetIac(IacState s);
    void SetPoc(PocState s);
    void SetBlock(bool& on, bool value, Block block); // a two-state block
    void Emit(TraceEvent& e);
    void StateEvent(Block block);
    void Indication(const QString& ind, const QString& cause = {});
    void TimerEvent(Timer timer, const char* what);

    void SendStatus(Status status); // TXC sends this LSSU until told otherwise
    void SendFisuMsu();

    char m_sp;
    PointHost& m_host;
    std::mt19937_64 m_random;
    Parameters m_par;
    int m_rate = 64000;
    std::array<Ticks, kTimerCount> m_deadline;
    Ticks m_next = kNever;

    LscState m_lsc = LscState::PowerOff;
    IacState m_iac = IacState::Idle;
    PocState m_poc = PocState::Idle;
    bool m_txc = false, m_rc = false, m_daedt = false, m_daedr = false;
    bool m_aerm = false, m_suerm = false, m_cc = false;

    bool m_localPo = false; // marked before alignment ends
    bool m_emergency = false, m_emergencyProving = false, m_furtherProving = false;
    bool m_reportedInService = false;
    int m_cp = 0, m_ca = 0, m_ti = 4;
    int m_cs = 0, m_su = 0; // SUERM count, units since the last decrement
    bool m_octetCounting = false, m_ownOctetCounting = true;

    // TXC
    bool m_sendingStatus = true; // an LSSU rather than FISU/MSU
    Status m_status = Status::SIOS;
    bool m_sibDue = false;
    std::deque<Waiting> m_tb; // transmission buffer
    std::deque<Stored> m_rtb; // retransmission buffer
    int m_rtbOctets = 0;
    int m_fsnLast = 127, m_fib = 1; // sending
    bool m_retransmitting = false; // basic
    std::size_t m_retransmitIndex = 0;
    bool m_forced = false; // PCR
    std::size_t m_forcedIndex = 0, m_cyclicIndex = 0;
    bool m_remoteBusy = false;
    Ticks m_lastSib = 0;

    // RC
    int m_fsnAccepted = 127, m_bsnSend = 127, m_bib = 1;
    bool m_nackOutstanding = false;
    quint8 m_bsnHistory = 0, m_fibHistory = 0;

    // level 3's traffic
    double m_trafficLoad = 0;
    int m_trafficOctets = 0;
    quint32 m_trafficNumber = 0, m_trafficExpected = 0;

    Counters m_count;
};

// Two points on a simulated data link.
class Engine : public PointHost
{
public:
    explicit Engine(quint64 seed);

    Point& point(Side side) { return side == Side::A ? m_a : m_b; }
    const Point& point(Side side) const { return side == Side::A ? m_a : m_b; }

    void Load(const Scenario& scenario);
    QString Command(Where where, const QString& command, const QStringList& args);
    Ticks nextEvent() const;
    bool Step();
    void RunUntil(Ticks t);
    bool ended() const { return m_ended; }
    Ticks end() const { return m_end; }
    LinkParameters linkParameters() const { return m_link; }

    int Subscribe(Simulation::Listener listener);
    void Unsubscribe(int id);

    Ticks now() const override { return m_now; }
    bool tracing() const override { return !m_listeners.empty(); }
    void Emit(const TraceEvent& event) override;
    void TransmitterOn(char sp) override;
    void ReceiverStarted(char sp) override;

private:
    struct InFlight
    {
        Ticks arrival = 0;
        Unit unit;
        bool errored = false, lost = false;
    };
    struct Direction
    {
        std::deque<InFlight> flight;
        Ticks lastArrival = 0;
        qint64 bitPosition = 0, nextErrorBit = std::numeric_limits<qint64>::max();
        int corruptNext = -1; // a Kind, or 3 for any unit
        Ticks burstUntil = 0;
    };
    void Transmit(int from);
    void Arrive(int dir);
    void DrawNextError(Direction& d);
    void ApplyLine(const ScenarioLine& line);

    Point m_a, m_b;
    std::mt19937_64 m_random;
    LinkParameters m_link;
    Direction m_dir[2]; // 0: A>B, 1: B>A
    Ticks m_txEnd[2] = { kNever, kNever };
    Unit m_lastUnit[2];
    int m_lastBits[2] = { 0, 0 };
    bool m_lastValid[2] = { false, false };
    Ticks m_now = 0;
    Scenario m_scenario;
    qsizetype m_nextLine = 0;
    Ticks m_end = kNever;
    bool m_ended = false;
    std::vector<std::pair<int, Simulation::Listener>> m_listeners;
    int m_nextListener = 1;
};

} // namespace siglink
