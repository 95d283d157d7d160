#pragma once

// Beyond the design, opt-in: every finished run becomes a record, which is saved into the results
// folder when one is configured. Without one nothing is written and nothing is kept but the last
// run's record in memory (the printed slip reads it).

#include "results/ResultRecord.h"

#include <QString>
#include <array>
#include <optional>

class QWidget;

namespace keeper {

// A run begins: its first question is about to be presented.
void RunStarted();
// An answer has been judged: a typed reply, or the ticks of a choice.
void TypedJudged(int index, const QString& reply, bool right);
void ChoiceJudged(int index, const std::array<bool, 7>& ticked, bool right);
// The 30th answer is judged: the grade box is about to come up.
void RunEnded();

// After the grade box and the result window's filling: the run becomes the last record and, when
// a results folder is configured, a new file in it. The file is written by a thread of its own
// while the windows keep repainting (up to 5 s). A failure is told once in a box over `parent`, and
// so is a folder that has not answered by then; the record is kept and tried again later.
void SaveFinishedRun(QWidget* parent);

// Tries the kept records again, quietly and without waiting: when the result window opens.
void RetryUnsaved();
// Before the program ends: a last try, waited for up to 10 s; what is still not saved then is
// written to standard error, whole, each record once. Also run at exit(), once a record was kept,
// for the ways of ending that never come back to the program's own loop.
void RetryBeforeExit();

// The program is ending at once (a signal): the last try waits at most `ms`.
void LimitExitWait(int ms);

// The record of the last finished run, if any.
const std::optional<results::Record>& LastRecord();
// Records waiting to be saved.
int UnsavedCount();
// For tests: forgets everything (a save under way is not stopped).
void Reset();
// For tests: how long the grade box's save and the end wait for a folder, in milliseconds.
void SetWaits(int noticeMs, int exitWaitMs);

// The text of the failure box.
QString UnsavedMessage(const QString& folder, const QString& why);
// The text of the box when the folder has not answered within the wait.
QString SlowMessage(const QString& folder);

} // namespace keeper
