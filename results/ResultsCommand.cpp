#include "ResultsCommand.h"

#include "ClassResults.h"
#include "banks/Labs.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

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

// The labs' numbers as a sentence says them: "1, 2, 3 or 4".
QString LabNumbers()
{
    QStringList numbers;
    for (const LabRow& lab : kLabs)
        numbers.append(QString::number(lab.nomer));
    const QString last = numbers.takeLast();
    return numbers.isEmpty() ? last
                             : numbers.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

} // namespace

int RunResultsCommand(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption folderOption(QStringLiteral("results"),
        QStringLiteral("Print the results found in the folder."), QStringLiteral("DIR"));
    const QCommandLineOption csvOption(
        QStringLiteral("csv"), QStringLiteral("Print CSV (RFC 4180, UTF-8) with a header row."));
    const QCommandLineOption questionsOption(QStringLiteral("questions"),
        QStringLiteral("Print the item analysis of each lab instead of the class table."));
    const QCommandLineOption labOption(QStringLiteral("lab"),
        QStringLiteral("Only the results of lab N (1 to %1).").arg(kLabCount), QStringLiteral("N"));
    const QCommandLineOption groupOption(QStringLiteral("group"),
        QStringLiteral("Only the results of group G."), QStringLiteral("G"));
    parser.setApplicationDescription(QStringLiteral(
        "The class table of a results folder, or with --questions the item analysis of each lab."));
    parser.addOptions({ folderOption, csvOption, questionsOption, labOption, groupOption });
    const QCommandLineOption helpOption = parser.addHelpOption();
    if (!parser.parse(QCoreApplication::arguments()))
        return Fail(parser.errorText(), 2);
    if (parser.isSet(helpOption)) {
        Print(stdout, parser.helpText());
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return Fail(
            QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().first()), 2);
    const QString folder = parser.value(folderOption);
    if (folder.isEmpty())
        return Fail(QStringLiteral("--results needs a folder"), 2);

    results::Filter filter;
    if (parser.isSet(labOption)) {
        bool ok = false;
        filter.lab = parser.value(labOption).toInt(&ok);
        if (!ok || !FindLab(filter.lab))
            return Fail(QStringLiteral("--lab takes %1").arg(LabNumbers()), 2);
    }
    filter.group = parser.value(groupOption).trimmed();

    // One file at a time: only the table's rows or the item sums are kept.
    const bool csv = parser.isSet(csvOption);
    const bool questions = parser.isSet(questionsOption);
    results::ItemTally tally;
    results::ClassRows rows(csv ? results::TableFor::Csv : results::TableFor::Text);
    const bool readable = results::ReadResults(folder, [&](results::FolderEntry& e) {
        if (!e.record) {
            Print(stderr,
                QStringLiteral("oks7: skipped %1: %2\n")
                    .arg(results::Escaped(e.file), results::Escaped(e.why)));
            return;
        }
        if (!results::Matches(*e.record, filter))
            return;
        if (questions)
            tally.Add(*e.record);
        else
            rows.Add(*e.record);
    });
    if (!readable)
        return Fail(QStringLiteral("cannot read the folder %1").arg(folder), 1);
    if (questions) {
        const QList<results::LabAnalysis> labs = tally.Analysis();
        Print(stdout, csv ? results::ItemAnalysisCsv(labs) : results::ItemAnalysisText(labs));
    } else {
        const results::Table table = rows.TakeTable();
        Print(stdout, csv ? results::AsCsv(table) : results::AsText(table));
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
