#pragma once

#include <QtGlobal>

namespace ui {

// Milliseconds since the system started, from a monotonic clock, truncated to 32 bits like the
// tick count the program was designed on: it wraps after about 49.7 days, so callers compare
// elapsed times (unsigned differences), never absolute values.
quint32 TickCount();

} // namespace ui
