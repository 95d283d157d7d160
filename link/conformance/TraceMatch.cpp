#include "TraceMatch.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>

namespace linkconf {

namespace {

QString NormalText(QString text)
{
    text = text.toLower();
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    text.replace(QLatin1Char('-'), QLatin1Char(' '));
    return text.simplified();
}

QString NormalValue(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QJsonValue::Double:
        return QString::number(value.toDouble(), 'g', 15);
    case QJsonValue::String:
        return NormalText(value.toString());
    default:
        return {};
    }
}

bool Absent(const QJsonValue& value)
{
    return value.isUndefined() || value.isNull() || (value.isBool() && !value.toBool());
}

struct Condition
{
    enum Kind { Equal, AtLeast, AtMost, Missing } kind = Equal;
    QString key;
    QString text; // Equal: normalised
    double number = 0;

    bool Holds(const QJsonObject& fields) const
    {
        const QJsonValue value = fields.value(key);
        switch (kind) {
        case Missing:
            return Absent(value);
        case Equal:
            // "a|b": either
            return !value.isUndefined()
                && text.split(QLatin1Char('|')).contains(NormalValue(value));
        case AtLeast:
        case AtMost: {
            bool isNumber = value.isDouble();
            double v = value.toDouble();
            if (value.isString())
                v = value.toString().toDouble(&isNumber);
            return isNumber && (kind == AtLeast ? v >= number : v <= number);
        }
        }
        return false;
    }
};

struct Step
{
    enum Kind { Find, Next, Forbid } kind = Find;
    bool grouped = false; // "&": with the step above
    QString source;
    QList<Condition> conditions;

    bool Holds(const QJsonObject& fields) const
    {
        for (const Condition& c : conditions) {
            if (!c.Holds(fields))
                return false;
        }
        return true;
    }
};

// Splits a step line into words, keeping "quoted text" (after KEY=) as one.
QStringList Words(const QString& line, QString* error)
{
    QStringList words;
    QString word;
    bool quoted = false;
    for (const QChar c : line) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (c.isSpace() && !quoted) {
            if (!word.isEmpty())
                words << word;
            word.clear();
        } else {
            word += c;
        }
    }
    if (quoted)
        *error = QStringLiteral("unclosed quote");
    if (!word.isEmpty())
        words << word;
    return words;
}

bool ReadStep(const QString& line, Step* step, QString* error)
{
    step->source = line;
    QStringList words = Words(line, error);
    if (!error->isEmpty())
        return false;
    if (!words.isEmpty() && words.first() == QLatin1String("&")) {
        step->grouped = true;
        words.removeFirst();
    }
    if (!words.isEmpty() && words.first() == QLatin1String("!")) {
        step->kind = Step::Forbid;
        words.removeFirst();
    } else if (!words.isEmpty() && words.first().startsWith(QLatin1Char('!'))) {
        step->kind = Step::Forbid;
        words.first().remove(0, 1);
    } else if (!words.isEmpty() && words.first() == QLatin1String("next")) {
        step->kind = Step::Next;
        words.removeFirst();
    }
    if (words.size() < 2) {
        *error = QStringLiteral("a step needs a side and an event kind");
        return false;
    }
    step->conditions.append({ Condition::Equal, QStringLiteral("sp"), NormalText(words[0]) });
    step->conditions.append({ Condition::Equal, QStringLiteral("ev"), NormalText(words[1]) });
    static const QRegularExpression pair(QStringLiteral("^([a-z]+)(=|>=|<=)(.*)$"));
    for (int i = 2; i < words.size(); ++i) {
        const QString& w = words[i];
        if (w.startsWith(QLatin1Char('-')) && w.size() > 1) {
            Condition missing;
            missing.kind = Condition::Missing;
            missing.key = w.mid(1);
            step->conditions.append(missing);
            continue;
        }
        const QRegularExpressionMatch m = pair.match(w);
        if (!m.hasMatch()) {
            *error = QStringLiteral("cannot read \"%1\"").arg(w);
            return false;
        }
        Condition c;
        c.key = m.captured(1);
        if (m.captured(2) == QLatin1String("=")) {
            c.text = NormalText(m.captured(3));
            if (c.text == QLatin1String("true") || c.text == QLatin1String("false"))
                c.text
                    = c.text == QLatin1String("true") ? QStringLiteral("1") : QStringLiteral("0");
        } else {
            bool ok = false;
            c.kind = m.captured(2) == QLatin1String(">=") ? Condition::AtLeast : Condition::AtMost;
            c.number = m.captured(3).toDouble(&ok);
            if (!ok) {
                *error = QStringLiteral("\"%1\" is not a number").arg(m.captured(3));
                return false;
            }
        }
        step->conditions.append(c);
    }
    if (step->grouped && step->kind == Step::Forbid) {
        *error = QStringLiteral("a forbidden step cannot be grouped");
        return false;
    }
    return true;
}

