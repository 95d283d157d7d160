#include "LmsExportCommand.h"

#include "banks/Labs.h"
#include "export/AnimaCaptures.h"
#include "export/LmsExport.h"

#include <QApplication>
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

bool HasFolder(int argc, char* argv[])
{
    if (argc == 3 && argv[2][0] != '\0')
        return true;
    std::fprintf(stderr, "usage: oks7 %s DIR\n", argv[1]);
    return false;
}

} // namespace

int RunExportMoodleXml(int argc, char* argv[])
{
    if (!HasFolder(argc, argv))
        return 2;
    // The pictures are drawn by the widgets' drawing code, which needs a GUI application but no
    // display; at a pixel ratio of 1 they come out at their design size.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    QApplication app(argc, argv);
    return Report(lms::ExportMoodleXml(QString::fromLocal8Bit(argv[2]), Labs()));
}

int RunExportGift(int argc, char* argv[])
{
    if (!HasFolder(argc, argv))
        return 2;
    QCoreApplication app(argc, argv);
    return Report(lms::ExportGift(QString::fromLocal8Bit(argv[2]), Labs()));
}

int RunExportPcap(int argc, char* argv[])
{
    if (!HasFolder(argc, argv))
        return 2;
    // The animations play on surfaces that are never shown, paced by a counter, not a clock.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return Report(capture::ExportCaptures(QString::fromLocal8Bit(argv[2])));
}
