// Saves `count` records into `folder` at the wall-clock moment `epochMs`, as a finishing program
// would. Usage: results_save_helper <folder> <epochMs> <count>
#include "ResultsFolder.h"
#include "SampleRecords.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    const qint64 at = args[2].toLongLong();
    const int count = args[3].toInt();
    while (QDateTime::currentMSecsSinceEpoch() < at)
        QThread::usleep(200);
    // One host for both processes: only the process and the counter keep their names apart.
    results::ResultWriter writer(QStringLiteral("lab-pc"), QCoreApplication::applicationPid());
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(at, Qt::UTC);
    for (int i = 0; i < count; ++i) {
        const results::SaveOutcome out
            = writer.Save(results::RandomRecord(quint32(i), 0.7), args[1], moment);
        if (!out.saved) {
            std::fprintf(stderr, "%s\n", qPrintable(out.why));
            return 1;
        }
    }
    return 0;
}
