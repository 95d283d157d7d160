#include "ClassResults.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <thread>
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

// "4:7" (the window's clock text) as seconds; -1 when it is not one.
int ClockSeconds(const QString& clock)
{
    const QStringList parts = clock.split(u':');
    bool okMinutes = false, okSeconds = false;
    const int minutes = parts.value(0).toInt(&okMinutes);
    const int seconds = parts.value(1).toInt(&okSeconds);
    return parts.size() == 2 && okMinutes && okSeconds ? minutes * 60 + seconds : -1;
}

QString MinutesSeconds(double seconds)
{
    const qint64 whole = std::llround(std::max(0.0, seconds));
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString CsvField(QString cell)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (!cell.isEmpty() && formulaStarts.contains(cell.front()))
        cell.prepend(u'\'');
    if (cell.contains(u',') || cell.contains(u'"') || cell.contains(u'\n') || cell.contains(u'\r'))
        return u'"' + cell.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return cell;
}

QString OneLine(const QString& text, int limit)
{
    QString line = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")).simplified();
    if (line.size() > limit)
        line = line.left(limit - 1) + u'…';
    return line;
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

FolderContents ReadFolder(const QString& folder)
{
    FolderContents out;
    const QDir dir(folder);
    if (!dir.exists() || !QFileInfo(dir.absolutePath()).isReadable())
        return out;
    out.readable = true;
    const QStringList names = dir.entryList(QDir::Files, QDir::Name);
    QStringList paths;
    paths.reserve(names.size());
    for (const QString& name : names)
        paths.append(dir.filePath(name));

    // Parsing is most of the time and every file stands alone: a few threads share the files,
    // taking them a batch at a time; each result keeps its file's place.
    std::vector<ReadResult> read(std::size_t(paths.size()));
    std::atomic<qsizetype> next { 0 };
    constexpr qsizetype batch = 64;
    const auto work = [&] {
        for (qsizetype first; (first = next.fetch_add(batch)) < paths.size();) {
            for (qsizetype i = first; i < std::min(first + batch, paths.size()); ++i) {
                QFile file(paths[i]);
                read[std::size_t(i)] = file.open(QIODevice::ReadOnly)
                    ? FromJson(file.readAll())
                    : ReadResult { std::nullopt, Rejection::NotAResult, file.errorString() };
            }
        }
    };
    const qsizetype workers = std::clamp<qsizetype>(
        std::min<qsizetype>(std::thread::hardware_concurrency(), paths.size() / batch), 1, 8);
    {
        std::vector<std::jthread> helpers;
        for (qsizetype k = 1; k < workers; ++k)
            helpers.emplace_back(work);
        work();
    }

    out.records.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        ReadResult& r = read[std::size_t(i)];
        if (r.record)
            out.records.append(std::move(*r.record));
        else
            out.skipped.append({ names[i], r.why });
    }
    return out;
}

QList<Record> Filtered(const QList<Record>& records, const Filter& filter)
{
    QList<Record> kept;
    for (const Record& r : records) {
        if (filter.lab != 0 && r.lab != filter.lab)
            continue;
        if (!filter.group.isEmpty()
            && r.group.trimmed().compare(filter.group.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        kept.append(r);
    }
    return kept;
}

void SortForTable(QList<Record>& records)
{
    QCollator collator { QLocale(QLocale::Russian, QLocale::Russia) };
    collator.setNumericMode(true); // "ИС-9" before "ИС-10"
    struct Key
    {
        QCollatorSortKey group;
        QCollatorSortKey surname;
        qint64 finished;
        qsizetype index;
    };
    std::vector<Key> keys;
    keys.reserve(std::size_t(records.size()));
    for (qsizetype i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        keys.push_back({ collator.sortKey(r.group.trimmed()), collator.sortKey(r.surname.trimmed()),
            r.finished.toMSecsSinceEpoch(), i });
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (const int c = a.group.compare(b.group))
            return c < 0;
        if (const int c = a.surname.compare(b.surname))
            return c < 0;
        return a.finished < b.finished;
    });
    QList<Record> sorted;
    sorted.reserve(records.size());
    for (const Key& k : keys)
        sorted.append(std::move(records[k.index]));
    records = std::move(sorted);
}

QString AsText(const Table& table)
{
    QList<qsizetype> widths;
    for (const QString& h : table.header)
        widths.append(h.size());
    for (const QStringList& row : table.rows) {
        for (qsizetype c = 0; c < row.size() && c < widths.size(); ++c)
            widths[c] = std::max(widths[c], row[c].size());
    }
    QString out;
    auto line = [&](const QStringList& cells) {
        QString text;
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (c > 0)
                text += QStringLiteral("  ");
            text += c + 1 < cells.size() ? cells[c].leftJustified(widths.value(c)) : cells[c];
        }
        out += text + u'\n';
    };
    line(table.header);
    for (const QStringList& row : table.rows)
        line(row);
    return out;
}

