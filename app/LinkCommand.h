#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>

class QCommandLineParser;

// oks7 --link-sim SCENARIO [--trace FILE] [--pcap FILE] [--seed N]: two points, A and B, each a
// level 2 of Q.703, on a simulated link, run by the scenario; the trace as JSON Lines, point A's
// signal units as a capture file.
QList<QCommandLineOption> LinkSimOptions();
int RunLinkSim(const QString& scenario, const QCommandLineParser& parser);

// oks7 --link-wire SCENARIO [--trace FILE]: point A alone, its line bits on standard output and
// the far end's from standard input, in lockstep, 125 µs an octet.
QList<QCommandLineOption> LinkWireOptions();
int RunLinkWire(const QString& scenario, const QCommandLineParser& parser);
