#include "Spreadsheet.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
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
    const QString text = QString(cell).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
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

    lxw_workbook* book = workbook_new(asideName.constData());
    if (!book)
        return QStringLiteral("не удалось записать %1").arg(path);
    const Formats formats = MakeFormats(book);
    lxw_error error = LXW_NO_ERROR;
    for (const Sheet& s : sheets) {
        if ((error = WriteSheet(book, s, formats)))
            break;
    }
    const lxw_error closed = workbook_close(book);
    if (!error)
        error = closed;
    if (error)
        return QStringLiteral("не удалось записать %1: %2")
            .arg(path, QString::fromUtf8(lxw_strerror(error)));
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
