#include "RecordCheck.h"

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
    return TimesOutOfRange(r);
}

} // namespace results
