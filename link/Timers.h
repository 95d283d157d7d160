#pragma once

#include <QString>

// The timers of Q.703 §12.3: their ranges and the value a point starts with, by the link's rate.
namespace siglink {

struct TimerRange
{
    const char16_t* name; // "T1" … "T7", "T4e" the emergency proving period
    double low, high, initial; // ms
};

// The timer called `name` at `rate` bit/s (64000 or 4800), or nullptr.
const TimerRange* FindTimer(const QString& name, int rate);

} // namespace siglink
