/*
 * Defines the run's shared clock and question globals and the single LabAttempt.
 */
#include "TestState.h"

#include "LabAttempt.h"

int NomerVoprosa = 0;
int Sdvig = 0;
int VremyaSek = 0;
double Minuty = 0;
double Sekundy = 0;
QString Vremya;

LabAttempt& Attempt()
{
    static LabAttempt attempt;
    return attempt;
}
