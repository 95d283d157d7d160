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
// a results folder is configured, a new file in it. A failure is told once in a box over
// `parent`; the record is kept and tried again later.
void SaveFinishedRun(QWidget* parent);

// Tries the kept records again, quietly: when the result window opens.
void RetryUnsaved();
// Before the program ends: a last try; what still fails is written to standard error, whole.
void RetryBeforeExit();

// The record of the last finished run, if any.
const std::optional<results::Record>& LastRecord();
// Records waiting to be saved.
int UnsavedCount();
// For tests: forgets everything.
void Reset();

// The text of the failure box.
QString UnsavedMessage(const QString& folder, const QString& why);

} // namespace keeper
