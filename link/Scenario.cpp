#include "link/Scenario.h"

#include "link/Timers.h"

#include <cmath>

namespace siglink {

namespace {

const char16_t* const kPointCommands[] = { u"power-on", u"start", u"stop", u"emergency",
    u"emergency-ceases", u"local-processor-outage", u"local-processor-recovered", u"continue",
    u"flush-buffers", u"congestion-onset", u"congestion-abates" };

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Digits, a decimal part, an exponent: no sign, no spaces, no comma.
bool ParseNumber(QStringView text, double& value)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto digits = [&] {
        const qsizetype from = i;
        while (i < n && IsDigit(text[i]))
            ++i;
        return i > from;
    };
    if (!digits())
        return false;
    if (i < n && text[i] == u'.') {
        ++i;
        if (!digits())
            return false;
    }
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'-' || text[i] == u'+'))
            ++i;
        if (!digits())
            return false;
    }
    bool ok = false;
    value = text.toDouble(&ok);
    return i == n && ok && std::isfinite(value);
}

bool ParseInteger(const QString& text, int low, int high, int& value)
{
    bool ok = false;
    value = text.toInt(&ok);
    return ok && value >= low && value <= high && !text.startsWith(u'+');
}

bool IsHex(const QString& text)
{
    if (text.isEmpty() || text.size() % 2)
        return false;
    for (const QChar c : text) {
        if (!IsDigit(c) && !(c >= u'a' && c <= u'f') && !(c >= u'A' && c <= u'F'))
            return false;
    }
    return true;
}

bool IsDirection(const QString& text)
{
    return text == u"A>B" || text == u"B>A";
}

QString Count(const QString& command, const QStringList& args, int wanted, const QString& what)
{
    if (args.size() == wanted)
        return {};
    if (wanted == 0)
        return QStringLiteral("у команды «%1» нет аргументов").arg(command);
    return QStringLiteral("команде «%1» нужны %2").arg(command, what);
}

QString CheckSet(const QStringList& args, int rate)
{
    if (args.size() != 2)
        return QStringLiteral("команде «set» нужны имя параметра и значение");
    const QString& name = args[0];
    const QString& value = args[1];
    if (name == u"method") {
        if (value != u"basic" && value != u"pcr")
            return QStringLiteral("метод «%1» — не basic и не pcr").arg(value);
        return {};
    }
    if (const TimerRange* range = FindTimer(name, rate)) {
        double ms = 0;
        if (!ParseNumber(value, ms))
            return QStringLiteral("%1 «%2» — не число миллисекунд").arg(name, value);
        if (ms < range->low || ms > range->high)
            return QStringLiteral("%1 = %2 мс вне допустимого %3…%4 мс при %5 бит/с")
                .arg(name, value)
                .arg(range->low)
                .arg(range->high)
                .arg(rate);
        return {};
    }
    struct Limit
    {
        const char16_t* name;
        int low, high;
    };
    static const Limit limits[] = { { u"N1", 1, 127 }, { u"N2", 1, 65535 }, { u"Ti", 1, 100 },
        { u"Te", 1, 100 }, { u"M", 1, 100 } };
    for (const Limit& l : limits) {
        if (name != QStringView(l.name))
            continue;
        int n = 0;
        if (!ParseInteger(value, l.low, l.high, n))
            return QStringLiteral("%1 «%2» — не целое от %3 до %4")
                .arg(name, value)
                .arg(l.low)
                .arg(l.high);
        return {};
    }
    return QStringLiteral("неизвестный параметр «%1»").arg(name);
}

QString CheckPoint(const QString& command, const QStringList& args, int rate)
{
    for (const char16_t* c : kPointCommands) {
        if (command == QStringView(c))
            return Count(command, args, 0, {});
    }
    if (command == u"msu") {
        if (args.size() != 2)
            return QStringLiteral("команде «msu» нужны SIO и SIF (две шестнадцатеричные строки)");
        if (!IsHex(args[0]) || args[0].size() != 2)
            return QStringLiteral("SIO «%1» — не один октет в шестнадцатеричном виде").arg(args[0]);
        if (!IsHex(args[1]))
            return QStringLiteral("SIF «%1» — не октеты в шестнадцатеричном виде").arg(args[1]);
        const qsizetype octets = args[1].size() / 2;
        if (octets < 2 || octets > 272)
            return QStringLiteral("в SIF %1 октетов, а можно от 2 до 272").arg(octets);
        return {};
    }
    if (command == u"traffic") {
        if (const QString e = Count(command, args, 2, QStringLiteral("нагрузка и длина SIF"));
            !e.isEmpty())
            return e;
        double load = 0;
        if (!ParseNumber(args[0], load) || load > 1)
            return QStringLiteral("нагрузка «%1» — не число от 0 до 1 эрланга").arg(args[0]);
        int octets = 0;
        if (!ParseInteger(args[1], 4, 272, octets))
            return QStringLiteral("длина SIF «%1» — не целое от 4 до 272").arg(args[1]);
        return {};
    }
    if (command == u"set")
        return CheckSet(args, rate);
    return QStringLiteral("у A и B нет команды «%1»").arg(command);
}

