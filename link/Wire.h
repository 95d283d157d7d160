#pragma once

#include "link/Scenario.h"
#include "link/Simulation.h"

#include <cstdio>

// Point A alone on a real bit stream to a far end that is not ours: A's line bits go out as
// octets each holding 8 consecutive bits, the first sent in the least significant bit, and the
// far end's come in the same way; 64 kbit/s, so each octet is 125 µs of simulated time. In
// lockstep: for each octet A writes its own, flushes, then reads one. Idle before power-on:
// flags. The run ends at the scenario's `end` or at the end of the input.
namespace siglink {

struct WireResult
{
    double endedMs = 0; // simulated time when the run ended
    bool inputEnded = false; // the far end's stream ended first
    bool writeFailed = false;
    Counters counters;
    QString lsc; // LSC's state at the end
};

// Runs the scenario's A lines (B's are not ours to run, link's other than `end` have no meaning
// on a real wire) against `in` and `out`; every event goes to `listener` if one is given.
WireResult RunWire(const Scenario& scenario, std::FILE* in, std::FILE* out,
    const Simulation::Listener& listener = {});

} // namespace siglink
