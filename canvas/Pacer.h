#pragma once

#include <QTimer>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace canvas {

// Drawings are paced on the tick t = milliseconds div 5.
inline constexpr int kTickMs = 5;
// A drawing surface shows its changes at most once a frame, every third tick. Frames fall on tick
// boundaries, where waits end, so a wait that sleeps on to the next frame ends at most two ticks
// past its deadline: the last wait of a play, which nothing catches up, lengthens it by 10 ms at
// most.
inline constexpr int kFrameMs = 3 * kTickMs;

// The boundary of the tick that `ms` falls in: the grid the waits' deadlines and the surfaces'
// frames share.
inline constexpr quint32 TickStartMs(quint32 ms)
{
    return ms - ms % kTickMs;
}

// How long, in milliseconds from startMs, a wait of `ticks` whole ticks lasts: until t has grown
// by `ticks`, so between 5 * (ticks - 1) and 5 * ticks ms; 0 for ticks <= 0.
quint32 WaitLengthMs(quint32 startMs, int ticks);

// Where the drawings' waits go. Tests install an InstantPacer; the program keeps the live one.
class Pacer
{
public:
    virtual ~Pacer() = default;
    // Returns at the next tick boundary: at most 5 ms later.
    virtual void WaitNextTick() { WaitTicks(1); }
    // Returns after n whole ticks have passed; at once for n <= 0.
    virtual void WaitTicks(int n) = 0;
};

// When a drawing surface next shows what was drawn on it (a frame of its screen updates), in
// milliseconds of the pacer's clock; nullopt while none is due. Set by the surfaces.
std::optional<quint32> FrameDue();
void SetFrameDue(const void* surface, std::optional<quint32> dueMs);

// How long, from `nowMs`, a wait for the deadline `deadlineMs` sleeps: until the deadline, or, when
// a frame is due after it, until that frame (plus a margin: the frame's own timer wakes the
// program, this one only backs it up). What is drawn before the frame is not seen before it, so
// steps due before a frame are drawn at that frame and the program wakes once a frame, not once a
// tick. A deadline already reached is 0.
quint32 SleepLengthMs(quint32 nowMs, quint32 deadlineMs, std::optional<quint32> frameDueMs);

// While set, every wait of the live pacer returns at once: a drawing under way runs to its end at
// the speed of drawing and hands control back, as a program that is ending needs (a signal from
// the session asks for the end within a second, not at the end of a 20-second animation).
void CutWaitsShort(bool on);
bool WaitsCutShort();

// Waits on a monotonic millisecond clock. Between ticks it sleeps in the event loop: windows keep
// painting and answering the window manager, while clicks, keys and close requests wait, in order,
// until the drawing returns to the main loop (left in the window system's queue, or taken and held
// when HoldInputDuringDrawings is on). The clock may wrap; only elapsed times are compared.
//
// Within a drawing (canvas::DrawingScope) the waits keep one schedule: the nth tick of the drawing
// is due at its start + n * 5 ms, so a wait that starts late (a slow repaint in the previous one)
// ends on the schedule, shorter, and the drawing keeps its length. A drawing held up longer than
// kMaxLagMs starts a new schedule from there instead of racing through the steps it missed.
// Outside a drawing every wait is counted from its own start.
class LivePacer : public Pacer
{
public:
    using Clock = std::function<quint32()>;
    explicit LivePacer(Clock clock = {});
    void WaitTicks(int n) override;

    static constexpr quint32 kMaxLagMs = 100;
    // Times a wait slept: event-loop passes that returned a millisecond or more later.
    int Sleeps() const { return m_sleeps; }

private:
    Clock m_clock;
    QTimer m_wake; // only wakes the event loop; re-armed by every wait, so nested waits share it
    // The schedule: the drawing it belongs to, its start (a tick boundary) and its ticks so far.
    int m_drawing = 0;
    quint32 m_startMs = 0;
    quint32 m_scheduledMs = 0;
    int m_sleeps = 0;
};

// Returns at once and counts the ticks it was asked to wait: a 30-second animation runs in
// milliseconds and its length can be checked.
class InstantPacer : public Pacer
{
public:
    void WaitTicks(int n) override;
    qint64 Ticks() const { return m_ticks; }
    int Waits() const { return m_waits; } // calls that waited at least one tick
    void Reset()
    {
        m_ticks = 0;
        m_waits = 0;
    }

private:
    qint64 m_ticks = 0;
    int m_waits = 0;
};

// The program-wide pacer (a LivePacer until another is installed).
Pacer& CurrentPacer();
// Installs `pacer` (a LivePacer for nullptr) and hands back the one it replaces.
std::unique_ptr<Pacer> SetPacer(std::unique_ptr<Pacer> pacer);

inline void WaitNextTick()
{
    CurrentPacer().WaitNextTick();
}

inline void WaitTicks(int n)
{
    CurrentPacer().WaitTicks(n);
}

// Installs a pacer of type P for the scope and restores the previous one after it:
//   canvas::ScopedPacer<canvas::InstantPacer> pacer;  ...  QCOMPARE(pacer->Ticks(), 1385);
template <class P = InstantPacer> class ScopedPacer
{
public:
    template <class... Args> explicit ScopedPacer(Args&&... args)
    {
        auto pacer = std::make_unique<P>(std::forward<Args>(args)...);
        m_pacer = pacer.get();
        m_previous = SetPacer(std::move(pacer));
    }
    ~ScopedPacer() { SetPacer(std::move(m_previous)); }
    ScopedPacer(const ScopedPacer&) = delete;
    ScopedPacer& operator=(const ScopedPacer&) = delete;

    P& operator*() const { return *m_pacer; }
    P* operator->() const { return m_pacer; }

private:
    P* m_pacer = nullptr;
    std::unique_ptr<Pacer> m_previous;
};

} // namespace canvas
