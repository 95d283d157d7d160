#include "Spreadsheet.h"

#include "FolderReader.h"
#include "ResultsFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>

namespace results {

namespace {

// Past this many characters a column stops growing and its text wraps.
constexpr int kWidestColumn = 60;

struct Formats
{
    lxw_format* header = nullptr;
    lxw_format* wrapped = nullptr;
    lxw_format* duration = nullptr;
    lxw_format* date = nullptr;
    lxw_format* hundredths = nullptr; // shares and indices, shown as the text table shows them
};

Formats MakeFormats(lxw_workbook* book)
{
    Formats f { workbook_add_format(book), workbook_add_format(book), workbook_add_format(book),
        workbook_add_format(book), workbook_add_format(book) };
    format_set_bold(f.header);
    format_set_text_wrap(f.wrapped);
    format_set_align(f.wrapped, LXW_ALIGN_VERTICAL_TOP);
    format_set_num_format(f.duration, "[m]:ss");
    format_set_num_format(f.date, "yyyy-mm-dd hh:mm:ss");
    format_set_num_format(f.hundredths, "0.00");
    return f;
}

qsizetype LongestLine(const QString& cell)
{
    qsizetype longest = 0;
    for (const QStringView line : QStringView(cell).split(u'\n'))
        longest = std::max(longest, line.trimmed().size());
    return longest;
}

// A cell that is not what its column holds is written as text.
lxw_error WriteCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const QString& cell,
    Column column, const Formats& f)
{
    if (cell.isEmpty())
        return LXW_NO_ERROR;
    if (column == Column::Number && IsNumber(cell))
        return worksheet_write_number(
            sheet, row, col, cell.toDouble(), cell.contains(u'.') ? f.hundredths : nullptr);
    if (column == Column::Share && IsNumber(cell))
        return worksheet_write_number(sheet, row, col, cell.toDouble(), f.hundredths);
    if (column == Column::Seconds && IsNumber(cell))
        return worksheet_write_number(sheet, row, col, cell.toDouble() / 86400, f.duration);
    if (column == Column::DateTime) {
        const QDateTime at = QDateTime::fromString(cell, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (at.isValid()) {
            lxw_datetime when { at.date().year(), at.date().month(), at.date().day(),
                at.time().hour(), at.time().minute(), double(at.time().second()) };
            return worksheet_write_datetime(sheet, row, col, &when, f.date);
        }
    }
    // The library takes C strings: a NUL would cut the cell, so a text holding one is escaped as
    // the text table escapes it.
    const QString text = cell.contains(QChar(0))
        ? Escaped(cell)
        : QString(cell).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return worksheet_write_string(sheet, row, col, text.toUtf8().constData(),
        text.contains(u'\n') || text.size() > kWidestColumn ? f.wrapped : nullptr);
}

lxw_error WriteSheet(lxw_workbook* book, const Sheet& s, const Formats& f)
{
    lxw_worksheet* sheet = workbook_add_worksheet(book, s.name.toUtf8().constData());
    if (!sheet)
        return LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
    const Table& t = s.table;
    QList<qsizetype> widths;
    for (qsizetype c = 0; c < t.header.size(); ++c) {
        widths.append(t.header[c].size());
        if (const lxw_error e = worksheet_write_string(
                sheet, 0, lxw_col_t(c), t.header[c].toUtf8().constData(), f.header))
            return e;
    }
    for (qsizetype r = 0; r < t.rows.size(); ++r) {
        const QStringList& row = t.rows[r];
        for (qsizetype c = 0; c < row.size() && c < widths.size(); ++c) {
            const Column column = ColumnOf(t, c);
            if (const lxw_error e
                = WriteCell(sheet, lxw_row_t(r + 1), lxw_col_t(c), row[c], column, f))
                return e;
            const qsizetype shown = column == Column::DateTime ? 19
                : column == Column::Seconds                    ? 8
                                                               : LongestLine(row[c]);
            widths[c] = std::max(widths[c], shown);
        }
    }
    for (qsizetype c = 0; c < widths.size(); ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c),
            double(std::min<qsizetype>(widths[c], kWidestColumn) + 2), nullptr);
    worksheet_freeze_panes(sheet, 1, 0);
    if (!t.header.isEmpty())
        worksheet_autofilter(sheet, 0, 0, lxw_row_t(t.rows.size()), lxw_col_t(t.header.size() - 1));
    return LXW_NO_ERROR;
}

// Off unless QT_LOGGING_RULES turns it on: what the workbook library said of a failure.
Q_LOGGING_CATEGORY(lcWorkbook, "oks7.results", QtCriticalMsg)

// The library writes its own lines (in English, with its source file) to standard error; while
// this lives they go to a file of their own instead, handed to the log at the end, so that the
// teacher gets one line of the program's.
class LibraryMessages
{
public:
    LibraryMessages()
        : m_file(std::tmpfile())
    {
        std::fflush(stderr);
        if (m_file) {
            m_saved = ::dup(STDERR_FILENO);
            ::dup2(::fileno(m_file), STDERR_FILENO);
        }
    }
    ~LibraryMessages()
    {
        if (!m_file)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        std::rewind(m_file);
        char line[512];
        while (std::fgets(line, sizeof line, m_file))
            qCWarning(lcWorkbook) << "libxlsxwriter:" << QString::fromLocal8Bit(line).trimmed();
        std::fclose(m_file);
    }
    LibraryMessages(const LibraryMessages&) = delete;
    LibraryMessages& operator=(const LibraryMessages&) = delete;

private:
    std::FILE* m_file;
    int m_saved = -1;
};

// Why the library failed, in Russian: the system's reason when it left one, else the library's
// own kind of failure.
QString LibraryFailure(lxw_error error, int systemError)
{
    if (systemError != 0)
        return SaveFailureReason(systemError);
    switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("не хватило памяти");
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
        return QStringLiteral("не удалось создать файл");
    default:
        return QStringLiteral("ошибка записи книги (код библиотеки %1)").arg(int(error));
    }
}

} // namespace

