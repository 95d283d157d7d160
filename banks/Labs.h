#pragma once

#include "banks/banks.h"

#include <QString>
#include <array>
#include <string_view>

// The labs of the cycle, one row each: everything below the windows that counts or names a lab
// reads it here. A new lab is a new row, its bank, its theory page (theory/LabPages.h) and the
// place of its button on the lab selection window.
struct LabRow
{
    int nomer; // the lab's number, as the lab selection window shows it
    std::u16string_view button; // the caption of its button on the lab selection window
    std::u16string_view title; // the lab selection window's title for it, kept in the results
    std::u16string_view theoryCaption; // the theory, test and result windows' caption
    const Bank* bank;
};

inline constexpr int kLabCount = 4;

// The button captions and titles keep their spacing: three spaces after "2." and one at the end,
// two after "3."; lab 4's title has one space before and one after.
inline constexpr std::array<LabRow, kLabCount> kLabs { {
    { 1, u"1. Форматы сигнальных единиц", u"Форматы сигнальных единиц",
        u"Форматы сигнальных единиц", &VoprosyLab1 },
    { 2, u"2.   Вхождение в связь ", u"Процедура вхождения в связь (фазирование)", u"Фазирование",
        &VoprosyLab2 },
    { 3, u"3.  Метод ПЦП", u"Метод превентивного циклического повторения",
        u"Метод превентивного циклического повторения", &VoprosyLab3 },
    { 4, u"4. Основной метод защиты от ошибок", u" Основной (базовый) метод защиты от ошибок ",
        u"Основной (базовый) метод защиты от ошибок", &VoprosyLab4 },
} };

// The row of lab `nomer`; nullptr for a number no lab has.
const LabRow* FindLab(int nomer);

// The texts of lab `nomer`'s row; empty for a number no lab has.
QString LabTitle(int nomer);
QString LabButtonCaption(int nomer);
QString TheoryCaption(int nomer);
