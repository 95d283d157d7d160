#include "ClassResults.h"

#include "RecordCheck.h"

#include <QCollator>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace results {

namespace {

QString KindForTeacher(VoprKind kind)
{
    switch (kind) {
    case VoprKind::PlainTyped:
        return QStringLiteral("ввод");
    case VoprKind::TypedWithImage:
        return QStringLiteral("рисунок");
    case VoprKind::TypedWithAnima:
        return QStringLiteral("анимация");
    case VoprKind::Choice:
        return QStringLiteral("выбор");
    }
    return {};
}

QString MinutesSeconds(double seconds)
{
    const qint64 whole = std::llround(std::max(0.0, seconds));
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString CsvField(QString cell, Column column)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (column == Column::Text && !cell.isEmpty() && formulaStarts.contains(cell.front()))
        cell.prepend(u'\'');
    if (cell.contains(u',') || cell.contains(u'"') || cell.contains(u'\n') || cell.contains(u'\r'))
        return u'"' + cell.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return cell;
}

QString OneLine(const QString& text)
{
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")).simplified();
}

// The text's words on lines of at most `width` characters (a longer word on a line of its own).
QStringList Wrapped(const QString& text, qsizetype width)
{
    QStringList lines;
    QString line;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines.append(line);
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    lines.append(line);
    return lines;
}

// A cell wider than its column ends in "…" at the column's edge, so that the row stays in line.
QString Cut(const QString& cell, qsizetype width)
{
    return cell.size() <= width ? cell : cell.left(width - 1) + u'…';
}

QString Figure(double value)
{
    return QString::number(value, 'f', 2);
}

QString Discrimination(const std::optional<double>& d)
{
    return d ? Figure(*d) : QStringLiteral("—");
}

} // namespace

bool IsNumber(const QString& cell)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    return number.match(cell).hasMatch();
}

Column ColumnOf(const Table& table, qsizetype column)
{
    return table.columns.value(column, Column::Text);
}

bool Matches(const Record& r, const Filter& filter)
{
    if (filter.lab != 0 && r.lab != filter.lab)
        return false;
    return filter.group.isEmpty()
        || r.group.trimmed().compare(filter.group.trimmed(), Qt::CaseInsensitive) == 0;
}

QList<Record> Filtered(const QList<Record>& records, const Filter& filter)
{
    QList<Record> kept;
    for (const Record& r : records) {
        if (Matches(r, filter))
            kept.append(r);
    }
    return kept;
}

namespace {

// Group, then surname in Russian alphabetical order, then the time the test ended.
struct SortKey
{
    QCollatorSortKey group;
    QCollatorSortKey surname;
    qint64 finished;

    bool operator<(const SortKey& b) const
    {
        if (const int c = group.compare(b.group))
            return c < 0;
        if (const int c = surname.compare(b.surname))
            return c < 0;
        return finished < b.finished;
    }
};

const QCollator& TableCollator()
{
    static const QCollator collator = [] {
        QCollator c { QLocale(QLocale::Russian, QLocale::Russia) };
        c.setNumericMode(true); // "ИС-9" before "ИС-10"
        return c;
    }();
    return collator;
}

SortKey KeyOf(const Record& r)
{
    const QCollator& collator = TableCollator();
    return { collator.sortKey(r.group.trimmed()), collator.sortKey(r.surname.trimmed()),
        r.finished.toMSecsSinceEpoch() };
}

} // namespace

