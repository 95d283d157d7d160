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

ExportResult Export(const QString& dir, std::span<const LabBank> labs, const char* suffix,
    const std::function<QByteArray(const LabBank&)>& write)
{
    ExportResult result;
    const QDir folder(dir);
    if (!folder.mkpath(QStringLiteral("."))) {
        result.error = QStringLiteral("cannot create the folder %1").arg(dir);
        qCWarning(lcExport) << "cannot create the folder" << folder.absolutePath();
        return result;
    }
    for (const LabBank& lab : labs) {
        const QString path
            = folder.filePath(QStringLiteral("lab%1%2").arg(lab.number).arg(QLatin1String(suffix)));
        // Written aside and renamed when complete: an interrupted export leaves no half file.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(write(lab)) < 0 || !file.commit()) {
            result.error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
            qCWarning(lcExport) << "cannot write" << QFileInfo(path).absoluteFilePath() << ":"
                                << file.errorString() << "(lab" << lab.number << ")";
            return result;
        }
        qCInfo(lcExport) << "wrote" << QFileInfo(path).absoluteFilePath();
        result.written.push_back(path);
    }
    return result;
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
