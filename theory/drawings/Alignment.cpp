#include "Alignment.h"

#include "SignalPaths.h"
#include "canvas/Chart.h"
#include "canvas/Drawing.h"
#include "canvas/Pacer.h"
#include "scenes/UnitLog.h"
#include "ui/Colors.h"

#include <QStringList>
#include <array>

namespace theory {

namespace {

constexpr quint32 kPointA = 15923686; // 0x00BBGGRR: near-white green, RGB E6F9F2
constexpr quint32 kPointB = 15924986; // near-white yellow, RGB FAFEF2

struct Label
{
    int x, y;
    QStringView text;
};

// Transmission control sends from its line, reception control receives on its line.
constexpr int kLineAOut = 220, kLineAIn = 250, kLineBIn = 390, kLineBOut = 420;
constexpr std::array<int, 8> kTimeLines { 220, 221, 250, 251, 390, 391, 420, 421 };
constexpr int kTimeLinesTop = 29, kTimeLinesBottom = 250;
constexpr int kNameXA = 190, kNameXB = 426, kNameRise = 6;
constexpr int kSeparatorLeft = 20, kSeparatorRight = 250;

constexpr std::array<Transit, 2> kNormal1 { { { 1, 40, u"MSU", 10 }, { 2, 50, u"MSU", 10 } } };
constexpr std::array<MarginText, 1> kNormal1Texts {
    { { ui::bgr::Black, 50, 35, u"Нормальная работа" } }
};

constexpr std::array<Transit, 4> kOutOfService { { { 1, 65, u"SIOS", 1 }, { 2, 75, u"SIOS", 1 },
    { 1, 85, u"SIOS", 1 }, { 2, 95, u"SIOS", 1 } } };
constexpr std::array<MarginText, 2> kOutOfServiceTexts { { { ui::bgr::Red, 30, 65, u"00" },
    { ui::bgr::Black, 50, 65, u"Не работает" } } };

constexpr std::array<Transit, 2> kNotAligned { { { 1, 110, u"SIO", 7 }, { 2, 120, u"SIO", 7 } } };
constexpr std::array<MarginText, 3> kNotAlignedTexts { { { ui::bgr::Red, 30, 100, u"01" },
    { ui::bgr::Black, 50, 100, u"Не сфазирован" }, { ui::bgr::Blue, 160, 100, u"Т2" } } };

constexpr std::array<Transit, 2> kAligned { { { 1, 135, u"SIN", 2 }, { 2, 145, u"SIN", 2 } } };
// "Cфазирован" starts with a Latin C.
constexpr std::array<MarginText, 3> kAlignedTexts { { { ui::bgr::Red, 30, 125, u"02" },
    { ui::bgr::Black, 50, 125, u"Cфазирован" }, { ui::bgr::Blue, 160, 125, u"Т3" } } };

constexpr std::array<Transit, 4> kProving { { { 1, 160, u"SIN", 4 }, { 2, 170, u"SIN", 4 },
    { 1, 180, u"SIN", 4 }, { 2, 190, u"SIN", 4 } } };
constexpr std::array<MarginText, 3> kProvingTexts { { { ui::bgr::Red, 30, 150, u"03" },
    { ui::bgr::Black, 50, 150, u"Тестовый период" }, { ui::bgr::Blue, 60, 170, u"Т4=8.2 сек" } } };

constexpr std::array<Transit, 2> kReady { { { 1, 205, u"FISU", 3 }, { 2, 215, u"FISU", 3 } } };
constexpr std::array<MarginText, 2> kReadyTexts {
    { { ui::bgr::Black, 50, 195, u"Сфазирован/Готов" }, { ui::bgr::Blue, 160, 195, u"Т1" } }
};

constexpr std::array<Transit, 2> kNormal2 { { { 1, 230, u"MSU", 10 }, { 2, 240, u"MSU", 10 } } };
// Black because SendSignalUnit left it so.
constexpr std::array<MarginText, 1> kNormal2Texts {
    { { std::nullopt, 50, 220, u"Нормальная работа" } }
};

constexpr int kStagePause = 100;

constexpr QStringView kAlignment = u"Фазирование";

constexpr std::array<AlignmentStage, 8> kStages { {
    { kNormal1, kNormal1Texts, false, kStagePause, {} },
    { {}, {}, true, kStagePause, u"Отказ звена (зигзаг на рисунке): звено выходит из работы" },
    { kOutOfService, kOutOfServiceTexts, false, kStagePause, kAlignment },
    { kNotAligned, kNotAlignedTexts, false, kStagePause, kAlignment },
    { kAligned, kAlignedTexts, false, kStagePause, kAlignment },
    { kProving, kProvingTexts, false, kStagePause, kAlignment },
    { kReady, kReadyTexts, false, kStagePause, kAlignment },
    { kNormal2, kNormal2Texts, false, 0, {} },
} };

void DrawLabels(canvas::Chart& Chart1, std::span<const Label> labels)
{
    for (const Label& label : labels)
        Chart1.DrawText(label.x, label.y, label.text.toString());
}

} // namespace

void Chart1Click(canvas::Chart& Chart1)
{
    static constexpr std::array<Label, 2> kLabelsA { { { 210, 10, u"УИ" }, { 245, 10, u"УВ" } } };
    static constexpr std::array<Label, 2> kLabelsB { { { 380, 10, u"УВ" }, { 415, 10, u"УИ" } } };
    canvas::DrawingScope drawing;
    Chart1.ClearChart();
    Chart1.SetPenColor(ui::bgr::Maroon);
    Chart1.SetBrushColor(kPointA);
    Chart1.DrawBox(200, 270, 10, 30, 2, 4);
    Chart1.SetBrushColor(kPointB);
    Chart1.DrawBox(370, 440, 10, 30, 2, 4);
    Chart1.SetBrushColor(kPointA);
    DrawLabels(Chart1, kLabelsA);
    Chart1.SetBrushColor(kPointB);
    DrawLabels(Chart1, kLabelsB);
    Chart1.DrawVLine(235, 9, 29, 0);
    Chart1.DrawVLine(405, 9, 29, 0);
    for (const int x : kTimeLines)
        Chart1.DrawVLine(x, kTimeLinesTop, kTimeLinesBottom, 0);
}

void SendSignalUnit(
    canvas::Chart& Chart1, int direction, int y, const QString& name, int colourCode)
{
    Chart1.SetFontColor(ui::bgr::Black);
    scenes::UnitLog* log = direction == 1 || direction == 2 ? scenes::OpenUnitLog() : nullptr;
    if (log) {
        scenes::ShownUnit unit;
        unit.fromA = direction == 1;
        unit.kind = name;
        log->SetOff(unit);
    }
    if (direction == 1) {
        Chart1.DrawText(kNameXA, y - kNameRise, name);
        RunSignal(Chart1, kLineBIn, kLineAOut, y, 1, 1, colourCode);
    } else if (direction == 2) {
        Chart1.DrawText(kNameXB, y - kNameRise, name);
        RunSignal(Chart1, kLineAIn, kLineBOut, y, 2, 1, colourCode);
    }
    if (log)
        log->Arrived();
}

void DrawFailureMark(canvas::Chart& Chart1)
{
    Chart1.DrawLine3D(330, 25, 315, 37, 0);
    Chart1.DrawLine3D(315, 37, 330, 32, 0);
    Chart1.DrawLine3D(330, 32, 315, 50, 0);
}

std::span<const AlignmentStage> AlignmentStages()
{
    return kStages;
}

QString AlignmentPhase(const AlignmentStage& stage)
{
    QStringList texts;
    for (const MarginText& text : stage.texts)
        texts.append(text.text.toString());
    const QString said = texts.join(u' ');
    if (stage.phase.isEmpty())
        return said;
    return said.isEmpty() ? stage.phase.toString()
                          : stage.phase.toString() + QStringLiteral(": ") + said;
}

void PlayAlignmentStage(canvas::Chart& Chart1, const AlignmentStage& stage)
{
    if (scenes::UnitLog* log = scenes::OpenUnitLog())
        log->Phase(AlignmentPhase(stage));
    for (const Transit& unit : stage.units)
        SendSignalUnit(Chart1, unit.direction, unit.y, unit.name.toString(), unit.colourCode);
    if (!stage.units.empty())
        Chart1.DrawHLine(kSeparatorLeft, kSeparatorRight, stage.units.back().y, 0);
    for (const MarginText& text : stage.texts) {
        if (text.colour)
            Chart1.SetFontColor(*text.colour);
        Chart1.DrawText(text.x, text.y, text.text.toString());
    }
    if (stage.failureMark)
        DrawFailureMark(Chart1);
    if (stage.pause > 0)
        canvas::WaitTicks(stage.pause);
}

void BBFasClick(canvas::Chart& Chart1)
{
    canvas::DrawingScope drawing;
    Chart1Click(Chart1);
    // The panel colour: names, margin texts and start circles sit on the panel.
    Chart1.SetBrushColor(kChart1Panel);
    for (const AlignmentStage& stage : kStages)
        PlayAlignmentStage(Chart1, stage);
}

} // namespace theory
