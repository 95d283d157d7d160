#pragma once

// The conformance tests' reading of a link trace (JSON Lines, one event an object) and their
// matcher: an expected sequence is a list of steps, one a line,
//
//     [!|next] SP EV [KEY=VALUE | KEY>=NUMBER | KEY<=NUMBER | -KEY]...
//     & SP EV ...            (matched in any order with the step above it)
//
// SP is A or B, EV one of the trace's event kinds (tx, rx, state, l3, timer). A value with spaces
// is written in double quotes. Text is compared without regard to case, with '_' and '-' read as
// spaces, so "Aligned_ready" and "aligned ready" are the same state; true and false are 1 and 0.
// `-KEY` asks for the key to be absent (or false); `KEY=a|b` takes either value.
//
// The steps match an ordered subsequence of the trace: each step the first event after the one
// the step before matched, so the FISUs and LSSUs sent again and again in between do not matter.
// A `next` step must match the very next event of its side and kind. A `!` step forbids its
// events from the match before it to the match after it (to the end of the trace when it is
// last).

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace linkconf {

struct Event
{
    int line = 0; // in the trace file, from 1
    QJsonObject fields;
};

// The events of a trace; a line that is not a JSON object is reported in `error`.
QList<Event> ReadTrace(const QByteArray& text, QString* error);

struct MatchResult
{
    bool ok = false;
    QString why; // on failure: the step, and the events around where it was looked for
};

// Matches `expected` (the step language above) against `events`. A step that cannot be read
// fails the match, saying so.
MatchResult Match(const QString& expected, const QList<Event>& events);

// One event as a short line for messages: "t=12.5 A tx LSSU sf=SIO".
QString Describe(const Event& event);

} // namespace linkconf
