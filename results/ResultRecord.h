#pragma once

#include "banks/Labs.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace results {

// Written into every file; a reader skips files of a later version than its own.
inline constexpr int FormatVersion = 1;

// One question asked in a run, in the order it was asked.
struct Answer
{
    int index = 0; // in the lab's bank, 0 to 53
    VoprKind kind = VoprKind::PlainTyped;
    QString typed; // the reply as typed, for the typed kinds
    QList<int> ticked; // ticked variants numbered from 1, for a choice
    bool right = false;

    bool operator==(const Answer&) const = default;
};

// One finished test.
struct Record
{
    QString surname;
    QString group;
    int lab = 0; // 1 to kLabCount
    QString labTitle;
    int asked = 0;
    int right = 0;
    int wrong = 0;
    QString grade; // "2" to "5"
    QString shownTime; // as the result window shows it, "4:7"
    double elapsedSeconds = 0; // wall time from the first question to the grade box
    QDateTime started;
    QDateTime finished;
    QString host;
    QString version;
    // The keys the answers were judged by (BankKeys.h); empty in records written before it was.
    QString bankDigest;
    QList<Answer> answers;
    QString owner; // the account owning the file it was read from; not written into files

    bool operator==(const Record&) const = default;
};

// The program's version, as written into records.
QString ProgramVersion();

// The kind as it is written ("typed", "image", "animation", "choice") and read back.
QString KindName(VoprKind kind);
std::optional<VoprKind> KindFromName(const QString& name);

// Local time as ISO 8601 with its offset from UTC ("2026-12-21T09:05:00+03:00"), to the second.
QString IsoWithOffset(const QDateTime& time);

// UTF-8 JSON, one object.
QByteArray ToJson(const Record& record);

// Why a file was not read as a record.
enum class Rejection { NotAResult, Damaged, NewerFormat };
struct ReadResult
{
    std::optional<Record> record;
    Rejection rejection = Rejection::NotAResult;
    QString why; // one line, for the teacher
    bool parsed = true; // false: the bytes are not JSON at all (empty, cut short, not text)
};
ReadResult FromJson(const QByteArray& json);

} // namespace results
