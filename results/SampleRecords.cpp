#include "SampleRecords.h"

#include "BankKeys.h"
#include "quiz/Grade.h"
#include "quiz/TestRun.h"

#include <QRandomGenerator>
#include <algorithm>
#include <numeric>

namespace results {

Record SampleRecord(const QString& surname, const QString& group, int lab, const QList<int>& asked,
    const QList<bool>& right, const QDateTime& finished, double seconds)
{
    const Bank& bank = *BankForLab(lab);
    Record r;
    r.surname = surname;
    r.group = group;
    r.lab = lab;
    r.labTitle = QStringLiteral("Работа %1").arg(lab);
    r.asked = int(asked.size());
    for (qsizetype i = 0; i < asked.size(); ++i) {
        Answer a;
        a.index = asked[i];
        a.kind = KindOf(bank.at(std::size_t(a.index)));
        a.right = right.value(i);
        const vopr& q = bank.at(std::size_t(a.index));
        if (a.kind == VoprKind::Choice) {
            // The right variants, or those with the first one's tick turned over.
            for (int k = 0; k < int(q.verno.size()); ++k) {
                if (q.verno[std::size_t(k)] != (!a.right && k == 0))
                    a.ticked.append(k + 1);
            }
        } else {
            a.typed = a.right ? q.otvet[0] : QStringLiteral("НЕ ЗНАЮ");
        }
        r.right += a.right;
        r.answers.append(a);
    }
    r.wrong = r.asked - r.right;
    r.grade = ComputeGrade(r.right, r.wrong).grade;
    const int shown = int(seconds * 0.8);
    r.shownTime = QStringLiteral("%1:%2").arg(shown / 60).arg(shown % 60);
    r.elapsedSeconds = seconds;
    r.finished = finished;
    r.started = finished.addSecs(-qRound64(seconds));
    r.host = QStringLiteral("lab-pc-07");
    r.version = ProgramVersion();
    r.bankDigest = BankDigest();
    return r;
}

Record SampleRun(const QString& surname, const QString& group, int lab, QList<int> asked,
    QList<bool> right, const QDateTime& finished, double seconds)
{
    right.resize(asked.size());
    for (int i = 0; i < BankSize && asked.size() < QuestionsPerRun; ++i) {
        if (!asked.contains(i)) {
            asked.append(i);
            right.append(false);
        }
    }
    return SampleRecord(surname, group, lab, asked, right, finished, seconds);
}

Record RandomRecord(quint32 seed, double share)
{
    QRandomGenerator random(seed);
    const int lab = 1 + int(random.bounded(kLabCount));
    QList<int> indices(BankSize - 1);
    std::iota(indices.begin(), indices.end(), 1);
    std::shuffle(indices.begin(), indices.end(), random);
    QList<int> asked { 0 };
    asked += indices.first(29);
    QList<bool> right;
    for (int i = 0; i < 30; ++i)
        right.append(random.bounded(1.0) < share);
    const QDateTime finished = QDateTime(QDate(2026, 12, 1), QTime(9, 0)).addSecs(seed % 100000);
    return SampleRecord(QStringLiteral("СТУДЕНТ-%1").arg(seed % 997),
        QStringLiteral("ИС-%1").arg(seed % 12), lab, asked, right, finished,
        240 + random.bounded(600));
}

} // namespace results