QString WriteXlsx(const QString& path, const QList<Sheet>& sheets)
{
    const QFileInfo target(path);
    // A name of its own beside the file, so that the rename stays on one file system.
    QTemporaryFile aside(target.absoluteDir().filePath(QStringLiteral(".oks7-XXXXXX.xlsx")));
    if (!aside.open())
        return QStringLiteral("не удалось записать %1: %2").arg(path, aside.errorString());
    aside.close();
    const QByteArray asideName = QFile::encodeName(aside.fileName());

    lxw_error error = LXW_NO_ERROR;
    int systemError = 0;
    {
        const LibraryMessages quiet;
        errno = 0;
        lxw_workbook* book = workbook_new(asideName.constData());
        if (!book)
            return QStringLiteral("не удалось записать %1: %2")
                .arg(path, LibraryFailure(LXW_ERROR_CREATING_XLSX_FILE, errno));
        const Formats formats = MakeFormats(book);
        for (const Sheet& s : sheets) {
            if ((error = WriteSheet(book, s, formats)))
                break;
        }
        errno = 0;
        const lxw_error closed = workbook_close(book);
        systemError = errno;
        if (!error)
            error = closed;
    }
    if (error)
        return QStringLiteral("не удалось записать %1: %2")
            .arg(path, LibraryFailure(error, systemError));
    // The library's last writes may fail only when they reach the disk.
    if (const int fd = ::open(asideName.constData(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        const bool flushed = ::fsync(fd) == 0;
        const int why = errno;
        ::close(fd);
        if (!flushed)
            return QStringLiteral("не удалось записать %1: %2").arg(path, SaveFailureReason(why));
    }
    // rename() replaces an existing file in one step.
    if (std::rename(asideName.constData(), QFile::encodeName(target.absoluteFilePath()).constData())
        != 0)
        return QStringLiteral("не удалось записать %1: %2")
            .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    aside.setAutoRemove(false);
    // The temporary file was private; the workbook gets the permissions of any new file.
    const mode_t mask = umask(0);
    umask(mask);
    chmod(QFile::encodeName(target.absoluteFilePath()).constData(), 0666 & ~mask);
    return {};
}

} // namespace results
