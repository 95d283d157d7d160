#pragma once

#include <QString>
#include <optional>

// The program's command line, parsed with QCommandLineParser before any window or display: the
// student program (no option, or only Qt's own window-system options), the teacher's modes
// (results, exports; they open no window and need no display), --help and --version. Returns
// the exit status when the arguments name a mode, ask for help or the version or are wrong (a
// one-line error and the usage on standard error, status 2), nothing when the student program is
// to start.
// `--stand` (with Qt's options only) asks for the link bench: kStandRequested, which the program
// then opens instead of the lab selection window.
std::optional<int> RunTeacherCommand(int argc, char* argv[]);
inline constexpr int kStandRequested = -2;

// What --help prints: every mode and its options; for one mode ("results"), only that mode.
QString CommandLineHelp(const QString& mode = {});
// The usage lines printed after an error.
QString CommandLineUsage();
