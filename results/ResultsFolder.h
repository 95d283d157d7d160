#pragma once

#include "ResultRecord.h"

#include <QDateTime>
#include <QString>

namespace results {

// The results folder: the environment's OKS7_RESULTS_DIR when set, else the key ResultsFolder of
// group [Results] in the system configuration oks7/oks7.conf on the XDG configuration path (the
// user's own configuration is not looked at). Empty when neither names one: nothing is written.
QString ConfiguredFolder();

// The system configuration file that is read, or an empty string when there is none.
QString SystemConfigurationFile();

// A host name as it may stand in a file name: letters, digits and '-' kept, anything else '_'.
QString SanitisedHost(const QString& host);

// "oks7-20261221T094700.123Z-host-4711-1.json": UTC time to the millisecond, host, process, count.
QString ResultFileName(const QDateTime& utc, const QString& host, qint64 pid, int counter);

struct SaveOutcome
{
    bool saved = false;
    QString path; // the file written, or the folder it was to go into
    QString why; // for the student, when not saved
};

// Writes records as new files of a folder, each complete or not at all. No name is made from a
// record's contents, and an existing file is never opened.
class ResultWriter
{
public:
    ResultWriter(); // this machine and process
    ResultWriter(const QString& host, qint64 pid);

    SaveOutcome Save(const Record& record, const QString& folder,
        const QDateTime& utc = QDateTime::currentDateTimeUtc());

private:
    QString m_host;
    qint64 m_pid = 0;
    int m_counter = 0;
};

} // namespace results
