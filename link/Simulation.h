#pragma once

#include "link/Scenario.h"
#include "link/Trace.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

// Two signalling points, A and B, each a level 2 of Q.703, joined by a simulated signalling data
// link, in simulated time only. One owner of the whole state: a window or a command line drives
// it (runs it to a time, steps it, issues commands) and reads it; nothing here knows of them.
//
// Deterministic: the same seed, the same commands at the same times give the same run.
namespace siglink {

class Engine;

enum class Side : quint8 { A, B };

// The functional blocks of Q.703 Figure 1.
enum class Block : quint8 { LSC, IAC, TXC, RC, DAEDT, DAEDR, AERM, SUERM, CC, POC };
inline constexpr int kBlockCount = 10;
QString BlockName(Block block); // "LSC", …

enum class Method : quint8 { Basic, Pcr };

// A point's settings (`set NAME VALUE`); times in ms.
struct Parameters
{
    Method method = Method::Basic;
    double T1 = 0, T2 = 0, T3 = 0, T4 = 0, T4e = 0, T5 = 0, T6 = 0, T7 = 0;
    int N1 = 127, N2 = 3800;
    int Ti = 4, Te = 1, M = 5; // AERM thresholds (normal, emergency), proving attempts
};

// The simulated data link (`link` lines).
struct LinkParameters
{
    int rate = 64000; // bit/s
    double delayMs = 5; // one way
    double ber = 0;
    bool broken = false;
};

// A running timer and the time left on it.
struct TimerStatus
{
    QString name; // "T1" … "T7"
    double leftMs = 0;
};

// One MSU kept for retransmission, oldest first.
struct BufferRow
{
    int fsn = 0;
    int sio = 0;
    QByteArray sif;
    int transmissions = 0; // how many times it has been sent so far
};

// What a point has done so far.
struct Counters
{
    qint64 fisuSent = 0, lssuSent = 0, msuSent = 0, msuRetransmitted = 0;
    qint64 unitsReceived = 0, unitsErrored = 0; // errored: failed the check, discarded
    qint64 msuAccepted = 0, msuDiscarded = 0; // delivered to level 3; out of sequence or repeated
    qint64 negativeAcks = 0; // BIB inversions sent (basic method)
    qint64 forcedRetransmissions = 0; // cycles forced by N1 or N2 (PCR)
    qint64 octetCountingEntries = 0; // losses of alignment
    qint64 linkFailures = 0, inService = 0; // times out of and into service
    int suerm = 0; // SUERM's count Cs
    int aerm = 0; // AERM's count Ca
    int provingAttempts = 0; // IAC's Cp
    int transmitBuffer = 0, retransmissionBuffer = 0; // MSUs waiting, MSUs unacknowledged
    // Level 3's check of the numbered MSUs of `traffic`: each given once and in order.
    qint64 trafficSent = 0, trafficReceived = 0, trafficRepeated = 0, trafficOutOfOrder = 0;
};

class Simulation
{
public:
    explicit Simulation(quint64 seed = 1);
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // The scenario's lines (as ParseScenario gives them, so already checked) are issued at their
    // times as the run passes them; its end (the `end` line, or one minute after the last) is
    // where Run() stops and ended() turns true.
    void Load(const Scenario& scenario);
    // A command now, as a scenario line would give it (Where::Link for the link's); the reason it
    // is wrong, in Russian, or empty when it was carried out.
    QString Command(Where where, const QString& command, const QStringList& args = {});

    double now() const; // ms
    double nextEventTime() const; // ms; infinity when nothing is due
    // Carries out the next event (a unit's end on the line, its arrival, a timer, a scenario
    // line…); false when nothing is due or the run has ended.
    bool Step();
    // Every event due up to `ms`, then the clock stands at `ms` (or at the end, if earlier).
    void RunUntil(double ms);
    void Run(); // to the end of the loaded scenario (without one, nothing)
    bool ended() const;
    double endMs() const; // infinity without a scenario

    // Every event as it happens (each unit, none folded; fold with TraceFolder if wished). The
    // listener is called inside Step(); it must not call back into the simulation. With no
    // listener the events are not even made.
    using Listener = std::function<void(const TraceEvent&)>;
    int Subscribe(Listener listener); // an id for Unsubscribe
    void Unsubscribe(int id);

    QString state(Side side, Block block) const; // "IN SERVICE", "IDLE", …
    QList<TimerStatus> timers(Side side) const; // the running ones, T1 first
    QList<BufferRow> retransmissionBuffer(Side side) const;
    Counters counters(Side side) const;
    Parameters parameters(Side side) const;
    LinkParameters linkParameters() const;

private:
    std::unique_ptr<Engine> m_engine;
};

} // namespace siglink
