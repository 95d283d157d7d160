#pragma once

#include "banks/banks.h"

#include <QString>
#include <array>

// The longest surname and group the registration takes, in UTF-16 code units: a double surname
// fits, and the printed slip and the class table hold them on a line or two.
inline constexpr int kLongestSurname = 60;
inline constexpr int kLongestGroup = 20;

// The one record of the lab attempt and its test run, shared by the windows. The lab selection
// window writes the attempt when the student chooses the lab and starts; the theory and test
// windows run the test on it; the result window and the results kept read it.
struct TestRunState
{
    // The lab attempt, as values: the windows that read it need not reach the one that holds
    // its controls.
    int Nomer = 0; // the lab chosen, 1 to kLabCount; 0 until one is
    QString Caption; // the lab's title, as the lab selection window shows it
    QString Soname; // surname as typed, in upper case, untrimmed
    QString Group; // group as typed, in upper case, untrimmed
    // No lab chosen and nothing typed, as a new lab selection window holds.
    void ClearAttempt()
    {
        Nomer = 0;
        Caption.clear();
        Soname.clear();
        Group.clear();
    }

    // The test run: the test window writes it, the result window reads the counts and the clock.
    Bank Voprosy {}; // working copy of the lab's bank, fresh at every opening
    int NomerVoprosa = 0; // index of the question on screen
    int KolVerno = 0; // right answers in this run
    int KolNeverno = 0; // wrong answers in this run
    int KolZadano = 1; // questions presented so far in this run
    // Zadannye[i] for 1 <= i < KolZadano: the index of the (i+1)-th question presented.
    // Zadannye[0] is never written and stays 0, which keeps question 0 from being drawn again.
    std::array<int, BankSize> Zadannye {};
    int Sdvig = 0; // 0..9, advanced by every clock tick, added to each random draw
    int VremyaSek = 0; // clock: seconds since activation
    double Minuty = 0; // clock: whole minutes
    double Sekundy = 0; // clock: seconds within the minute
    QString Vremya; // clock as text, "4:7"
};

// The program's one run record.
TestRunState& Run();
