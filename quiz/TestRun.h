#pragma once

#include "Random.h"
#include "banks/banks.h"

#include <QString>
#include <array>
#include <functional>

// A run asks this many questions: question 0 of the bank, then 29 drawn at random.
inline constexpr int QuestionsPerRun = 30;

// The reply without leading and trailing characters of codes up to 32; inner ones stay.
QString TrimReply(const QString& reply);

// A typed reply is right when, trimmed, it equals one of the filled answer slots exactly. An empty
// slot never matches, so an empty reply (or one of blanks only) is wrong.
bool JudgeTyped(const QString& reply, const vari_no& otvet);

// A choice is right when every item's tick agrees with its verno flag: all correct variants
// ticked and nothing else.
bool JudgeChoice(const std::array<bool, 7>& ticked, const std::array<bool, 7>& verno);

// Draws the next question: d from `random` with bound 54, c = d + sdvig, written to
// zadannye[kolZadano]; c is taken when it is at most 53 and not among zadannye[0..kolZadano-1],
// otherwise drawn anew. kolZadano is 1 to 53.
int ChooseNext(std::array<int, BankSize>& zadannye, int kolZadano, int sdvig,
    const std::function<int(int)>& random = Random);

// Sdvig after a clock tick: 1, 2, ..., 9, 0, 1, ...
int NextSdvig(int sdvig);

// The clock at a number of seconds, with its texts as shown: no leading zeros.
struct ClockTexts
{
    double Minuty = 0;
    double Sekundy = 0;
    QString LabelMin; // "4 :"
    QString LabelTime; // "7"
    QString Vremya; // "4:7"
};
ClockTexts ClockAt(int vremyaSek);
