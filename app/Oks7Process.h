#pragma once

// For the tests of the command line: the real program (OKS7_BINARY), run as a teacher runs it,
// from a shell with no display of any kind.

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace oks7test {

struct Run
{
    int status = -1; // -1: it did not end normally in time
    QString out, err;
};

inline Run Oks7(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment;
    environment.insert("PATH", qEnvironmentVariable("PATH"));
    environment.insert("HOME", QDir::tempPath());
    process.setProcessEnvironment(environment); // no DISPLAY, no QT_QPA_PLATFORM
    process.start(QStringLiteral(OKS7_BINARY), arguments);
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return { process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
        QString::fromUtf8(process.readAllStandardError()) };
}

} // namespace oks7test
