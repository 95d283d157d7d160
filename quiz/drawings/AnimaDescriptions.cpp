#include "Descriptions.h"
#include "QuestionAnimas.h"
#include "ui/Access.h"
#include "ui/Text.h"

#include <QStringList>
#include <map>

namespace quiz {

namespace {

// The sentence's pieces. The left station is ПСа and the right one ПСb, as the questions name
// them; the upper lane's labels carry ППН,ПБИ and the lower lane's ОПН,ОБИ, as its captions say.
struct Phrases
{
    std::u16string_view start = u"Показано: слева пункт ПСа, справа ПСb. ";
    std::u16string_view first = u"Сначала ";
    std::u16string_view then = u"затем ";
    std::u16string_view rightward = u"ПСа передает %1: ППН %2, ПБИ %3";
    std::u16string_view leftward = u"ПСb передает %1: ОПН %2, ОБИ %3";
    std::u16string_view corrupted = u"ПСа передает %1, которая искажается на линии";
    std::u16string_view hiddenRight = u"ПСа передает %1, номер скрыт";
    std::u16string_view hiddenLeft = u"ПСb передает %1, номер скрыт";
    std::u16string_view nothingSent = u"Сигнальные единицы не передаются";
    std::u16string_view buffer = u"В конце в буфере повторной передачи ПСа сверху вниз: %1.";
    std::u16string_view emptyBuffer = u"В конце буфер повторной передачи ПСа пуст.";
    std::u16string_view row = u"ППН %1, ПБИ %2";
    std::u16string_view corruptedRow = u"искаженная запись";
    std::u16string_view hiddenRow = u"номер скрыт";
    std::u16string_view unitSeparator = u"; ";
    std::u16string_view rowSeparator = u"; ";
    std::u16string_view end = u". ";
};
constexpr Phrases kPhrases;

QString Say(std::u16string_view phrase)
{
    return ui::Text(phrase);
}

// A unit's or a row's two numbers, as the picture writes them ("49  1"); empty where one is
// hidden ("??  ?") or corrupted ("XX X").
struct Numbers
{
    QString sequence, indicator;
    bool hidden = false, corrupted = false;
};

Numbers Read(const QString& a, const QString& b)
{
    Numbers n { a.trimmed(), b.trimmed() };
    n.hidden = n.sequence.contains(u'?') || n.indicator.contains(u'?');
    n.corrupted = n.sequence.contains(u'X') || n.indicator.contains(u'X');
    return n;
}

Numbers ReadLabel(std::u16string_view label)
{
    const QStringList parts = ui::Text(label).simplified().split(u' ');
    return Read(parts.value(0), parts.value(1));
}

QString Unit(const AnimaStep& step)
{
    const QString kind = ui::SpokenRussian(ui::Text(step.second));
    if (step.kind == AnimaStepKind::Corrupted)
        return Say(kPhrases.corrupted).arg(kind);
    const bool right = step.kind == AnimaStepKind::Right;
    const Numbers n = ReadLabel(step.first);
    if (n.hidden || n.corrupted)
        return Say(right ? kPhrases.hiddenRight : kPhrases.hiddenLeft).arg(kind);
    return Say(right ? kPhrases.rightward : kPhrases.leftward).arg(kind, n.sequence, n.indicator);
}

QString Row(const Numbers& n)
{
    if (n.hidden)
        return Say(kPhrases.hiddenRow);
    if (n.corrupted)
        return Say(kPhrases.corruptedRow);
    return Say(kPhrases.row).arg(n.sequence, n.indicator);
}

} // namespace

QString DescribeAnima(qint32 anima)
{
    const AnimaScript* script = FindAnimaScript(anima);
    if (!script)
        return {};
    QStringList units;
    std::map<int, Numbers> rows; // by y, top to bottom
    for (const AnimaStep& step : script->steps) {
        if (step.kind != AnimaStepKind::Row) {
            units << Say(units.isEmpty() ? kPhrases.first : kPhrases.then) + Unit(step);
            continue;
        }
        const Numbers row = Read(ui::Text(step.first), ui::Text(step.second));
        if (row.sequence.isEmpty() && row.indicator.isEmpty())
            rows.erase(step.place); // blanks clear the row
        else
            rows[step.place] = row;
    }
    QString sentence = Say(kPhrases.start);
    sentence
        += (units.isEmpty() ? Say(kPhrases.nothingSent) : units.join(Say(kPhrases.unitSeparator)))
        + Say(kPhrases.end);
    QStringList buffer;
    for (const auto& [y, row] : rows)
        buffer << Row(row);
    sentence += buffer.isEmpty()
        ? Say(kPhrases.emptyBuffer)
        : Say(kPhrases.buffer).arg(buffer.join(Say(kPhrases.rowSeparator)));
    return sentence;
}

} // namespace quiz
