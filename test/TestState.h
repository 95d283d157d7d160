#pragma once

#include <QString>

// The run's state shared by the theory and test windows.
extern int NomerVoprosa; // index of the question on screen
extern int Sdvig; // 0..9, advanced by every clock tick, added to each random draw
extern int VremyaSek; // clock: seconds since activation
extern double Minuty; // clock: whole minutes
extern double Sekundy; // clock: seconds within the minute
extern QString Vremya; // clock as text, "4:7"
