#pragma once

#include "ResultRecord.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <sys/types.h>

namespace results {

// The results folder: the environment's OKS7_RESULTS_DIR when set, else the key ResultsFolder of
// group [Results] in the system configuration oks7/oks7.conf on the XDG configuration path (the
// user's own configuration is not looked at). Empty when neither names one: nothing is written.
QString ConfiguredFolder();

// The system configuration file that is read, or an empty string when there is none.
QString SystemConfigurationFile();

// The mode of a new result file: the key FileMode of [Results] in the system configuration, in
// octal ("0640" with a teacher group), else 0644. A mode that would keep the owner from reading
// and writing, or that gives more than reading and writing, is not taken.
mode_t ConfiguredFileMode();
mode_t FileModeFrom(const QString& text);

// A host name as it may stand in a file name: letters, digits and '-' kept, anything else '_'.
QString SanitisedHost(const QString& host);

// "oks7-20261221T094700.123Z-host-4711-1-0123456789abcdef.json": UTC time to the millisecond,
// host, process, count and 64 random bits, so that cloned machines with one host name and one
// process id at one millisecond still take different names.
QString ResultFileName(
    const QDateTime& utc, const QString& host, qint64 pid, int counter, quint64 random);

// Why a save failed, for the student, in Russian.
QString SaveFailureReason(int error);

struct SaveOutcome
{
    bool saved = false;
    QString path; // the file written, or the folder it was to go into
    QString why; // for the student, when not saved
};

// The system calls a save makes, one at a time; tests put in their own to fail or hold one.
class FileCalls
{
public:
    virtual ~FileCalls() = default;
    virtual int OpenAt(int dir, const char* name, int flags, mode_t mode);
    virtual ssize_t Write(int fd, const void* data, size_t size);
    virtual int Fsync(int fd);
    virtual int Close(int fd);
    // Gives the unnamed file `fd` the name `name` in the folder `dir`; EEXIST when it is taken.
    virtual int Link(int fd, int dir, const char* name);
};
// The calls every writer makes from now on; nullptr: the system's own.
void UseFileCalls(FileCalls* calls);

// Writes records as new files of a folder, each complete or not at all. The file is created in
// the folder itself, unnamed where the file system allows (O_TMPFILE), written and flushed, and
// only then given a name nobody has taken, so that a reader or a killed program never meets half
// a record; elsewhere (many shares) it is created under its name and removed again if any step
// fails. Never a rename over a name, never through a link; nothing is made from a record's
// contents, and the folder is never listed or read.
class ResultWriter
{
public:
    ResultWriter(); // this machine and process
    // `random` gives the random part of each name; by default the system's generator.
    ResultWriter(const QString& host, qint64 pid, std::function<quint64()> random = {});

    SaveOutcome Save(const Record& record, const QString& folder,
        const QDateTime& utc = QDateTime::currentDateTimeUtc());

private:
    QString m_host;
    qint64 m_pid = 0;
    int m_counter = 0;
    std::function<quint64()> m_random;
};

} // namespace results