QString CheckLink(const QString& command, const QStringList& args)
{
    if (command == u"break" || command == u"restore" || command == u"end")
        return Count(command, args, 0, {});
    double value = 0;
    if (command == u"set") {
        if (args.size() != 2 || args[0] != u"rate")
            return QStringLiteral("у link задаётся только скорость: set rate 64000|4800");
        if (args[1] != u"64000" && args[1] != u"4800")
            return QStringLiteral("скорость «%1» — не 64000 и не 4800 бит/с").arg(args[1]);
        return {};
    }
    if (command == u"delay") {
        if (const QString e = Count(command, args, 1, QStringLiteral("задержка в мс"));
            !e.isEmpty())
            return e;
        if (!ParseNumber(args[0], value) || value > 1000)
            return QStringLiteral("задержка «%1» — не число от 0 до 1000 мс").arg(args[0]);
        return {};
    }
    if (command == u"ber") {
        if (const QString e = Count(command, args, 1, QStringLiteral("вероятность ошибки бита"));
            !e.isEmpty())
            return e;
        if (!ParseNumber(args[0], value) || value > 0.5)
            return QStringLiteral("вероятность «%1» — не число от 0 до 0,5").arg(args[0]);
        return {};
    }
    if (command == u"corrupt") {
        if (args.size() != 3 || !IsDirection(args[0]) || args[1] != u"next")
            return QStringLiteral(
                "команде «corrupt» нужны направление и вид: corrupt A>B next msu");
        if (!QStringList { QStringLiteral("msu"), QStringLiteral("lssu"), QStringLiteral("fisu"),
                QStringLiteral("any") }
                 .contains(args[2]))
            return QStringLiteral("вид единицы «%1» — не msu, lssu, fisu и не any").arg(args[2]);
        return {};
    }
    if (command == u"burst") {
        if (args.size() != 2 || !IsDirection(args[0]))
            return QStringLiteral("команде «burst» нужны направление и длительность: burst A>B 50");
        if (!ParseNumber(args[1], value) || value <= 0 || value > 60000)
            return QStringLiteral("длительность «%1» — не число мс от 0 до 60000").arg(args[1]);
        return {};
    }
    return QStringLiteral("у link нет команды «%1»").arg(command);
}

} // namespace

double Scenario::endMs() const
{
    for (const ScenarioLine& l : lines) {
        if (l.where == Where::Link && l.command == u"end")
            return l.timeMs;
    }
    return (lines.isEmpty() ? 0 : lines.constLast().timeMs) + 60000;
}

QString ScenarioError::text() const
{
    return QStringLiteral("строка %1: %2").arg(line).arg(reason);
}

QString CheckCommand(Where where, const QString& command, const QStringList& args, int rate)
{
    return where == Where::Link ? CheckLink(command, args) : CheckPoint(command, args, rate);
}

int RateOf(const ScenarioLine& line)
{
    if (line.where == Where::Link && line.command == u"set" && line.args.size() == 2
        && line.args[0] == u"rate")
        return line.args[1].toInt();
    return 0;
}

// The command's name shared with every line that gives it, so a long scenario holds one copy.
QString Interned(QStringView word)
{
    static const QStringList names = [] {
        QStringList all;
        for (const char16_t* c : kPointCommands)
            all << QString::fromUtf16(c);
        for (const char* c : { "msu", "traffic", "set", "break", "restore", "end", "delay", "ber",
                 "corrupt", "burst" })
            all << QString::fromLatin1(c);
        return all;
    }();
    for (const QString& name : names) {
        if (name == word)
            return name;
    }
    return word.toString();
}

std::optional<ScenarioError> ParseScenario(const QString& text, Scenario& scenario)
{
    scenario.lines.clear();
    int rate = 64000;
    double last = 0;
    int endLine = 0;
    int number = 0;
    std::vector<QStringView> words;
    for (qsizetype from = 0; from <= text.size();) {
        qsizetype to = text.indexOf(u'\n', from);
        if (to < 0)
            to = text.size();
        QStringView row = QStringView(text).mid(from, to - from);
        from = to + 1;
        ++number;
        if (const qsizetype hash = row.indexOf(u'#'); hash >= 0)
            row.truncate(hash);
        words.clear();
        for (qsizetype i = 0; i < row.size();) {
            while (i < row.size() && row[i].isSpace())
                ++i;
            const qsizetype start = i;
            while (i < row.size() && !row[i].isSpace())
                ++i;
            if (i > start)
                words.push_back(row.mid(start, i - start));
        }
        if (words.empty())
            continue;
        const auto fail = [&](const QString& reason) {
            scenario.lines.clear();
            return ScenarioError { number, reason };
        };
        if (endLine)
            return fail(QStringLiteral("строка после end (строка %1)").arg(endLine));
        ScenarioLine line;
        line.number = number;
        if (!ParseNumber(words[0], line.timeMs))
            return fail(QStringLiteral("время «%1» — не число миллисекунд").arg(words[0]));
        if (line.timeMs < last)
            return fail(QStringLiteral("время %1 мс раньше, чем в строке выше (%2 мс)")
                            .arg(words[0])
                            .arg(last));
        if (words.size() < 3)
            return fail(words.size() < 2 ? QStringLiteral("после времени нет стороны и команды")
                                         : QStringLiteral("после стороны нет команды"));
        if (words[1] == u"A")
            line.where = Where::A;
        else if (words[1] == u"B")
            line.where = Where::B;
        else if (words[1] == u"link")
            line.where = Where::Link;
        else
            return fail(QStringLiteral("сторона «%1» — не A, не B и не link").arg(words[1]));
        line.command = Interned(words[2]);
        for (std::size_t w = 3; w < words.size(); ++w)
            line.args.append(words[w].toString());
        if (const QString reason = CheckCommand(line.where, line.command, line.args, rate);
            !reason.isEmpty())
            return fail(reason);
        if (const int r = RateOf(line))
            rate = r;
        if (line.where == Where::Link && line.command == u"end")
            endLine = number;
        last = line.timeMs;
        scenario.lines.append(std::move(line));
    }
    return std::nullopt;
}

} // namespace siglink
