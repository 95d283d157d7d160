#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The scenario language of a link run: a text, one command a line, `#` to the end of a line a
// comment, blank lines ignored. Each line is `TIME SIDE COMMAND [ARGUMENTS]`: TIME in ms of
// simulated time (decimals allowed, not below the line above), SIDE `A`, `B` or `link`.
//
// Commands of A and B (level 3 of that point, or its management):
//   power-on, start, stop, emergency, emergency-ceases, local-processor-outage,
//   local-processor-recovered, continue, flush-buffers, congestion-onset, congestion-abates,
//   msu SIO SIF          one MSU to send: two hex strings, SIF 2…272 octets (msu 03 0140000007)
//   traffic LOAD OCTETS  MSUs of OCTETS octets of SIF (2…272) numbered in their first four,
//                        offered as a Poisson stream at LOAD erlang (0…1, 0 stops it) of the
//                        link's rate while the link is in service
//   set NAME VALUE       method basic|pcr; T1…T7 and T4e (emergency proving) in ms, within the
//                        range of Q.703 §12.3 for the rate then in force; N1 (1…127), N2 (octets,
//                        1…65535), Ti (normal AERM threshold), Te (emergency), M (1…100 each)
// Commands of link:
//   set rate 64000|4800, delay MS (one way, 0…1000), ber P (0…0.5),
//   corrupt A>B|B>A next msu|lssu|fisu|any, burst A>B|B>A MS (no flag gets through for MS),
//   break, restore, end (the run ends there; without it one minute after the last line)
namespace siglink {

enum class Where : quint8 { A, B, Link };

struct ScenarioLine
{
    int number = 0; // in the text, from 1
    double timeMs = 0;
    Where where = Where::Link;
    QString command;
    QStringList args;
};

struct Scenario
{
    QList<ScenarioLine> lines;
    // When the run ends: at the `end` line, or one simulated minute after the last line.
    double endMs() const;
};

struct ScenarioError
{
    int line = 0;
    QString reason; // in Russian
    QString text() const; // "строка 3: неизвестная команда «strat»"
};

// The scenario, or the first wrong line.
std::optional<ScenarioError> ParseScenario(const QString& text, Scenario& scenario);

// Why a command is wrong (in Russian), or empty when it is right. `rate` is the link's rate in
// bit/s at that moment, which sets the timers' ranges.
QString CheckCommand(Where where, const QString& command, const QStringList& args, int rate);

// The rate a `link set rate` line sets, or 0 for any other line.
int RateOf(const ScenarioLine& line);

} // namespace siglink
