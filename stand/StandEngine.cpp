#include "stand/StandEngine.h"

#include "export/Mtp2.h"
#include "export/Pcapng.h"

#include <algorithm>
#include <cmath>

namespace stand {

namespace {

QString Milliseconds(double ms)
{
    QString s = QString::number(ms, 'f', 3);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s;
}

QString WhereText(siglink::Where where)
{
    switch (where) {
    case siglink::Where::A:
        return QStringLiteral("A");
    case siglink::Where::B:
        return QStringLiteral("B");
    case siglink::Where::Link:
        break;
    }
    return QStringLiteral("link");
}

capture::SignalUnit CaptureUnit(const LadderRow& r)
{
    capture::SignalUnit u;
    u.type = r.unit == UnitKind::Msu ? capture::UnitType::Msu
        : r.unit == UnitKind::Lssu   ? capture::UnitType::Lssu
                                     : capture::UnitType::Fisu;
    u.bsn = std::max<int>(0, r.bsn);
    u.bib = std::max<int>(0, r.bib);
    u.fsn = std::max<int>(0, r.fsn);
    u.fib = std::max<int>(0, r.fib);
    if (r.status >= 0)
        u.status = capture::StatusField(capture::LinkStatus(r.status));
    u.sio = quint8(std::max<int>(0, r.sio));
    u.sif = r.sif;
    return u;
}

} // namespace

QString ScenarioLineText(const siglink::ScenarioLine& line)
{
    QStringList words { Milliseconds(line.timeMs), WhereText(line.where), line.command };
    words += line.args;
    return words.join(u' ');
}

StandEngine::StandEngine()
{
    Reset();
}

void StandEngine::Reset(const siglink::Scenario* scenario)
{
    m_sim = std::make_unique<siglink::Simulation>(kSeed);
    m_hasScenario = scenario != nullptr;
    m_loaded = scenario ? *scenario : siglink::Scenario {};
    m_issued.clear();
    m_pending.clear();
    m_received.clear();
    m_openReceived[0] = m_openReceived[1] = -1;
    m_unitsSent = 0;
    m_sim->Subscribe([this](const siglink::TraceEvent& e) {
        if (e.ev == u"tx")
            ++m_unitsSent;
        if (e.ev == u"rx") {
            LadderRow r = RowOf(e);
            std::ptrdiff_t& open = m_openReceived[e.sp == 'B' ? 1 : 0];
            // Folded as the ladder folds sent units: the sender's name stands in the row.
            r.kind = RowKind::Unit;
            r.sp = e.sp == 'B' ? 'A' : 'B';
            if (!e.error && open >= 0 && Folds(m_received[std::size_t(open)], r)) {
                m_received[std::size_t(open)].repeat += 1;
                m_received[std::size_t(open)].last = e.t;
            } else {
                if (e.error)
                    r.kind = RowKind::Discarded;
                open = e.error ? -1 : std::ptrdiff_t(m_received.size());
                m_received.push_back(std::move(r));
            }
        }
        if (IsLadderEvent(e))
            m_pending.push_back(e);
    });
    if (scenario)
        m_sim->Load(*scenario);
}

QString StandEngine::Issue(siglink::Where where, const QString& command, const QStringList& args)
{
    if (m_sim->ended())
        return QStringLiteral("прогон закончился: загрузите ситуацию заново");
    // Whole microseconds that are no multiple of 125 µs: no bit boundary at 64 or 4.8 kbit/s.
    auto us = qint64(std::floor(m_sim->now() * 1000.0)) + 1;
    if (us % 125 == 0)
        ++us;
    const double at = double(us) / 1000.0;
    if (at > m_sim->endMs())
        return QStringLiteral("прогон закончился: загрузите ситуацию заново");
    m_sim->RunUntil(at);
    const QString error = m_sim->Command(where, command, args);
    if (error.isEmpty()) {
        siglink::ScenarioLine line;
        line.timeMs = at;
        line.where = where;
        line.command = command;
        line.args = args;
        m_issued.append(line);
    }
    return error;
}

std::vector<siglink::TraceEvent> StandEngine::TakeEvents()
{
    std::vector<siglink::TraceEvent> events;
    events.swap(m_pending);
    return events;
}

QString StandEngine::ScenarioText() const
{
    QList<siglink::ScenarioLine> lines;
    for (const siglink::ScenarioLine& l : m_loaded.lines) {
        if (l.command != u"end" || l.where != siglink::Where::Link)
            lines.append(l);
    }
    lines += m_issued;
    std::stable_sort(lines.begin(), lines.end(),
        [](const siglink::ScenarioLine& a, const siglink::ScenarioLine& b) {
            return a.timeMs < b.timeMs;
        });
    QString text = QStringLiteral("# Прогон стенда звена сигнализации: сценарий и команды, "
                                  "данные по ходу прогона.\n");
    for (const siglink::ScenarioLine& l : lines)
        text += ScenarioLineText(l) + u'\n';
    siglink::ScenarioLine end;
    end.where = siglink::Where::Link;
    end.command = QStringLiteral("end");
    end.timeMs = m_hasScenario ? m_loaded.endMs() : m_sim->now();
    if (!lines.isEmpty())
        end.timeMs = std::max(end.timeMs, lines.constLast().timeMs);
    text += ScenarioLineText(end) + u'\n';
    return text;
}

QByteArray StandEngine::Capture() const
{
    capture::PcapngWriter writer(capture::kMtp2, QStringLiteral("ПСа — ПСb"),
        QStringLiteral("ОКС №7, стенд звена сигнализации: сигнальные единицы, как их приняли "
                       "ПСа и ПСb."),
        QStringLiteral("oks7 " OKS7_VERSION));
    // The units of a folded row followed one another evenly: each gets its own time again, and
    // the frames go in the order of their times.
    struct Frame
    {
        double t;
        std::size_t row;
        int i;
    };
    std::vector<Frame> frames;
    for (std::size_t k = 0; k < m_received.size(); ++k) {
        const LadderRow& r = m_received[k];
        for (int i = 0; i < r.repeat; ++i)
            frames.push_back(
                { r.repeat > 1 ? r.t + (r.last - r.t) * i / (r.repeat - 1) : r.t, k, i });
    }
    std::stable_sort(
        frames.begin(), frames.end(), [](const Frame& a, const Frame& b) { return a.t < b.t; });
    for (const Frame& f : frames) {
        const LadderRow& r = m_received[f.row];
        const bool corrupted = r.kind == RowKind::Discarded;
        quint32 flags
            = r.sp == 'A' ? capture::PcapngWriter::kOutbound : capture::PcapngWriter::kInbound;
        if (corrupted)
            flags |= capture::PcapngWriter::kCrcError;
        const QString comment = corrupted ? QStringLiteral("искажена на линии: %1 её отбросил")
                                                .arg(PointName(r.sp == 'A' ? 'B' : 'A'))
                                          : QString();
        writer.AddPacket(qint64(std::llround(f.t * 1000.0)),
            capture::WithFcs(capture::Mtp2Octets(CaptureUnit(r)), corrupted), flags, comment);
    }
    return writer.Bytes();
}

} // namespace stand
