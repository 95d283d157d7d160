#pragma once

#include <QtGlobal>

// The program's one pseudo-random generator, shared by the choice of questions and the colours of
// the question diagrams: a 32-bit linear congruential state, 0 at start and never reseeded, so
// every program run draws the same sequence.

// Advances the state (state * 134775813 + 1 mod 2^32) and yields (state * n) div 2^32, an integer
// from 0 to n - 1; 0 for n <= 0.
int Random(int n);

// The state, for tests that start from a known point.
quint32 RandomState();
void SetRandomState(quint32 state);
