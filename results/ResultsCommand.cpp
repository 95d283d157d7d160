#include "ResultsCommand.h"

#include "ClassResults.h"
#include "FolderReader.h"
#include "Spreadsheet.h"
#include "banks/Labs.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <cstdio>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

void Print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

int Fail(const QString& message, int status)
{
    Print(stderr, QStringLiteral("oks7: %1\n").arg(message));
    return status;
}

// The labs' numbers as a sentence says them: "1, 2, 3 или 4".
QString LabNumbers()
{
    QStringList numbers;
    for (const LabRow& lab : kLabs)
        numbers.append(QString::number(lab.nomer));
    const QString last = numbers.takeLast();
    return numbers.isEmpty() ? last
                             : numbers.join(QStringLiteral(", ")) + QStringLiteral(" или ") + last;
}

// The width to wrap to: the terminal's, or COLUMNS where the output is not one; 0: no wrapping.
int OutputWidth()
{
    winsize size {};
    if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    bool ok = false;
    const int columns = qEnvironmentVariableIntValue("COLUMNS", &ok);
    return ok && columns > 0 ? columns : 0;
}

int Written(const QString& error, const QString& path)
{
    if (!error.isEmpty())
        return Fail(error, 1);
    Print(stdout, path + u'\n');
    return 0;
}

// A spreadsheet opened on a file by a double click guesses its encoding, and takes UTF-8 only
// from its byte-order mark; on a terminal the mark would only be an invisible stray character.
QString CsvStart()
{
    return isatty(STDOUT_FILENO) ? QString() : QStringLiteral("\uFEFF");
}

// On a terminal the CSV is read, not imported: control characters are shown escaped, as in the
// text table, so that a typed surname cannot clear the screen or make up a row; into a file or a
// pipe it stays byte for byte.
results::Table ForOutput(results::Table table)
{
    if (!isatty(STDOUT_FILENO))
        return table;
    for (QStringList& row : table.rows) {
        for (QString& cell : row)
            cell = results::Escaped(cell);
    }
    return table;
}

const QString kCsv = QStringLiteral("csv");
const QString kXlsx = QStringLiteral("xlsx");
const QString kQuestions = QStringLiteral("questions");
const QString kLab = QStringLiteral("lab");
const QString kGroup = QStringLiteral("group");

} // namespace

QList<QCommandLineOption> ResultsOptions()
{
    return {
        { kCsv, QStringLiteral("в виде CSV (RFC 4180, UTF-8 с меткой BOM) со строкой заголовка") },
        { kXlsx, QStringLiteral("в виде таблицы Excel (.xlsx) в файл FILE"),
            QStringLiteral("FILE") },
        { kQuestions, QStringLiteral("анализ вопросов каждой работы вместо таблицы группы") },
        { kLab, QStringLiteral("только результаты работы N (%1)").arg(LabNumbers()),
            QStringLiteral("N") },
        { kGroup, QStringLiteral("только результаты группы G"), QStringLiteral("G") },
    };
}

QStringList ResultsOneOf()
{
    return { kCsv, kXlsx };
}

int RunResultsCommand(const QString& folder, const QCommandLineParser& parser)
{
    if (parser.isSet(kCsv) && parser.isSet(kXlsx))
        return Fail(QStringLiteral("--csv и --xlsx вместе не даются: выберите одно"), 2);
    results::Filter filter;
    if (parser.isSet(kLab)) {
        bool ok = false;
        filter.lab = parser.value(kLab).toInt(&ok);
        if (!ok || !FindLab(filter.lab))
            return Fail(QStringLiteral("у --lab значения %1").arg(LabNumbers()), 2);
    }
    filter.group = parser.value(kGroup).trimmed();
    if (!QFileInfo(folder).isDir())
        return Fail(QStringLiteral("папка не найдена: %1").arg(folder), 1);

    // One file at a time: only the table's rows or the item sums are kept.
    const bool csv = parser.isSet(kCsv);
    const QString xlsx = parser.value(kXlsx);
    const bool questions = parser.isSet(kQuestions);
    results::ItemTally tally;
    results::ClassRows rows(!xlsx.isEmpty() ? results::TableFor::Sheet
            : csv                           ? results::TableFor::Csv
                                            : results::TableFor::Text);
    int results = 0, matching = 0;
    const bool readable = results::ReadResults(folder, [&](results::FolderEntry& e) {
        if (!e.record) {
            Print(stderr,
                QStringLiteral("oks7: пропущен файл %1: %2\n")
                    .arg(results::Escaped(e.file), results::Escaped(e.why)));
            return;
        }
        ++results;
        if (!results::Matches(*e.record, filter))
            return;
        ++matching;
        if (questions)
            tally.Add(*e.record);
        else
            rows.Add(*e.record);
    });
    if (!readable)
        return Fail(QStringLiteral("папка не читается: %1").arg(folder), 1);
    if (matching == 0) {
        Print(stderr,
            QStringLiteral("oks7: нет результатов%1\n")
                .arg(results == 0 ? QStringLiteral(" в папке %1").arg(folder)
                                  : QStringLiteral(" для --lab и --group")));
        return 0;
    }
    if (questions) {
        const QList<results::LabAnalysis> labs = tally.Analysis();
        if (!xlsx.isEmpty())
            return Written(results::WriteXlsx(xlsx,
                               { { QStringLiteral("Вопросы"),
                                   results::ItemAnalysisTable(labs, results::TableFor::Sheet) } }),
                xlsx);
        Print(stdout,
            csv ? CsvStart() + results::AsCsv(ForOutput(results::ItemAnalysisTable(labs)))
                : results::ItemAnalysisText(labs, OutputWidth()));
    } else {
        const results::Table table = rows.TakeTable();
        if (!xlsx.isEmpty())
            return Written(
                results::WriteXlsx(xlsx, { { QStringLiteral("Результаты"), table } }), xlsx);
        Print(stdout, csv ? CsvStart() + results::AsCsv(ForOutput(table)) : results::AsText(table));
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
