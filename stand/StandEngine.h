#pragma once

#include "link/Scenario.h"
#include "link/Simulation.h"
#include "link/Trace.h"
#include "stand/Ladder.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

// The bench's run: one simulation at a time, the events it made since the window last looked,
// the commands given so far (to save the run as a scenario), and the units received (to save it
// as a capture).
namespace stand {

// The seed of every run of the bench, as of the command line's runs by default.
inline constexpr quint64 kSeed = 1;

class StandEngine
{
public:
    StandEngine();

    // A new run; of the scenario when given, else of nothing (the student gives every command).
    void Reset(const siglink::Scenario* scenario = nullptr);
    siglink::Simulation& sim() { return *m_sim; }
    const siglink::Simulation& sim() const { return *m_sim; }

    // A command now, as the student gives it. The clock first goes on to the next microsecond
    // that no unit boundary can fall on, so that the line written for it replays it at the same
    // point of the run. The reason it is wrong (Russian), or empty.
    QString Issue(siglink::Where where, const QString& command, const QStringList& args);

    // The events since the last call.
    std::vector<siglink::TraceEvent> TakeEvents();
    // How many units were put on the line since the run began.
    qint64 unitsSent() const { return m_unitsSent; }

    // The run as a scenario: the loaded lines and the student's merged in time order, ended where
    // the run ends (or now, when it has no end).
    QString ScenarioText() const;
    // Every unit received, each once, as a pcapng capture (link type MTP2; A's sent outbound).
    QByteArray Capture() const;

private:
    std::unique_ptr<siglink::Simulation> m_sim;
    siglink::Scenario m_loaded;
    bool m_hasScenario = false;
    QList<siglink::ScenarioLine> m_issued;
    std::vector<siglink::TraceEvent> m_pending;
    std::vector<LadderRow> m_received; // folded per receiver, like the ladder
    std::ptrdiff_t m_openReceived[2] = { -1, -1 };
    qint64 m_unitsSent = 0;
};

// A scenario line written back as text: "1234.5 A msu 03 0140000007".
QString ScenarioLineText(const siglink::ScenarioLine& line);

} // namespace stand
