#pragma once

// A bank made to hold what the real ones hold little or none of: every character the two
// formats treat specially, runs of spaces at the edges and inside, CR LF and lone LF breaks,
// Latin look-alike letters, and a short-answer wildcard.

#include "LmsBank.h"
#include "banks/Labs.h"

#include <array>

namespace fixture {

using namespace Qt::StringLiterals;

inline const std::array<vopr, 4>& Records()
{
    static const std::array<vopr, 4> records { {
        {
            .vopros = u"  A & B < C > D \"q\"\r\n\r\nTwo  spaces ~ = # { } : \\ end  "_s,
            .otvet = { u"X*Y"_s, u"A  B"_s, u"ПСb = 1:2 {#}"_s },
        },
        {
            // "Kaкиe" starts with a Latin K and a, and ends in a Latin e.
            .vopros = u"Kaкиe утверждения верны :\nline two"_s,
            .vybor = true,
            .vari
            = { u"a<b & c>d"_s, u"e=f ~g"_s, u"#{h}: \\"_s, u" lead and trail "_s, u"ЗHСЕ"_s },
            .verno = { true, false, true, false, true },
        },
        {
            .vopros = u"Picture <1> & \"two\"\r\n  indented"_s,
            .image = 135,
            .otvet = { u"1110 0110 0001"_s },
        },
        {
            .vopros = u"Анимация: ППН=49  1"_s,
            .anima = 440,
            .otvet = { u"37 1"_s },
        },
    } };
    return records;
}

// The fixture's records over and over, to a bank's 54 positions.
inline const Bank& Bank()
{
    static const ::Bank bank = [] {
        ::Bank b;
        for (std::size_t i = 0; i < b.size(); ++i)
            b[i] = Records()[i % Records().size()];
        return b;
    }();
    return bank;
}

inline lms::LabBank Lab()
{
    return { 9, u" Lab / with {special} : title "_s, &Bank() };
}

// The program's labs with their titles, and the fixture as lab 9.
inline lms::LabBank LabOrFixture(int n)
{
    if (n == 9)
        return Lab();
    return { n, LabTitle(n), BankForLab(n) };
}

} // namespace fixture
