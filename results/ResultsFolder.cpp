#include "ResultsFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>

namespace results {

QString SystemConfigurationFile()
{
    QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    // The first is the user's own: a student must not be able to choose where results go.
    dirs.removeAll(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    for (const QString& dir : dirs) {
        const QString file = dir + QStringLiteral("/oks7/oks7.conf");
        if (QFileInfo(file).isFile())
            return file;
    }
    return {};
}

QString ConfiguredFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("OKS7_RESULTS_DIR");
    if (qEnvironmentVariableIsSet("OKS7_RESULTS_DIR"))
        return fromEnvironment.trimmed();
    const QString file = SystemConfigurationFile();
    if (file.isEmpty())
        return {};
    const QSettings settings(file, QSettings::IniFormat);
    return settings.value(QStringLiteral("Results/ResultsFolder")).toString().trimmed();
}

QString SanitisedHost(const QString& host)
{
    QString name = host.left(64);
    for (QChar& c : name) {
        const bool kept = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')
            || (c >= u'0' && c <= u'9') || c == u'-';
        if (!kept)
            c = u'_';
    }
    return name.isEmpty() ? QStringLiteral("unknown") : name;
}

QString ResultFileName(const QDateTime& utc, const QString& host, qint64 pid, int counter)
{
    return QStringLiteral("oks7-%1-%2-%3-%4.json")
        .arg(utc.toUTC().toString(QStringLiteral("yyyyMMddTHHmmss.zzzZ")), SanitisedHost(host))
        .arg(pid)
        .arg(counter);
}

ResultWriter::ResultWriter()
    : ResultWriter(QSysInfo::machineHostName(), QCoreApplication::applicationPid())
{
}

ResultWriter::ResultWriter(const QString& host, qint64 pid)
    : m_host(host)
    , m_pid(pid)
{
}

SaveOutcome ResultWriter::Save(const Record& record, const QString& folder, const QDateTime& utc)
{
    const QDir dir(folder);
    SaveOutcome out;
    out.path = dir.absolutePath();
    const QFileInfo info(out.path);
    if (!info.exists()) {
        out.why = QStringLiteral("папка не найдена");
        return out;
    }
    if (!info.isDir()) {
        out.why = QStringLiteral("это не папка");
        return out;
    }
    QString path;
    do
        path = dir.absoluteFilePath(ResultFileName(utc, m_host, m_pid, ++m_counter));
    while (QFileInfo::exists(path));

    // The record appears under its name whole, by a rename, or not at all.
    QSaveFile file(path);
    const QByteArray json = ToJson(record);
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit()) {
        out.why = file.errorString();
        file.cancelWriting();
        return out;
    }
    out.saved = true;
    out.path = path;
    return out;
}

} // namespace results
