#include "LmsExport.h"

#include "Gift.h"
#include "MoodleXml.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <functional>

namespace lms {

namespace {

// Off unless QT_LOGGING_RULES turns it on: each file the export writes, and why one failed.
Q_LOGGING_CATEGORY(lcExport, "oks7.export", QtCriticalMsg)

} // namespace

ExportResult WriteExportFiles(const QString& dir, const std::vector<ExportFile>& files)
{
    ExportResult result;
    const QDir folder(dir);
    if (!folder.mkpath(QStringLiteral("."))) {
        result.error = QStringLiteral("не удалось создать папку %1").arg(dir);
        qCWarning(lcExport) << "cannot create the folder" << folder.absolutePath();
        return result;
    }
    for (const ExportFile& export_ : files) {
        const QString path = folder.filePath(export_.name);
        QString refused;
        const QByteArray bytes = export_.bytes(refused);
        if (!refused.isEmpty()) {
            result.error = QStringLiteral("%1: %2").arg(export_.name, refused);
            qCWarning(lcExport).nospace()
                << "cannot make " << export_.name << ": " << refused << " (" << export_.what << ")";
            return result;
        }
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0 || !file.commit()) {
            result.error
                = QStringLiteral("не удалось записать %1: %2").arg(path, file.errorString());
            qCWarning(lcExport).nospace()
                << "cannot write " << QFileInfo(path).absoluteFilePath() << ": "
                << file.errorString() << " (" << export_.what << ")";
            return result;
        }
        qCInfo(lcExport) << "wrote" << QFileInfo(path).absoluteFilePath();
        result.written.push_back(path);
    }
    return result;
}

namespace {

ExportResult Export(const QString& dir, std::span<const LabBank> labs, const char* suffix,
    const std::function<QByteArray(const LabBank&)>& write)
{
    std::vector<ExportFile> files;
    for (const LabBank& lab : labs) {
        files.push_back({ QStringLiteral("lab%1%2").arg(lab.number).arg(QLatin1String(suffix)),
            QStringLiteral("lab %1").arg(lab.number),
            [&write, &lab](QString&) { return write(lab); } });
    }
    return WriteExportFiles(dir, files);
}

} // namespace

ExportResult ExportMoodleXml(const QString& dir, std::span<const LabBank> labs)
{
    const PictureFn pictures = DrawnPictures();
    return Export(dir, labs, ".xml", [&](const LabBank& lab) { return MoodleXml(lab, pictures); });
}

ExportResult ExportGift(const QString& dir, std::span<const LabBank> labs)
{
    return Export(dir, labs, ".gift.txt", GiftText);
}

} // namespace lms
