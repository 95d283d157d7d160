#include "LmsBank.h"

#include "quiz/drawings/QuestionAnimas.h"
#include "quiz/drawings/QuestionDiagrams.h"

#include <array>

namespace lms {

namespace {

// 100 / k as the LMS lists it, for k right variants (a Vari holds at most 7).
constexpr std::array<const char*, 8> kShares { "", "100", "50", "33.33333", "25", "20", "16.66667",
    "14.28571" };

} // namespace

QString QuestionName(int lab, int position)
{
    return QStringLiteral(u"Лаб. %1, № %2").arg(lab).arg(position + 1, 2, 10, QLatin1Char('0'));
}

QString CategoryPath(const QString& title)
{
    return QStringLiteral("$course$/top/") + QString(title).replace(u'/', QStringLiteral("//"));
}

int Variants(const vopr& question)
{
    int n = 0;
    for (const QString& v : question.vari)
        n += !v.isEmpty();
    return n;
}

int RightVariants(const vopr& question)
{
    int n = 0;
    for (std::size_t k = 0; k < question.vari.size(); ++k)
        n += question.verno[k] && !question.vari[k].isEmpty();
    return n;
}

QString VariantPercent(const vopr& question, std::size_t variant)
{
    if (!question.verno.at(variant))
        return QStringLiteral("-100");
    return QString::fromLatin1(kShares.at(std::size_t(RightVariants(question))));
}

QString ShortAnswerPattern(const QString& answer)
{
    return QString(answer).replace(u'*', QStringLiteral("\\*"));
}

Picture PictureOf(const vopr& question)
{
    switch (KindOf(question)) {
    case VoprKind::TypedWithImage:
        return quiz::HasQuestionDiagram(question.image) ? Picture::Diagram : Picture::None;
    case VoprKind::TypedWithAnima:
        return quiz::FindAnimaScript(question.anima) ? Picture::Anima : Picture::None;
    default:
        return Picture::None;
    }
}

QString PictureFileName(int lab, int position, Picture picture)
{
    const QLatin1String extension(picture == Picture::Anima ? "gif" : "png");
    return QStringLiteral("lab%1-%2.%3")
        .arg(lab)
        .arg(position + 1, 2, 10, QLatin1Char('0'))
        .arg(extension);
}

} // namespace lms
