#include "RecordCheck.h"

#include "BankKeys.h"
#include "banks/Labs.h"
#include "quiz/Grade.h"
#include "quiz/TestRun.h"
#include "quiz/TestState.h"

#include <QRegularExpression>
#include <array>

namespace results {

namespace {

QString TooLong(const Record& r)
{
    struct Field
    {
        const char* name;
        const QString* text;
        int longest;
    };
    // The surname and group as long as the registration takes them.
    const std::array<Field, 7> fields { {
        { "surname", &r.surname, kLongestSurname },
        { "group", &r.group, kLongestGroup },
        { "labTitle", &r.labTitle, kLongestText },
        { "grade", &r.grade, kLongestText },
        { "shownTime", &r.shownTime, kLongestText },
        { "host", &r.host, kLongestText },
        { "version", &r.version, kLongestText },
    } };
    for (const Field& f : fields) {
        if (f.text->size() > f.longest)
            return QStringLiteral("поле %1 длиннее %2 знаков")
                .arg(QLatin1String(f.name))
                .arg(f.longest);
    }
    for (qsizetype i = 0; i < r.answers.size(); ++i) {
        if (r.answers[i].typed.size() > kLongestReply)
            return QStringLiteral("ответ на вопрос %1 длиннее %2 знаков")
                .arg(i + 1)
                .arg(kLongestReply);
    }
    return {};
}

bool RightBy(const Answer& a, const Key& key)
{
    if (a.kind != VoprKind::Choice)
        return JudgeTyped(a.typed, key.otvet);
    std::array<bool, 7> ticked {};
    for (const int k : a.ticked) {
        if (k >= 1 && k <= int(ticked.size()))
            ticked[std::size_t(k - 1)] = true;
    }
    return JudgeChoice(ticked, key.verno);
}

// Each reply judged again as the test judges it, by the keys the record names: a flag turned over
// after the test shows here, whatever the counts and the grade say.
QString FlagsDisagree(const Record& r)
{
    enum class By { Now, BeforeMends, Either };
    By by = By::Either; // written before records named their keys: old or new key of a mend
    if (r.bankDigest == BankDigest())
        by = By::Now;
    else if (r.bankDigest == BankDigestBeforeMends())
        by = By::BeforeMends;
    else if (!r.bankDigest.isEmpty())
        return QStringLiteral("ключи банков неизвестной версии (%1)").arg(r.bankDigest);
    for (qsizetype i = 0; i < r.answers.size(); ++i) {
        const Answer& a = r.answers[i];
        const Key* now = CurrentKey(r.lab, a.index);
        const Key* before = nullptr;
        for (const MendedKey& m : MendedKeys()) {
            if (m.lab == r.lab && m.index == a.index)
                before = &m.before;
        }
        bool agrees = RightBy(a, *now) == a.right;
        if (before && by == By::BeforeMends)
            agrees = RightBy(a, *before) == a.right;
        else if (before && by == By::Either)
            agrees = agrees || RightBy(a, *before) == a.right;
        if (!agrees)
            return (a.right ? QStringLiteral("ответ на вопрос %1 отмечен верным, а по ключу банка "
                                             "он неверен")
                            : QStringLiteral("ответ на вопрос %1 отмечен неверным, а по ключу "
                                             "банка он верен"))
                .arg(i + 1);
    }
    return {};
}

QString AnswersDisagree(const Record& r)
{
    const LabRow* lab = FindLab(r.lab);
    if (!lab)
        return QStringLiteral("нет работы %1").arg(r.lab);
    std::array<bool, BankSize> seen {};
    int right = 0;
    for (qsizetype i = 0; i < r.answers.size(); ++i) {
        const Answer& a = r.answers[i];
        if (a.index < 0 || a.index >= BankSize)
            return QStringLiteral("вопроса %1 нет в банке").arg(i + 1);
        if (seen[std::size_t(a.index)])
            return QStringLiteral("вопрос банка № %1 задан дважды").arg(a.index + 1);
        seen[std::size_t(a.index)] = true;
        if (a.kind != KindOf(lab->bank->at(std::size_t(a.index))))
            return QStringLiteral("вопрос %1 не того вида, что в банке").arg(i + 1);
        right += a.right;
    }
    if (r.answers.size() != r.asked || right != r.right)
        return QStringLiteral("числа верных и неверных не сходятся с ответами");
    return {};
}

QString TimesOutOfRange(const Record& r)
{
    if (!ShownSeconds(r.shownTime))
        return QStringLiteral("shownTime не время часов теста");
    if (!(r.elapsedSeconds >= 0 && r.elapsedSeconds <= kLongestRunSeconds))
        return QStringLiteral("elapsedSeconds вне пределов");
    if (!r.started.isValid() || !r.finished.isValid() || r.started > r.finished)
        return QStringLiteral("started позже finished");
    if (r.started.secsTo(r.finished) > kLongestRunSeconds)
        return QStringLiteral("started раньше finished больше чем на сутки");
    return {};
}

} // namespace

std::optional<int> ShownSeconds(const QString& clock)
{
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,4}):([0-9]{1,2})$"));
    const QRegularExpressionMatch m = pattern.match(clock);
    if (!m.hasMatch())
        return std::nullopt;
    const int minutes = m.captured(1).toInt();
    const int seconds = m.captured(2).toInt();
    if (seconds > 59 || minutes * 60 + seconds > kLongestRunSeconds)
        return std::nullopt;
    return minutes * 60 + seconds;
}

QString Inconsistency(const Record& r)
{
    if (QString why = TooLong(r); !why.isEmpty())
        return why;
    if (r.asked != QuestionsPerRun)
        return QStringLiteral("задано вопросов %1, а не %2").arg(r.asked).arg(QuestionsPerRun);
    if (r.right < 0 || r.wrong < 0 || r.right + r.wrong != r.asked)
        return QStringLiteral("верных %1 и неверных %2 в сумме не %3")
            .arg(r.right)
            .arg(r.wrong)
            .arg(r.asked);
    if (QString why = AnswersDisagree(r); !why.isEmpty())
        return why;
    const QString grade = ComputeGrade(r.right, r.wrong).grade;
    if (r.grade != grade)
        return QStringLiteral("оценка %1 не следует из %2 верных из %3 (по правилу %4)")
            .arg(r.grade)
            .arg(r.right)
            .arg(r.asked)
            .arg(grade);
    if (QString why = FlagsDisagree(r); !why.isEmpty())
        return why;
    return TimesOutOfRange(r);
}

} // namespace results