// The events from `from` on, a few of them, for a failure message.
QString Around(const QList<Event>& events, qsizetype from)
{
    QStringList lines;
    const qsizetype start = std::max<qsizetype>(0, from);
    for (qsizetype i = start; i < events.size() && i < start + 12; ++i)
        lines << QStringLiteral("    line %1: %2").arg(events[i].line).arg(Describe(events[i]));
    if (lines.isEmpty())
        lines << QStringLiteral("    (end of trace)");
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QList<Event> ReadTrace(const QByteArray& text, QString* error)
{
    QList<Event> events;
    int number = 0;
    for (const QByteArray& line : text.split('\n')) {
        ++number;
        if (line.trimmed().isEmpty())
            continue;
        QJsonParseError parse {};
        const QJsonDocument doc = QJsonDocument::fromJson(line, &parse);
        if (!doc.isObject()) {
            if (error && error->isEmpty())
                *error = QStringLiteral("trace line %1 is not a JSON object: %2")
                             .arg(number)
                             .arg(parse.errorString());
            continue;
        }
        events.append({ number, doc.object() });
    }
    return events;
}

QString Describe(const Event& event)
{
    const QJsonObject& f = event.fields;
    QString text = QStringLiteral("t=%1 %2 %3")
                       .arg(f.value(QStringLiteral("t")).toVariant().toString(),
                           f.value(QStringLiteral("sp")).toString(),
                           f.value(QStringLiteral("ev")).toString());
    static const char* const keys[] = { "unit", "sf", "bsn", "bib", "fsn", "fib", "li", "sio",
        "sif", "block", "state", "ind", "cause", "name", "what", "error", "repeat" };
    for (const char* key : keys) {
        const QJsonValue v = f.value(QLatin1String(key));
        if (!v.isUndefined())
            text += QStringLiteral(" %1=%2").arg(QLatin1String(key), v.toVariant().toString());
    }
    return text;
}

MatchResult Match(const QString& expected, const QList<Event>& events)
{
    QList<Step> steps;
    for (const QString& raw : expected.split(QLatin1Char('\n'))) {
        const QString line = raw.section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        Step step;
        QString error;
        if (!ReadStep(line, &step, &error))
            return { false, QStringLiteral("step \"%1\": %2").arg(line, error) };
        if (step.grouped && (steps.isEmpty() || steps.last().kind == Step::Forbid))
            return { false, QStringLiteral("step \"%1\": nothing to group with").arg(line) };
        steps.append(step);
    }
    if (steps.isEmpty())
        return { false, QStringLiteral("no steps expected") };

    qsizetype groupStart = -1; // the match before the current group
    qsizetype last = -1; // the latest event matched so far
    QList<const Step*> forbidden;
    qsizetype forbiddenFrom = -1;

    // Fails when a forbidden step's event lies after forbiddenFrom and before `until`.
    auto checkForbidden = [&](qsizetype until) -> MatchResult {
        for (qsizetype i = forbiddenFrom + 1; i < until; ++i) {
            for (const Step* f : forbidden) {
                if (f->Holds(events[i].fields))
                    return { false,
                        QStringLiteral("forbidden \"%1\" happened at line %2: %3")
                            .arg(f->source)
                            .arg(events[i].line)
                            .arg(Describe(events[i])) };
            }
        }
        forbidden.clear();
        return { true, {} };
    };

    for (const Step& step : steps) {
        if (step.kind == Step::Forbid) {
            if (forbidden.isEmpty())
                forbiddenFrom = last;
            forbidden.append(&step);
            continue;
        }
        if (!step.grouped)
            groupStart = last;
        qsizetype found = -1;
        for (qsizetype i = groupStart + 1; i < events.size(); ++i) {
            const QJsonObject& f = events[i].fields;
            if (step.kind == Step::Next) {
                // The very next event of this side and kind decides.
                if (step.conditions[0].Holds(f) && step.conditions[1].Holds(f)) {
                    if (step.Holds(f))
                        found = i;
                    break;
                }
            } else if (step.Holds(f)) {
                found = i;
                break;
            }
        }
        if (found < 0)
            return { false,
                QStringLiteral("expected \"%1\" after line %2; the trace from there:\n%3")
                    .arg(step.source)
                    .arg(groupStart >= 0 ? events[groupStart].line : 0)
                    .arg(Around(events, groupStart + 1)) };
        if (!forbidden.isEmpty()) {
            const MatchResult r = checkForbidden(found);
            if (!r.ok)
                return r;
        }
        last = std::max(last, found);
    }
    if (!forbidden.isEmpty())
        return checkForbidden(events.size());
    return { true, {} };
}

} // namespace linkconf
