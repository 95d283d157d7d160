// Saves `count` records into `folder` at the wall-clock moment `epochMs`, as a finishing program
// would on a machine called `host` with the process id `pid` (cloned lab images share both).
// Prints one line per save: "saved NAME" or "failed WHY".
// Usage: results_save_helper <folder> <epochMs> <count> <host> <pid>
#include "ResultsFolder.h"
#include "SampleRecords.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6)
        return 2;
    const qint64 at = args[2].toLongLong();
    const int count = args[3].toInt();
    while (QDateTime::currentMSecsSinceEpoch() < at)
        QThread::usleep(200);
    results::ResultWriter writer(args[4], args[5].toLongLong());
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(at, Qt::UTC);
    bool all = true;
    for (int i = 0; i < count; ++i) {
        const results::SaveOutcome out
            = writer.Save(results::RandomRecord(quint32(i), 0.7), args[1], moment);
        std::printf("%s %s\n", out.saved ? "saved" : "failed",
            qPrintable(out.saved ? QFileInfo(out.path).fileName() : out.why));
        all = all && out.saved;
    }
    return all ? 0 : 1;
}
