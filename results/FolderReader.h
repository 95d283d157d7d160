#pragma once

#include "ResultRecord.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace results {

// The largest file read as a result; a real one is about 4 KiB.
inline constexpr qint64 kLargestFile = 1 << 20;

// One file of a results folder as the reader found it.
struct FolderEntry
{
    QString file; // its name in the folder
    std::optional<Record> record; // with the owner of the file filled in
    QString why; // when it was skipped, one line for the teacher
};

// Reads a results folder that anyone may have written into, file by file in name order, keeping
// none of them: `each` gets every result and every file skipped with its reason. Only regular
// files named oks7-*.json are read: opened without following a link or waiting for a FIFO's
// writer, checked again once open, at most kLargestFile bytes, and the record checked for
// consistency (RecordCheck.h). Hidden names and folders are not looked at. False when the folder
// itself cannot be listed.
bool ReadResults(const QString& folder, const std::function<void(FolderEntry&)>& each);

// A text with control characters written out (\n, \r, \t, \e, \xHH, \uHHHH; a backslash doubled),
// so that on a terminal it cannot move the cursor, hide cells or make up lines.
QString Escaped(const QString& text);

struct Skipped
{
    QString file;
    QString why;
};

struct FolderContents
{
    bool readable = false; // false: the folder itself could not be listed
    QList<Record> records;
    QList<Skipped> skipped;
};

// Every result of the folder gathered, for a folder of a size to keep.
FolderContents ReadFolder(const QString& folder);

} // namespace results
