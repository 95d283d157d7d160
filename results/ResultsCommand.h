#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>

class QCommandLineParser;

// oks7 --results DIR [--csv | --xlsx FILE] [--questions] [--lab N] [--group G]: the class table
// (or the item analysis) of a results folder on standard output or in a workbook, skipped files
// and an empty selection named on standard error. Needs an application object, no display.

// The mode's own options, beside its folder.
QList<QCommandLineOption> ResultsOptions();
// The names of those that exclude each other: one output at a time.
QStringList ResultsOneOf();
// Runs with the command line parsed; returns the exit status.
int RunResultsCommand(const QString& folder, const QCommandLineParser& parser);
