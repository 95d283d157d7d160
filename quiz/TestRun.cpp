/*
 * Holds the rules of a run as free functions: judging typed and ticked replies, choosing the next
 * question, stepping the shift and splitting seconds for the clock. They keep no state of their
 * own; ChooseNext writes to the caller's array and by default draws from the shared generator.
 */
#include "TestRun.h"

QString TrimReply(const QString& reply)
{
    qsizetype first = 0, last = reply.size();
    while (first < last && reply.at(first).unicode() <= 32)
        ++first;
    while (last > first && reply.at(last - 1).unicode() <= 32)
        --last;
    return reply.sliced(first, last - first);
}

bool JudgeTyped(const QString& reply, const vari_no& otvet)
{
    const QString trimmed = TrimReply(reply);
    for (const QString& answer : otvet) {
        if (!answer.isEmpty() && trimmed == answer)
            return true;
    }
    return false;
}

bool JudgeChoice(const std::array<bool, 7>& ticked, const std::array<bool, 7>& verno)
{
    return ticked == verno;
}

int ChooseNext(std::array<int, BankSize>& zadannye, int kolZadano, int sdvig,
    const std::function<int(int)>& random)
{
    Q_ASSERT(kolZadano >= 1 && kolZadano < BankSize);
    for (;;) {
        const int c = random(BankSize) + sdvig;
        zadannye[std::size_t(kolZadano)] = c;
        bool again = false;
        // The upper limit is tested inside the loop over earlier questions, so it takes effect
        // only when kolZadano is at least 1. A rejected c stays in its slot until the next draw
        // overwrites it.
        for (int i = 0; i < kolZadano && !again; ++i)
            again = zadannye[std::size_t(i)] == c || c > BankSize - 1;
        if (!again)
            return c;
    }
}

int NextSdvig(int sdvig)
{
    return sdvig + 1 > 9 ? 0 : sdvig + 1;
}

ClockTexts ClockAt(int vremyaSek)
{
    ClockTexts clock;
    const int minutes = vremyaSek / 60;
    const int seconds = vremyaSek - 60 * minutes;
    clock.Minuty = minutes;
    clock.Sekundy = seconds;
    clock.LabelMin = QString::number(minutes) + QStringLiteral(" :");
    clock.LabelTime = QString::number(seconds);
    clock.Vremya = QString::number(minutes) + u':' + QString::number(seconds);
    return clock;
}
