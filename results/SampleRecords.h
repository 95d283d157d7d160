#pragma once

// Records made up for tests and benchmarks.

#include "ResultRecord.h"

#include <QList>

namespace results {

// A valid record of `lab`: the bank questions `asked`, in that order, right where `right` says;
// typed replies for typed questions, ticked variants for a choice. Ended at `finished` (local
// time), the run took `seconds`.
Record SampleRecord(const QString& surname, const QString& group, int lab, const QList<int>& asked,
    const QList<bool>& right, const QDateTime& finished, double seconds = 300);

// A whole run of 30 questions, as a reader accepts it: the questions `asked` first, right where
// `right` says, then the lowest bank questions not yet asked, answered wrong.
Record SampleRun(const QString& surname, const QString& group, int lab, QList<int> asked,
    QList<bool> right, const QDateTime& finished, double seconds = 300);

// A run of 30 questions drawn from `seed`, with about `share` of them right.
Record RandomRecord(quint32 seed, double share);

} // namespace results