void SortForTable(QList<Record>& records)
{
    std::vector<std::pair<SortKey, qsizetype>> keys;
    keys.reserve(std::size_t(records.size()));
    for (qsizetype i = 0; i < records.size(); ++i)
        keys.emplace_back(KeyOf(records[i]), i);
    std::stable_sort(
        keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<Record> sorted;
    sorted.reserve(records.size());
    for (const auto& k : keys)
        sorted.append(std::move(records[k.second]));
    records = std::move(sorted);
}

QString AsText(const Table& table, int width)
{
    QList<qsizetype> widths;
    for (const QString& h : table.header)
        widths.append(h.size());
    for (const QStringList& row : table.rows) {
        for (qsizetype c = 0; c < row.size() && c < widths.size(); ++c)
            widths[c] = std::max(widths[c], std::min(row[c].size(), kWidestPadding));
    }
    QString out;
    // Narrower than this, a wrapped column would read worse than a long line.
    constexpr qsizetype kNarrowest = 20;
    auto line = [&](const QStringList& cells) {
        QString text;
        for (qsizetype c = 0; c + 1 < cells.size(); ++c)
            text += Cut(cells[c], widths.value(c)).leftJustified(widths.value(c))
                + QStringLiteral("  ");
        const QString last = cells.isEmpty() ? QString() : cells.last();
        const qsizetype room = width - text.size();
        if (width <= 0 || text.size() + last.size() <= width || room < kNarrowest) {
            out += text + last + u'\n';
            return;
        }
        const QString indent(text.size(), u' ');
        const QStringList lines = Wrapped(last, room);
        for (qsizetype k = 0; k < lines.size(); ++k)
            out += (k == 0 ? text : indent) + lines[k] + u'\n';
    };
    line(table.header);
    for (const QStringList& row : table.rows)
        line(row);
    return out;
}

QString AsCsv(const Table& table)
{
    QString out;
    auto line = [&](const QStringList& cells, bool header) {
        QStringList fields;
        for (qsizetype c = 0; c < cells.size(); ++c) {
            const Column column = ColumnOf(table, c);
            const bool number = !header && column != Column::Text && IsNumber(cells[c]);
            fields.append(CsvField(cells[c], number ? column : Column::Text));
        }
        out += fields.join(u',') + QStringLiteral("\r\n");
    };
    line(table.header, true);
    for (const QStringList& row : table.rows)
        line(row, false);
    return out;
}

namespace {

// The header and what each column holds.
Table ClassHeader(TableFor form)
{
    if (form == TableFor::Text) {
        return { { "Группа", "Фамилия", "Работа", "Верно", "Время", "Реальное время", "Оценка",
                     "Завершено", "Владелец" },
            {}, {} };
    }
    const bool sheet = form == TableFor::Sheet;
    return { { "Группа", "Фамилия", "Работа", "Верно", "Вопросов", sheet ? "Время" : "Время (с)",
                 sheet ? "Реальное время" : "Реальное время (с)", "Оценка", "Завершено",
                 "Владелец" },
        {},
        { Column::Text, Column::Text, Column::Number, Column::Number, Column::Number,
            Column::Seconds, Column::Seconds, Column::Number, Column::DateTime, Column::Text } };
}

// The shown time padded as the real time is ("0:04" beside "1:41"); a text that is no clock as it
// stands.
QString ShownForTable(const QString& shownTime)
{
    const std::optional<int> seconds = ShownSeconds(shownTime);
    return seconds ? MinutesSeconds(*seconds) : Escaped(shownTime);
}

QStringList ClassRow(const Record& r, TableFor form)
{
    if (form == TableFor::Text) {
        return { Escaped(r.group), Escaped(r.surname), QString::number(r.lab),
            QStringLiteral("%1/%2").arg(r.right).arg(r.asked), ShownForTable(r.shownTime),
            MinutesSeconds(r.elapsedSeconds), Escaped(r.grade),
            r.finished.toString(QStringLiteral("yyyy-MM-dd HH:mm")), Escaped(r.owner) };
    }
    const std::optional<int> shown = ShownSeconds(r.shownTime);
    return { r.group, r.surname, QString::number(r.lab), QString::number(r.right),
        QString::number(r.asked), shown ? QString::number(*shown) : r.shownTime,
        QString::number(std::llround(r.elapsedSeconds)), r.grade,
        r.finished.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), r.owner };
}

} // namespace

Table ClassTable(const QList<Record>& records, TableFor form)
{
    Table t = ClassHeader(form);
    t.rows.reserve(records.size());
    for (const Record& r : records)
        t.rows.append(ClassRow(r, form));
    return t;
}

struct ClassRows::Row
{
    SortKey key;
    QStringList cells;
};

// A course's history has few groups and each student many results: a name's collation key is
// made once.
struct ClassRows::Keys
{
    QHash<QString, QCollatorSortKey> made;

    QCollatorSortKey Of(const QString& text)
    {
        const QString trimmed = text.trimmed();
        auto found = made.constFind(trimmed);
        if (found == made.cend())
            found = made.insert(trimmed, TableCollator().sortKey(trimmed));
        return *found;
    }
};

ClassRows::ClassRows(TableFor form)
    : m_form(form)
    , m_keys(std::make_unique<Keys>())
{
}

ClassRows::~ClassRows() = default;

void ClassRows::Add(const Record& record)
{
    m_rows.push_back({ { m_keys->Of(record.group), m_keys->Of(record.surname),
                           record.finished.toMSecsSinceEpoch() },
        ClassRow(record, m_form) });
}

Table ClassRows::TakeTable()
{
    // The rows stay where they are; only their places are sorted.
    std::vector<Row*> order;
    order.reserve(m_rows.size());
    for (Row& row : m_rows)
        order.push_back(&row);
    std::stable_sort(
        order.begin(), order.end(), [](const Row* a, const Row* b) { return a->key < b->key; });
    Table t = ClassHeader(m_form);
    t.rows.reserve(qsizetype(order.size()));
    for (Row* row : order)
        t.rows.append(std::move(row->cells));
    m_rows.clear();
    return t;
}

// Sums over the results that asked an item: n, Σx, Σy, Σxy, Σy² with x the item's score and y the
// rest of the result's score.
struct ItemSums
{
    double n = 0, x = 0, y = 0, xy = 0, yy = 0;
};

