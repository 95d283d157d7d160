#pragma once

// Runs the real program on a scenario and reads back what it traced; the scenario helpers the
// conformance tests share.

#include "TraceMatch.h"

#include <QStringList>

namespace linkconf {

struct SimRun
{
    int status = -1; // the program's exit status; -1 when it did not end by itself
    QString errors; // its error stream
    QList<Event> events;
    QString traceError; // a trace line that could not be read
};

// `oks7 --link-sim` on `scenario` with a trace, seed 1.
SimRun RunSim(const QString& program, const QString& scenario);

// `oks7 --link-wire` on `scenario` with a trace, `farEnd` its standard input (the far end's line
// octets) and its own octets thrown away.
SimRun RunWire(const QString& program, const QString& scenario, const QByteArray& farEnd);

// Scenario lines put in time order (stable: lines of one time keep their order), so that a row
// can be written as a common start plus its own lines.
QString Ordered(const QStringList& parts);

// "T SIDE msu SIO SIF" lines: `count` MSUs from `from` ms every `every` ms, their SIFs numbered
// from `first` (four octets, so every MSU of a run is told apart).
QString Msus(char side, double from, double every, int count, int first = 0);

// What the scenario's `msu` lines of `side` hand to level 2, as "sio sif" in lower case.
QStringList Sent(const QString& scenario, char side);

// What the trace says level 2 of `side` gave its level 3, in the same form.
QStringList Delivered(const QList<Event>& events, char side);

} // namespace linkconf
