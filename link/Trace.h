#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>
#include <vector>

// What a run of the link shows, one event at a time: the trace's JSON Lines, one object a line,
// its keys the fields below (a field left at its "absent" value is not written).
//
// The namespace of link/ is `siglink`, not `link`: POSIX's link(), which Qt's headers declare,
// takes that name in the global namespace.
namespace siglink {

struct TraceEvent
{
    double t = 0; // simulated time, ms
    char sp = 'A'; // the signalling point: 'A' or 'B'
    QString ev; // "tx", "rx", "state", "l3", "timer"

    // "tx" and "rx": the signal unit
    QString unit; // "FISU", "LSSU", "MSU"
    int bsn = -1, bib = -1, fsn = -1, fib = -1, li = -1;
    QString sf; // an LSSU's status: "SIO", "SIN", "SIE", "SIOS", "SIPO", "SIB"
    int sio = -1; // an MSU's service information octet (written as two hex digits)
    QByteArray sif; // an MSU's signalling information field (written as hex)
    bool error = false; // "rx": the unit failed the check at the receiver and was discarded
    int repeat = 0; // identical FISUs or LSSUs in a row folded into this line: how many (>= 2)

    // "state": a functional block ("LSC", "IAC", "TXC", "RC", "DAEDT", "DAEDR", "AERM", "SUERM",
    // "CC", "POC") entered `state`, named as in the Figures of Q.703 ("IN SERVICE")
    QString block, state;

    // "l3": what level 2 gave its level 3: "in service", "out of service" (with `cause`), "remote
    // processor outage", "remote processor recovered", "msu" (with `sio` and `sif`), "congested"
    // (the far end's SIB began to arrive), "congestion ceased"
    QString ind, cause;

    // "timer": "T1" … "T7", and "start", "stop" or "expiry"
    QString name, what;
};

// One object, no line break: {"t":12.5,"sp":"A","ev":"tx","unit":"LSSU",...}. The keys in the
// order of the fields above; t in ms with at most six decimals, trailing zeros dropped.
QByteArray TraceJson(const TraceEvent& event);

// Folds identical FISUs or LSSUs in a row into one event with `repeat`, per point and direction
// ("tx" of A, "rx" of A, ...), and hands the events on in time order: a folded event leaves when
// its run ends (a different unit of its point and direction, or Flush()), and the events after it
// wait for it; when more than kMaxWaiting wait, the run leaves as it stands and a new one begins.
// Identical: all fields equal but t; an errored unit never folds.
class TraceFolder
{
public:
    using Sink = std::function<void(const TraceEvent&)>;
    static constexpr std::size_t kMaxWaiting = 4096;
    explicit TraceFolder(Sink sink);
    void Add(const TraceEvent& event);
    void Flush(); // every run still open ends here
private:
    struct Entry
    {
        TraceEvent event;
        bool open = false;
    };
    void Drain();
    Sink m_sink;
    std::vector<Entry> m_queue; // in time order; [m_head, end) waits
    std::size_t m_head = 0;
    std::ptrdiff_t m_open[4] = { -1, -1, -1, -1 }; // index of the open run: A tx, A rx, B tx, B rx
};

// The trace file: folded events as JSON Lines on a device.
class TraceWriter
{
public:
    explicit TraceWriter(QIODevice* device);
    ~TraceWriter(); // flushes
    void Add(const TraceEvent& event) { m_folder.Add(event); }
    void Flush();
    bool failed() const { return m_failed; }

private:
    QIODevice* m_device;
    QByteArray m_buffer;
    bool m_failed = false;
    TraceFolder m_folder;
};

} // namespace siglink