struct ItemTally::Lab
{
    int results = 0;
    QString title; // of its first record
    std::array<ItemSums, BankSize> items {};
};

ItemTally::ItemTally()
    : m_labs(std::size_t(kLabCount))
{
}

ItemTally::~ItemTally() = default;

void ItemTally::Add(const Record& r)
{
    if (!FindLab(r.lab))
        return;
    Lab& lab = m_labs[std::size_t(r.lab - 1)];
    if (lab.results++ == 0)
        lab.title = r.labTitle.trimmed();
    const int total = int(
        std::count_if(r.answers.begin(), r.answers.end(), [](const Answer& a) { return a.right; }));
    std::array<bool, BankSize> seen {};
    for (const Answer& a : r.answers) {
        if (a.index < 0 || a.index >= BankSize || seen[std::size_t(a.index)])
            continue;
        seen[std::size_t(a.index)] = true;
        const double x = a.right ? 1 : 0;
        const double y = total - x;
        ItemSums& s = lab.items[std::size_t(a.index)];
        s.n += 1;
        s.x += x;
        s.y += y;
        s.xy += x * y;
        s.yy += y * y;
    }
}

QList<LabAnalysis> ItemTally::Analysis() const
{
    QList<LabAnalysis> out;
    for (int n = 1; n <= kLabCount; ++n) {
        const Lab& lab = m_labs[std::size_t(n - 1)];
        if (lab.results == 0)
            continue;
        const Bank& bank = *BankForLab(n);
        LabAnalysis a;
        a.lab = n;
        a.results = lab.results;
        a.title = lab.title;
        for (int i = 0; i < BankSize; ++i) {
            const ItemSums& s = lab.items[std::size_t(i)];
            if (s.n == 0)
                continue;
            ItemFigures f;
            f.index = i;
            f.kind = KindOf(bank[std::size_t(i)]);
            f.asked = int(s.n);
            f.right = int(s.x);
            f.facility = s.x / s.n;
            // Σx² = Σx, since x is 0 or 1.
            const double varX = s.n * s.x - s.x * s.x;
            const double varY = s.n * s.yy - s.y * s.y;
            if (varX > 0 && varY > 0)
                f.discrimination = (s.n * s.xy - s.x * s.y) / std::sqrt(varX * varY);
            a.items.append(f);
        }
        out.append(a);
    }
    return out;
}

QList<LabAnalysis> ItemAnalysis(const QList<Record>& records)
{
    ItemTally tally;
    for (const Record& r : records)
        tally.Add(r);
    return tally.Analysis();
}

namespace {

const QStringList kItemHeader { "Вопрос", "Вид", "Задан", "Верно", "Доля верных", "Дискриминация",
    "Текст" };

// Every digit the value has, in fixed notation.
QString Whole(double value)
{
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QStringList ItemRow(const ItemFigures& f, const Bank& bank, TableFor form = TableFor::Text)
{
    const bool sheet = form == TableFor::Sheet;
    // Numbered from 1, as the questions are named in the LMS exports; the result files keep the
    // bank index.
    return { QString::number(f.index + 1), KindForTeacher(f.kind), QString::number(f.asked),
        QString::number(f.right), sheet ? Whole(f.facility) : Figure(f.facility),
        !sheet                 ? Discrimination(f.discrimination)
            : f.discrimination ? Whole(*f.discrimination)
                               : QString(),
        OneLine(bank[std::size_t(f.index)].vopros) };
}

} // namespace

QString ItemAnalysisText(const QList<LabAnalysis>& labs, int width)
{
    QString out;
    for (const LabAnalysis& lab : labs) {
        if (!out.isEmpty())
            out += u'\n';
        out += QStringLiteral("Работа %1. %2. Результатов: %3\n")
                   .arg(lab.lab)
                   .arg(Escaped(lab.title))
                   .arg(lab.results);
        const Bank& bank = *BankForLab(lab.lab);
        Table t { kItemHeader, {}, {} };
        for (const ItemFigures& f : lab.items)
            t.rows.append(ItemRow(f, bank));
        out += AsText(t, width);
    }
    return out;
}

Table ItemAnalysisTable(const QList<LabAnalysis>& labs, TableFor form)
{
    Table t { QStringList { "Работа" } + kItemHeader, {},
        { Column::Number, Column::Number, Column::Text, Column::Number, Column::Number,
            Column::Share, Column::Share, Column::Text } };
    for (const LabAnalysis& lab : labs) {
        const Bank& bank = *BankForLab(lab.lab);
        for (const ItemFigures& f : lab.items)
            t.rows.append(QStringList { QString::number(lab.lab) } + ItemRow(f, bank, form));
    }
    return t;
}

QString ItemAnalysisCsv(const QList<LabAnalysis>& labs)
{
    return AsCsv(ItemAnalysisTable(labs));
}

} // namespace results
