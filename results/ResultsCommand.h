#pragma once

// oks7 --results DIR [--csv] [--questions] [--lab N] [--group G]: the class table (or the item
// analysis) of a results folder on standard output, skipped files named on standard error. Makes
// its own QCoreApplication; needs no display. Returns the exit status.
int RunResultsCommand(int argc, char* argv[]);
