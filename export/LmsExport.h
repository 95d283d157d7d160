#pragma once

#include "LmsBank.h"

#include <QString>
#include <QStringList>
#include <span>

namespace lms {

struct ExportResult
{
    QStringList written; // the files, in lab order
    QString error; // empty when every file was written
};

// lab1.xml ... into `dir` (made when missing), one file a lab, with the drawn pictures.
ExportResult ExportMoodleXml(const QString& dir, std::span<const LabBank> labs);
// lab1.gift.txt ...: the LMS's file picker takes GIFT files as .txt.
ExportResult ExportGift(const QString& dir, std::span<const LabBank> labs);

} // namespace lms
