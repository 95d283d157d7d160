#include "LinkRun.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>

namespace linkconf {

namespace {

SimRun RunProgram(
    const QString& program, const QStringList& args, const QString& scenario, const QByteArray* in)
{
    SimRun run;
    QTemporaryDir dir;
    const QString scenarioFile = dir.filePath(QStringLiteral("scenario.txt"));
    const QString traceFile = dir.filePath(QStringLiteral("trace.jsonl"));
    QFile f(scenarioFile);
    if (!dir.isValid() || !f.open(QIODevice::WriteOnly) || f.write(scenario.toUtf8()) < 0) {
        run.errors = QStringLiteral("cannot write the scenario");
        return run;
    }
    f.close();
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    if (in) {
        const QString inFile = dir.filePath(QStringLiteral("far-end.bin"));
        QFile i(inFile);
        if (!i.open(QIODevice::WriteOnly) || i.write(*in) != in->size()) {
            run.errors = QStringLiteral("cannot write the far end's octets");
            return run;
        }
        p.setStandardInputFile(inFile);
    }
    p.start(program,
        QStringList { args[0], scenarioFile, QStringLiteral("--trace"), traceFile } + args.mid(1));
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        run.errors = QStringLiteral("the program did not end within two minutes");
        return run;
    }
    run.errors = QString::fromUtf8(p.readAllStandardError());
    run.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    QFile trace(traceFile);
    if (trace.open(QIODevice::ReadOnly))
        run.events = ReadTrace(trace.readAll(), &run.traceError);
    return run;
}

} // namespace

SimRun RunSim(const QString& program, const QString& scenario)
{
    return RunProgram(program,
        { QStringLiteral("--link-sim"), QStringLiteral("--seed"), QStringLiteral("1") }, scenario,
        nullptr);
}

SimRun RunWire(const QString& program, const QString& scenario, const QByteArray& farEnd)
{
    return RunProgram(program, { QStringLiteral("--link-wire") }, scenario, &farEnd);
}

QString Ordered(const QStringList& parts)
{
    QList<std::pair<double, QString>> lines;
    for (const QString& part : parts) {
        for (const QString& line : part.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            lines.append({ line.section(QLatin1Char(' '), 0, 0).toDouble(), line });
    }
    std::stable_sort(
        lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QString text;
    for (const auto& l : lines)
        text += l.second + QLatin1Char('\n');
    return text;
}

QString Msus(char side, double from, double every, int count, int first)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("%1 %2 msu 83 %3\n")
                    .arg(from + i * every)
                    .arg(QLatin1Char(side))
                    .arg(first + i, 8, 16, QLatin1Char('0'));
    return text;
}

QStringList Sent(const QString& scenario, char side)
{
    QStringList sent;
    for (const QString& line : scenario.split(QLatin1Char('\n'))) {
        const QStringList w = line.section(QLatin1Char('#'), 0, 0).simplified().split(' ');
        if (w.size() == 5 && w[1] == QLatin1Char(side) && w[2] == QLatin1String("msu"))
            sent << (w[3] + QLatin1Char(' ') + w[4]).toLower();
    }
    return sent;
}

QStringList Delivered(const QList<Event>& events, char side)
{
    QStringList delivered;
    for (const Event& e : events) {
        const QJsonObject& f = e.fields;
        if (f.value(QStringLiteral("sp")).toString() == QLatin1Char(side)
            && f.value(QStringLiteral("ev")).toString() == QLatin1String("l3")
            && f.value(QStringLiteral("ind")).toString() == QLatin1String("msu"))
            delivered << (f.value(QStringLiteral("sio")).toVariant().toString() + QLatin1Char(' ')
                + f.value(QStringLiteral("sif")).toString())
                             .toLower();
    }
    return delivered;
}

} // namespace linkconf
