#include "LmsExport.h"

#include "Gift.h"
#include "MoodleXml.h"
#include "results/ResultsFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace lms {

namespace {

// Off unless QT_LOGGING_RULES turns it on: each file the export writes, and why one failed.
Q_LOGGING_CATEGORY(lcExport, "oks7.export", QtCriticalMsg)

// Every byte written and flushed to the disk, each call checked, into a file of its own beside
// `path`, which then takes the name in one step: a full disk or a failing share leaves no file
// that is not whole, and a link at the name is replaced, never written through. The system's
// errno when a step fails, else 0.
int WriteWhole(const QString& path, const QByteArray& bytes)
{
    const QFileInfo target(path);
    QByteArray aside = QFile::encodeName(
        target.absoluteDir().filePath(u'.' + target.fileName() + QStringLiteral(".XXXXXX")));
    const int fd = ::mkostemp(aside.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    const auto failed = [&aside](int fd, int error) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(aside.constData());
        return error;
    };
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return failed(fd, n == 0 ? ENOSPC : errno);
        done += n;
    }
    // The permissions of any new file, as the teacher's umask gives them.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, 0666 & ~mask) != 0 || ::fsync(fd) != 0)
        return failed(fd, errno);
    if (::close(fd) != 0)
        return failed(-1, errno);
    if (::rename(aside.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        return failed(-1, errno);
    return 0;
}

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
        if (const int error = WriteWhole(path, bytes)) {
            result.error = QStringLiteral("не удалось записать %1: %2")
                               .arg(path, results::SaveFailureReason(error));
            qCWarning(lcExport).nospace()
                << "cannot write " << QFileInfo(path).absoluteFilePath() << ": "
                << std::strerror(error) << " (" << export_.what << ")";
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
