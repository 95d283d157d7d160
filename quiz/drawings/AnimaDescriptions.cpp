#include "Descriptions.h"
#include "QuestionAnimas.h"
#include "ui/Text.h"

#include <QStringList>
#include <map>

namespace quiz {

namespace {

// The sentence's pieces; %1 is a list of units or rows.
struct Phrases
{
    std::u16string_view start = u"Показано: ";
    std::u16string_view rightward = u"слева направо переданы %1";
    std::u16string_view leftward = u"справа налево — %1";
    std::u16string_view corrupted = u"%1 (искажена)";
    std::u16string_view unknown = u"%1 с неизвестными номерами";
    std::u16string_view buffer = u"в буфере повторной передачи: %1";
    std::u16string_view emptyBuffer = u"буфер повторной передачи пуст";
    std::u16string_view unitSeparator = u", ";
    std::u16string_view clauseSeparator = u"; ";
    std::u16string_view end = u".";
};
constexpr Phrases kPhrases;

// The kind as it is said: the stored names write a Latin H in some places.
QString SpokenKind(std::u16string_view kind)
{
    QString text = ui::Text(kind);
    text.replace(QLatin1Char('H'), QChar(u'Н'));
    return text;
}

QString Unit(const AnimaStep& step)
{
    const QString kind = SpokenKind(step.second);
    if (step.kind == AnimaStepKind::Corrupted)
        return ui::Text(kPhrases.corrupted).arg(kind);
    const QString label = ui::Text(step.first).simplified();
    if (label.contains(QLatin1Char('?')))
        return ui::Text(kPhrases.unknown).arg(kind);
    return kind + QLatin1Char(' ') + label;
}

} // namespace

QString DescribeAnima(qint32 anima)
{
    const AnimaScript* script = FindAnimaScript(anima);
    if (!script)
        return {};
    QStringList right, left;
    std::map<int, QString> rows; // by y, top to bottom
    for (const AnimaStep& step : script->steps) {
        switch (step.kind) {
        case AnimaStepKind::Row: {
            const QString row
                = (ui::Text(step.first) + QLatin1Char(' ') + ui::Text(step.second)).simplified();
            if (row.isEmpty())
                rows.erase(step.place);
            else
                rows[step.place] = row;
            break;
        }
        case AnimaStepKind::Right:
        case AnimaStepKind::Corrupted:
            right << Unit(step);
            break;
        case AnimaStepKind::Left:
            left << Unit(step);
            break;
        }
    }
    const QString separator = ui::Text(kPhrases.unitSeparator);
    QStringList clauses;
    if (!right.isEmpty())
        clauses << ui::Text(kPhrases.rightward).arg(right.join(separator));
    if (!left.isEmpty())
        clauses << ui::Text(kPhrases.leftward).arg(left.join(separator));
    QStringList buffer;
    for (const auto& [y, row] : rows)
        buffer << row;
    clauses << (buffer.isEmpty() ? ui::Text(kPhrases.emptyBuffer)
                                 : ui::Text(kPhrases.buffer).arg(buffer.join(separator)));
    return ui::Text(kPhrases.start) + clauses.join(ui::Text(kPhrases.clauseSeparator))
        + ui::Text(kPhrases.end);
}

} // namespace quiz
