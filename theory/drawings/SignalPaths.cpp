#include "SignalPaths.h"

#include "Level2Diagram.h"
#include "canvas/Chart.h"
#include "canvas/Drawing.h"
#include "canvas/Pacer.h"
#include "scenes/UnitLog.h"
#include "ui/Colors.h"

#include <array>

namespace theory {

namespace {

constexpr int kCellWidth = 35;
constexpr int kCellHeight = 15;
constexpr int kFramePause = 3;
constexpr int kRemovalPause = 35;

// The pulses of the receiving side: the bottom block taking flags and check bits, reception
// control taking its fields, and its hand-over of the sequence numbers to transmission control.
constexpr Pulse kBottomBlockPulse { 359, 430, 210, 2 };
constexpr Pulse kReceptionPulse { 414, 430, 130, 4 };
constexpr Pulse kSequencePulse { 159, 332, 127, 2 };
constexpr int kSequenceTextX = 190, kSequenceTextY = 128;

// "FSN, FIB, BSN, BIB" and the blanks that wipe it. 28 blanks are a third narrower than the label
// in any proportional face that fits the diagram, and leave its end standing; 36 cover it (about
// 110 of its 100 pixels) and still stop well left of reception control at x 334.
const QString& SequenceText()
{
    static const QString text = QStringLiteral("FSN, FIB, BSN, BIB");
    return text;
}

const QString& SequenceBlanks()
{
    static const QString blanks(36, QLatin1Char(' '));
    return blanks;
}

constexpr std::array<quint32, 8> kSignalColours {
    ui::bgr::Black,
    ui::bgr::Red,
    ui::bgr::Lime,
    ui::bgr::Yellow,
    ui::bgr::Blue,
    ui::bgr::Fuchsia,
    ui::bgr::Aqua,
    ui::bgr::Teal,
};

void Wait(int ticks)
{
    if (ticks > 0)
        canvas::WaitTicks(ticks);
}

void RunPulse(canvas::Chart& Chart2, const Pulse& pulse, int delay)
{
    RunSignal(Chart2, pulse.xEnd, pulse.xStart, pulse.y, 0, delay, kPulseColour);
}

void DrawDot(canvas::Chart& chart, int x, int y)
{
    chart.DrawEllipse(x - 1, y - 1, x + 1, y + 1);
}

void RedDot(canvas::Chart& Chart2, int cx, int cy)
{
    Chart2.SetPenColor(ui::bgr::Red);
    DrawDot(Chart2, cx, cy);
}

// A flat box over a receiving-column cell, in the back colour as pen and brush already set it.
void EraseReceived(canvas::Chart& Chart2, int right, int top, int bottom)
{
    Chart2.DrawBox(kReceivingX, right, top, bottom, 2, 4, false);
}

void SetBackColours(canvas::Chart& Chart2)
{
    Chart2.SetBrushColor(kChart2Back);
    Chart2.SetPenColor(kChart2Back);
}

// A column with its flags is the whole unit: it leaves the sending side on its way down to level 1
// and reaches the receiving side's bottom block on its way up.
bool WholeUnit(const ColumnMove& move)
{
    return !move.cells.empty() && move.cells.front().label == u"F";
}

// The labels of a column's cells from the top down (the tables list them bottom to top).
QStringList CellLabels(const ColumnMove& move)
{
    QStringList labels;
    for (auto it = move.cells.rbegin(); it != move.cells.rend(); ++it)
        labels << it->label.toString();
    return labels;
}

void Play(canvas::Chart& Chart2, const ColumnMove& move)
{
    const int direction = move.kTo >= move.kFrom ? 1 : -1;
    scenes::UnitLog* log = WholeUnit(move) ? scenes::OpenUnitLog() : nullptr;
    if (log && move.x == kSendingX) {
        scenes::ShownUnit unit;
        unit.fields = CellLabels(move);
        log->SetOff(unit);
    }
    // The trailing cell is the top one going down, the bottom one going up.
    const ColumnCell& trailing = direction > 0 ? move.cells.back() : move.cells.front();
    for (int k = move.kFrom;; k += direction) {
        const int previousRow = k + trailing.offset - direction;
        SetBackColours(Chart2);
        Chart2.DrawBox(move.x, move.x + kCellWidth, previousRow, previousRow + kCellHeight, 2, 4,
            move.eraseDarkSides);
        if (move.dot && k >= move.dot->kLow && k <= move.dot->kHigh)
            RedDot(Chart2, move.dot->x, k + move.dot->dy);
        Chart2.SetPenColor(ui::bgr::Black);
        for (const ColumnCell& cell : move.cells)
            DrawSUField(Chart2, move.x, k + cell.offset, cell.label.toString());
        canvas::WaitTicks(kFramePause);
        if (k == move.kTo)
            break;
    }
    if (log && move.x == kReceivingX)
        log->Arrived();
}

void Play(canvas::Chart& Chart2, const AddFields& add)
{
    bool first = true;
    for (const NewField& field : add.fields) {
        RunPulse(Chart2, add.pulse, first ? add.pulse.delay : add.laterDelay);
        first = false;
        DrawSUField(Chart2, kSendingX, field.row, field.label.toString());
        Wait(add.pauseEach);
    }
    Wait(add.pauseAfter);
}

void Play(canvas::Chart& Chart2, const RemoveFlags& remove)
{
    const int k = remove.k;
    RunPulse(Chart2, kBottomBlockPulse, kBottomBlockPulse.delay);
    SetBackColours(Chart2);
    // The top flag's box is one pixel wider than a cell.
    EraseReceived(
        Chart2, kReceivingX + kCellWidth + 1, k + remove.topFlag.top, k + remove.topFlag.bottom);
    canvas::WaitTicks(kRemovalPause);
    EraseReceived(
        Chart2, kReceivingX + kCellWidth, k + remove.bottomFlag.top, k + remove.bottomFlag.bottom);
    RunPulse(Chart2, kBottomBlockPulse, kBottomBlockPulse.delay);
    Chart2.SetPenColor(kChart2Back); // the pulse left it black
    EraseReceived(Chart2, kReceivingX + kCellWidth, k + remove.check.top, k + remove.check.bottom);
    canvas::WaitTicks(kRemovalPause);
}

void Play(canvas::Chart& Chart2, const ReceptionControl& reception)
{
    const int k = reception.k;
    const int right = kReceivingX + kCellWidth;
    RunPulse(Chart2, kReceptionPulse, kReceptionPulse.delay);
    SetBackColours(Chart2);
    EraseReceived(Chart2, right, k + 120, k + 135); // BSN
    EraseReceived(Chart2, right, k + 105, k + 120); // BIB
    EraseReceived(Chart2, right, k + 90, k + 105); // FSN
    EraseReceived(Chart2, right, k + reception.fibTop, k + 90); // FIB
    canvas::WaitTicks(kRemovalPause);
    Chart2.DrawText(kSequenceTextX, kSequenceTextY, SequenceText());
    RunPulse(Chart2, kSequencePulse, kSequencePulse.delay);
    Chart2.DrawText(kSequenceTextX, kSequenceTextY, SequenceBlanks());
    canvas::WaitTicks(kRemovalPause);
    RunPulse(Chart2, kReceptionPulse, kReceptionPulse.delay);
    Chart2.SetPenColor(kChart2Back);
    EraseReceived(Chart2, right, k + 60, k + 80); // LI, 20 pixels high
    canvas::WaitTicks(kRemovalPause);
    if (reception.penBlackAtEnd)
        Chart2.SetPenColor(ui::bgr::Black);
}

void Play(canvas::Chart& Chart2, const HandOff& handOff)
{
    RunPulse(Chart2, handOff.pulse, handOff.pulse.delay);
    SetBackColours(Chart2);
    EraseReceived(Chart2, kReceivingX + kCellWidth, handOff.cell.top, handOff.cell.bottom);
}

// The scripts' tables. Columns list their cells bottom to top, rows relative to k.

constexpr RouteDot kToBottomBlock { 140, 0, 148,
    194 }; // between transmission control and the bottom block
constexpr RouteDot kToLevel1 { 140, 0, 223, 249 };
constexpr RouteDot kFromLevel1 { 340, 0, 223, 249 };

constexpr std::array<ColumnCell, 2> kMsuFromLevel3 { { { u"SIF", 0 }, { u"SIO", -15 } } };
constexpr std::array<NewField, 5> kMsuControlFields { { { 100, u"LI" }, { 85, u"FIB" },
    { 70, u"FSN" }, { 55, u"BIB" }, { 40, u"BSN" } } };
constexpr std::array<ColumnCell, 7> kMsuToBottomBlock { { { u"SIF", 0 }, { u"SIO", -15 },
    { u"LI", -30 }, { u"FIB", -45 }, { u"FSN", -60 }, { u"BIB", -75 }, { u"BSN", -90 } } };
constexpr std::array<NewField, 3> kMsuFlags { { { 215, u"CK" }, { 230, u"F" }, { 95, u"F" } } };
constexpr std::array<ColumnCell, 10> kMsuToLevel1 { { { u"F", 30 }, { u"CK", 15 }, { u"SIF", 0 },
    { u"SIO", -15 }, { u"LI", -30 }, { u"FIB", -45 }, { u"FSN", -60 }, { u"BIB", -75 },
    { u"BSN", -90 }, { u"F", -105 } } };
constexpr std::array<ColumnCell, 10> kMsuReceived { { { u"F", 135 }, { u"BSN", 120 },
    { u"BIB", 105 }, { u"FSN", 90 }, { u"FIB", 75 }, { u"LI", 60 }, { u"SIO", 45 }, { u"SIF", 30 },
    { u"CK", 15 }, { u"F", 0 } } };
constexpr std::array<ColumnCell, 7> kMsuToReception { { { u"BSN", 120 }, { u"BIB", 105 },
    { u"FSN", 90 }, { u"FIB", 75 }, { u"LI", 60 }, { u"SIO", 45 }, { u"SIF", 30 } } };
constexpr std::array<ColumnCell, 2> kMsuToLevel3 { { { u"SIO", 45 }, { u"SIF", 30 } } };

constexpr std::array<SignalStep, 10> kMsu { {
    { u"M1",
        ColumnMove { kSendingX, 21, 130, kMsuFromLevel3, true, RouteDot { 110, -31, 21, 130 } } },
    { u"M2", AddFields { { 50, 73, 130, 2 }, 3, kMsuControlFields, 5, 0 } },
    { u"M3", ColumnMove { kSendingX, 131, 200, kMsuToBottomBlock, true, kToBottomBlock } },
    { u"M4", AddFields { { 50, 133, 210, 1 }, 1, kMsuFlags, 5, 0 } },
    { u"M5", ColumnMove { kSendingX, 201, 365, kMsuToLevel1, true, kToLevel1 } },
    { u"M6", ColumnMove { kReceivingX, 249, 180, kMsuReceived, true, kFromLevel1 } },
    { u"M7", RemoveFlags { 180, { 0, 13 }, { 135, 150 }, { 15, 28 } } },
    { u"M8",
        ColumnMove {
            kReceivingX, 179, 70, kMsuToReception, true, RouteDot { 340, 16, 134, 179 } } },
    { u"M9", ReceptionControl { 70, 77 } },
    { u"M10",
        ColumnMove { kReceivingX, 69, -40, kMsuToLevel3, true, RouteDot { 390, 32, -39, 69 } } },
} };

// Transmission control's five fields for LSSU and FISU.
constexpr std::array<NewField, 5> kControlFields { { { 120, u"LI" }, { 105, u"FIB" },
    { 90, u"FSN" }, { 75, u"BIB" }, { 60, u"BSN" } } };
constexpr Pulse kControlPulse { 50, 73, 130, 4 };
constexpr Pulse kFlagPulse { 50, 133, 210, 1 };

constexpr std::array<NewField, 1> kStatusField { { { 85, u"SF" } } };
constexpr std::array<ColumnCell, 1> kLssuStatus { { { u"SF", 0 } } };
constexpr std::array<ColumnCell, 6> kLssuToBottomBlock { { { u"SF", 0 }, { u"LI", -15 },
    { u"FIB", -30 }, { u"FSN", -45 }, { u"BIB", -60 }, { u"BSN", -75 } } };
constexpr std::array<NewField, 3> kLssuFlags { { { 225, u"CK" }, { 240, u"F" }, { 120, u"F" } } };
constexpr std::array<ColumnCell, 9> kLssuToLevel1 { { { u"F", 30 }, { u"CK", 15 }, { u"SF", 0 },
    { u"LI", -15 }, { u"FIB", -30 }, { u"FSN", -45 }, { u"BIB", -60 }, { u"BSN", -75 },
    { u"F", -90 } } };
constexpr std::array<ColumnCell, 9> kLssuReceived { { { u"F", 135 }, { u"BSN", 120 },
    { u"BIB", 105 }, { u"FSN", 90 }, { u"FIB", 75 }, { u"LI", 60 }, { u"SF", 45 }, { u"CK", 30 },
    { u"F", 15 } } };
constexpr std::array<ColumnCell, 6> kLssuToReception { { { u"BSN", 120 }, { u"BIB", 105 },
    { u"FSN", 90 }, { u"FIB", 75 }, { u"LI", 60 }, { u"SF", 45 } } };
constexpr std::array<ColumnCell, 1> kLssuToAlignment { { { u"SF", 45 } } };

constexpr std::array<SignalStep, 12> kLssu { {
    { u"L1", AddFields { { 55, 175, 90, 2 }, 2, kStatusField, 0, 50 } },
    { u"L2", ColumnMove { kSendingX, 86, 135, kLssuStatus, true, std::nullopt } },
    { u"L3", AddFields { kControlPulse, 4, kControlFields, 0, 6 } },
    { u"L4", ColumnMove { kSendingX, 136, 210, kLssuToBottomBlock, true, kToBottomBlock } },
    { u"L5", AddFields { kFlagPulse, 1, kLssuFlags, 5, 200 } },
    { u"L6", ColumnMove { kSendingX, 211, 345, kLssuToLevel1, true, kToLevel1 } },
    { u"L7", ColumnMove { kReceivingX, 249, 180, kLssuReceived, true, kFromLevel1 } },
    { u"L8", RemoveFlags { 180, { 15, 29 }, { 135, 150 }, { 30, 43 } } },
    { u"L9",
        ColumnMove {
            kReceivingX, 179, 70, kLssuToReception, true, RouteDot { 340, 16, 134, 179 } } },
    { u"L10", ReceptionControl { 70, 77 } },
    { u"L11", ColumnMove { kReceivingX, 69, 45, kLssuToAlignment, false, std::nullopt } },
    { u"L12", HandOff { { 314, 430, 90, 3 }, { 90, 105 } } },
} };

constexpr std::array<ColumnCell, 5> kFisuToBottomBlock { { { u"LI", 0 }, { u"FIB", -15 },
    { u"FSN", -30 }, { u"BIB", -45 }, { u"BSN", -60 } } };
constexpr std::array<NewField, 3> kFisuFlags { { { 225, u"CK" }, { 240, u"F" }, { 135, u"F" } } };
constexpr std::array<ColumnCell, 8> kFisuToLevel1 { { { u"F", 30 }, { u"CK", 15 }, { u"LI", 0 },
    { u"FIB", -15 }, { u"FSN", -30 }, { u"BIB", -45 }, { u"BSN", -60 }, { u"F", -75 } } };
constexpr std::array<ColumnCell, 8> kFisuReceived { { { u"F", 135 }, { u"BSN", 120 },
    { u"BIB", 105 }, { u"FSN", 90 }, { u"FIB", 75 }, { u"LI", 60 }, { u"CK", 45 }, { u"F", 30 } } };
constexpr std::array<ColumnCell, 5> kFisuToReception { { { u"BSN", 120 }, { u"BIB", 105 },
    { u"FSN", 90 }, { u"FIB", 75 }, { u"LI", 60 } } };

constexpr std::array<SignalStep, 8> kFisu { {
    { u"F1", AddFields { kControlPulse, 4, kControlFields, 0, 50 } },
    { u"F2", ColumnMove { kSendingX, 121, 210, kFisuToBottomBlock, false, kToBottomBlock } },
    { u"F3", AddFields { kFlagPulse, 1, kFisuFlags, 5, 200 } },
    { u"F4", ColumnMove { kSendingX, 211, 345, kFisuToLevel1, true, kToLevel1 } },
    { u"F5", ColumnMove { kReceivingX, 249, 160, kFisuReceived, true, kFromLevel1 } },
    { u"F6", RemoveFlags { 160, { 30, 44 }, { 135, 150 }, { 45, 57 } } },
    { u"F7",
        ColumnMove {
            kReceivingX, 159, 70, kFisuToReception, false, RouteDot { 340, 16, 134, 159 } } },
    // Ends on the wait after the last erasure: the pen stays in the back colour.
    { u"F8", ReceptionControl { 70, 78, false } },
} };

} // namespace

quint32 SignalColour(int colourCode)
{
    return colourCode >= 1 && colourCode < int(kSignalColours.size()) ? kSignalColours[colourCode]
                                                                      : ui::bgr::Black;
}

void DrawSUField(canvas::Chart& Chart2, int x, int y, const QString& label)
{
    Chart2.SetBrushColor(kFieldFill);
    Chart2.DrawBox(x, x + kCellWidth, y, y + kCellHeight, 2, 4);
    Chart2.SetBrushColor(kFieldFill);
    Chart2.DrawText(x + 6, y - 1, label);
}

void RunSignal(canvas::Chart& chart, int xEnd, int xStart, int y, int mode, int delay, int colour)
{
    switch (mode) {
    case 0:
        // The pulse runs left, then its wipe follows over the same pixels.
        for (const quint32 pen : { quint32(colour), kChart2Back }) {
            for (int x = xStart; x > xEnd; --x) {
                chart.SetPenColor(pen);
                DrawDot(chart, x, y);
                canvas::WaitTicks(delay);
            }
        }
        chart.SetPenColor(ui::bgr::Black);
        return;
    case 1:
    case 2: {
        chart.SetPenColor(ui::bgr::Maroon);
        chart.DrawEllipse(xStart - 3, y - 3, xStart + 3, y + 3);
        chart.SetPenColor(SignalColour(colour));
        const int step = mode == 1 ? 1 : -1;
        int x = xStart;
        while (mode == 1 ? x < xEnd : x > xEnd) {
            DrawDot(chart, x, y);
            x += step;
            canvas::WaitTicks(delay);
        }
        chart.DrawLine(x, y, x - 5 * step, y - 3);
        chart.DrawLine(x, y, x - 5 * step, y + 3);
        chart.SetPenColor(ui::bgr::Black);
        return;
    }
    default:
        return;
    }
}

std::span<const SignalStep> MsuScript()
{
    return kMsu;
}

std::span<const SignalStep> LssuScript()
{
    return kLssu;
}

std::span<const SignalStep> FisuScript()
{
    return kFisu;
}

void PlaySignalStep(canvas::Chart& Chart2, const SignalStep& step)
{
    std::visit([&Chart2](const auto& action) { Play(Chart2, action); }, step.action);
}

void PlaySignalScript(canvas::Chart& Chart2, std::span<const SignalStep> script)
{
    canvas::DrawingScope drawing;
    Chart2Click(Chart2);
    Chart2.SetFontColor(ui::bgr::Black); // the diagram left it red; cell labels are black
    for (const SignalStep& step : script)
        PlaySignalStep(Chart2, step);
}

void BBMSUClick(canvas::Chart& Chart2)
{
    PlaySignalScript(Chart2, MsuScript());
}

void BBLSSUClick(canvas::Chart& Chart2)
{
    PlaySignalScript(Chart2, LssuScript());
}

void BBFISUClick(canvas::Chart& Chart2)
{
    PlaySignalScript(Chart2, FisuScript());
}

} // namespace theory
