#include "LmsExportCommand.h"

#include "banks/Labs.h"
#include "export/AnimaCaptures.h"
#include "export/LmsExport.h"

#include <QString>
#include <array>
#include <cstdio>

namespace {

std::array<lms::LabBank, kLabCount> Labs()
{
    std::array<lms::LabBank, kLabCount> labs;
    for (const LabRow& lab : kLabs)
        labs[std::size_t(lab.nomer - 1)] = { lab.nomer, LabTitle(lab.nomer), lab.bank };
    return labs;
}

int Report(const lms::ExportResult& result)
{
    for (const QString& path : result.written)
        std::printf("%s\n", qPrintable(path));
    if (!result.error.isEmpty()) {
        std::fprintf(stderr, "oks7: %s\n", qPrintable(result.error));
        return 1;
    }
    return 0;
}

} // namespace

int RunExportMoodleXml(const QString& dir, const QCommandLineParser&)
{
    return Report(lms::ExportMoodleXml(dir, Labs()));
}

int RunExportGift(const QString& dir, const QCommandLineParser&)
{
    return Report(lms::ExportGift(dir, Labs()));
}

int RunExportPcap(const QString& dir, const QCommandLineParser&)
{
    return Report(capture::ExportCaptures(dir));
}
