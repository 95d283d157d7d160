#include "link/Trace.h"

#include <cmath>

namespace siglink {

namespace {

void Key(QByteArray& out, const char* key)
{
    out += ",\"";
    out += key;
    out += "\":";
}

void Text(QByteArray& out, const char* key, const QString& value)
{
    if (value.isEmpty())
        return;
    Key(out, key);
    out += '"';
    for (const char c : value.toUtf8()) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    out += '"';
}

void Number(QByteArray& out, const char* key, int value)
{
    if (value < 0)
        return;
    Key(out, key);
    out += QByteArray::number(value);
}

QByteArray Milliseconds(double t)
{
    QByteArray s = QByteArray::number(std::round(t * 1e6) / 1e6, 'f', 6);
    while (s.endsWith('0'))
        s.chop(1);
    if (s.endsWith('.'))
        s.chop(1);
    return s;
}

// The folding stream of an event: 0 A tx, 1 A rx, 2 B tx, 3 B rx; -1 for the others.
int Stream(const TraceEvent& e)
{
    const int side = e.sp == 'B' ? 2 : 0;
    if (e.ev == u"tx")
        return side;
    if (e.ev == u"rx")
        return side + 1;
    return -1;
}

bool Foldable(const TraceEvent& e)
{
    return Stream(e) >= 0 && !e.error && (e.unit == u"FISU" || e.unit == u"LSSU");
}

bool SameUnit(const TraceEvent& a, const TraceEvent& b)
{
    return a.sp == b.sp && a.ev == b.ev && a.unit == b.unit && a.bsn == b.bsn && a.bib == b.bib
        && a.fsn == b.fsn && a.fib == b.fib && a.li == b.li && a.sf == b.sf && a.error == b.error;
}

} // namespace

QByteArray TraceJson(const TraceEvent& e)
{
    QByteArray out = "{\"t\":" + Milliseconds(e.t);
    Text(out, "sp", QString(QChar::fromLatin1(e.sp)));
    Text(out, "ev", e.ev);
    Text(out, "unit", e.unit);
    Number(out, "bsn", e.bsn);
    Number(out, "bib", e.bib);
    Number(out, "fsn", e.fsn);
    Number(out, "fib", e.fib);
    Number(out, "li", e.li);
    Text(out, "sf", e.sf);
    if (e.sio >= 0)
        Text(out, "sio", QString::fromLatin1(QByteArray(1, char(e.sio)).toHex()));
    if (!e.sif.isEmpty() || (e.sio >= 0))
        Text(out, "sif", QString::fromLatin1(e.sif.toHex()));
    if (e.error) {
        Key(out, "error");
        out += "true";
    }
    if (e.repeat >= 2)
        Number(out, "repeat", e.repeat);
    Text(out, "block", e.block);
    Text(out, "state", e.state);
    Text(out, "ind", e.ind);
    Text(out, "cause", e.cause);
    Text(out, "name", e.name);
    Text(out, "what", e.what);
    out += '}';
    return out;
}

TraceFolder::TraceFolder(Sink sink)
    : m_sink(std::move(sink))
{
}

void TraceFolder::Add(const TraceEvent& event)
{
    const int stream = Stream(event);
    if (stream >= 0) {
        const std::ptrdiff_t open = m_open[stream];
        if (open >= 0) {
            Entry& run = m_queue[std::size_t(open)];
            if (Foldable(event) && SameUnit(run.event, event)) {
                run.event.repeat = std::max(run.event.repeat, 1) + 1;
                return;
            }
            run.open = false;
            m_open[stream] = -1;
        }
    }
    m_queue.push_back({ event, stream >= 0 && Foldable(event) });
    if (m_queue.back().open)
        m_open[stream] = std::ptrdiff_t(m_queue.size() - 1);
    // A run that stays open while much else happens (one point sending SIOS for ever while the
    // other's units come and go) leaves as it stands, so that what waits behind it stays short.
    if (m_queue.size() - m_head > kMaxWaiting && m_queue[m_head].open) {
        m_queue[m_head].open = false;
        for (std::ptrdiff_t& open : m_open) {
            if (open == std::ptrdiff_t(m_head))
                open = -1;
        }
    }
    Drain();
}

void TraceFolder::Flush()
{
    for (std::ptrdiff_t& open : m_open) {
        if (open >= 0)
            m_queue[std::size_t(open)].open = false;
        open = -1;
    }
    Drain();
}

void TraceFolder::Drain()
{
    while (m_head < m_queue.size() && !m_queue[m_head].open)
        m_sink(m_queue[m_head++].event);
    // Keep the queue short: once half of it has left, move the rest down.
    if (m_head > 0 && m_head * 2 >= m_queue.size()) {
        m_queue.erase(m_queue.begin(), m_queue.begin() + std::ptrdiff_t(m_head));
        for (std::ptrdiff_t& open : m_open) {
            if (open >= 0)
                open -= std::ptrdiff_t(m_head);
        }
        m_head = 0;
    }
}

TraceWriter::TraceWriter(QIODevice* device)
    : m_device(device)
    , m_folder([this](const TraceEvent& e) {
        m_buffer += TraceJson(e);
        m_buffer += '\n';
        if (m_buffer.size() >= 1 << 16) {
            m_failed = m_failed || m_device->write(m_buffer) != m_buffer.size();
            m_buffer.clear();
        }
    })
{
}

TraceWriter::~TraceWriter()
{
    Flush();
}

void TraceWriter::Flush()
{
    m_folder.Flush();
    if (!m_buffer.isEmpty()) {
        m_failed = m_failed || m_device->write(m_buffer) != m_buffer.size();
        m_buffer.clear();
    }
}

} // namespace siglink
