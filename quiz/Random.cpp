/*
 * Steps one shared 32-bit state on each draw, even for n <= 0, and scales it to the bound.
 */
#include "Random.h"

namespace {
quint32 g_state = 0;
} // namespace

int Random(int n)
{
    g_state = g_state * 134775813u + 1u; // unsigned arithmetic wraps mod 2^32
    if (n <= 0)
        return 0;
    return int((quint64(g_state) * quint64(n)) >> 32);
}

quint32 RandomState()
{
    return g_state;
}

void SetRandomState(quint32 state)
{
    g_state = state;
}
