#pragma once

#include "LmsBank.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <span>
#include <vector>

namespace lms {

struct ExportResult
{
    QStringList written; // the files, in lab order
    QString error; // empty when every file was written
};

// A file of an export: its name in the folder, what it holds (for the log), and its bytes; `bytes`
// may refuse, giving the reason in its argument.
struct ExportFile
{
    QString name, what;
    std::function<QByteArray(QString& error)> bytes;
};

// The files into `dir` (made when missing), in order, each written aside, every write and the
// flush checked, and renamed when complete, so that an interrupted export or a full disk leaves
// no half file and a link at a name is replaced, not written through; stops at the first failure,
// its reason in Russian ("на диске нет места").
ExportResult WriteExportFiles(const QString& dir, const std::vector<ExportFile>& files);

// lab1.xml ... into `dir` (made when missing), one file a lab, with the drawn pictures.
ExportResult ExportMoodleXml(const QString& dir, std::span<const LabBank> labs);
// lab1.gift.txt ...: the LMS's file picker takes GIFT files as .txt.
ExportResult ExportGift(const QString& dir, std::span<const LabBank> labs);

} // namespace lms