QString AsCsv(const Table& table)
{
    QString out;
    auto line = [&](const QStringList& cells) {
        QStringList fields;
        for (const QString& cell : cells)
            fields.append(CsvField(cell));
        out += fields.join(u',') + QStringLiteral("\r\n");
    };
    line(table.header);
    for (const QStringList& row : table.rows)
        line(row);
    return out;
}

Table ClassTable(const QList<Record>& records, TableFor form)
{
    Table t;
    if (form == TableFor::Text) {
        t.header = QStringList { "Группа", "Фамилия", "Работа", "Верно", "Время", "Реальное время",
            "Оценка", "Завершено" };
    } else {
        t.header = QStringList { "Группа", "Фамилия", "Работа", "Верно", "Вопросов", "Время (с)",
            "Реальное время (с)", "Оценка", "Завершено" };
    }
    t.rows.reserve(records.size());
    const QString dateFormat = QStringLiteral("yyyy-MM-dd HH:mm");
    for (const Record& r : records) {
        if (form == TableFor::Text) {
            t.rows.append({ r.group, r.surname, QString::number(r.lab),
                QStringLiteral("%1/%2").arg(r.right).arg(r.asked), r.shownTime,
                MinutesSeconds(r.elapsedSeconds), r.grade, r.finished.toString(dateFormat) });
        } else {
            const int shown = ClockSeconds(r.shownTime);
            t.rows.append({ r.group, r.surname, QString::number(r.lab), QString::number(r.right),
                QString::number(r.asked), shown < 0 ? r.shownTime : QString::number(shown),
                QString::number(std::llround(r.elapsedSeconds)), r.grade,
                r.finished.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) });
        }
    }
    return t;
}

QList<LabAnalysis> ItemAnalysis(const QList<Record>& records)
{
    // Sums over the results that asked an item: n, Σx, Σy, Σxy, Σy² with x the item's score and
    // y the rest of the result's score.
    struct Sums
    {
        double n = 0, x = 0, y = 0, xy = 0, yy = 0;
    };
    struct Lab
    {
        int results = 0;
        std::array<Sums, BankSize> items {};
    };
    std::array<Lab, kLabCount> labs {};
    for (const Record& r : records) {
        if (!FindLab(r.lab))
            continue;
        Lab& lab = labs[std::size_t(r.lab - 1)];
        ++lab.results;
        const int total = int(std::count_if(
            r.answers.begin(), r.answers.end(), [](const Answer& a) { return a.right; }));
        std::array<bool, BankSize> seen {};
        for (const Answer& a : r.answers) {
            if (a.index < 0 || a.index >= BankSize || seen[std::size_t(a.index)])
                continue;
            seen[std::size_t(a.index)] = true;
            const double x = a.right ? 1 : 0;
            const double y = total - x;
            Sums& s = lab.items[std::size_t(a.index)];
            s.n += 1;
            s.x += x;
            s.y += y;
            s.xy += x * y;
            s.yy += y * y;
        }
    }

    QList<LabAnalysis> out;
    for (int n = 1; n <= kLabCount; ++n) {
        const Lab& lab = labs[std::size_t(n - 1)];
        if (lab.results == 0)
            continue;
        const Bank& bank = *BankForLab(n);
        LabAnalysis a;
        a.lab = n;
        a.results = lab.results;
        for (const Record& r : records) {
            if (r.lab == n) {
                a.title = r.labTitle.trimmed();
                break;
            }
        }
        for (int i = 0; i < BankSize; ++i) {
            const Sums& s = lab.items[std::size_t(i)];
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

namespace {

const QStringList kItemHeader { "Вопрос", "Вид", "Задан", "Верно", "Доля верных", "Дискриминация",
    "Текст" };

QStringList ItemRow(const ItemFigures& f, const Bank& bank)
{
    // Numbered from 1, as the questions are named in the LMS exports; the result files keep the
    // bank index.
    return { QString::number(f.index + 1), KindForTeacher(f.kind), QString::number(f.asked),
        QString::number(f.right), Figure(f.facility), Discrimination(f.discrimination),
        OneLine(bank[std::size_t(f.index)].vopros, 60) };
}

} // namespace

QString ItemAnalysisText(const QList<LabAnalysis>& labs)
{
    QString out;
    for (const LabAnalysis& lab : labs) {
        if (!out.isEmpty())
            out += u'\n';
        out += QStringLiteral("Работа %1. %2. Результатов: %3\n")
                   .arg(lab.lab)
                   .arg(lab.title)
                   .arg(lab.results);
        const Bank& bank = *BankForLab(lab.lab);
        Table t { kItemHeader, {} };
        for (const ItemFigures& f : lab.items)
            t.rows.append(ItemRow(f, bank));
        out += AsText(t);
    }
    return out;
}

QString ItemAnalysisCsv(const QList<LabAnalysis>& labs)
{
    Table t { QStringList { "Работа" } + kItemHeader, {} };
    for (const LabAnalysis& lab : labs) {
        const Bank& bank = *BankForLab(lab.lab);
        for (const ItemFigures& f : lab.items)
            t.rows.append(QStringList { QString::number(lab.lab) } + ItemRow(f, bank));
    }
    return AsCsv(t);
}

} // namespace results
