#include "link/Timers.h"

namespace siglink {

namespace {

// T2, T3 and T5 do not depend on the rate; T4 is the normal proving period Pn (2^16 octets'
// time), T4e the emergency one Pe (2^12 octets' time), each with its nominal value.
const TimerRange k64[] = { { u"T1", 40000, 50000, 45000 }, { u"T2", 5000, 150000, 5000 },
    { u"T3", 1000, 2000, 1500 }, { u"T4", 7500, 9500, 8200 }, { u"T4e", 400, 600, 500 },
    { u"T5", 80, 120, 100 }, { u"T6", 3000, 6000, 4500 }, { u"T7", 500, 2000, 1250 } };
const TimerRange k4800[] = { { u"T1", 500000, 600000, 550000 }, { u"T2", 5000, 150000, 5000 },
    { u"T3", 1000, 2000, 1500 }, { u"T4", 100000, 120000, 110000 }, { u"T4e", 6000, 8000, 7000 },
    { u"T5", 80, 120, 100 }, { u"T6", 8000, 12000, 10000 }, { u"T7", 4000, 6000, 5000 } };

} // namespace

const TimerRange* FindTimer(const QString& name, int rate)
{
    for (const TimerRange& t : rate == 4800 ? k4800 : k64) {
        if (name == QStringView(t.name))
            return &t;
    }
    return nullptr;
}

} // namespace siglink
