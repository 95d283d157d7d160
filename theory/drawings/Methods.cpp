#include "Methods.h"

#include "canvas/Chart.h"
#include "canvas/Drawing.h"
#include "canvas/Pacer.h"
#include "scenes/Exchange.h"
#include "ui/Colors.h"

#include <array>

namespace theory {

namespace {

using namespace scenes::exchange;

constexpr int kUnitPause = 2; // ticks a pixel

constexpr std::array<MethodStep, 22> kPcr { {
    MethodFrame {},
    BufferEntry { kBufferRow1, u"10", u"1" },
    BufferEntry { kBufferRow2, u"11", u"1" },
    BufferEntry { kBufferRow3, u"12", u"1" },
    UnitForward { 435, u"10  1" },
    UnitCorrupted { 390 },
    UnitForward { 345, u"12  1" },
    Pause { 150 },
    UnitBack { 45, u"10  1" },
    Pause { 50 },
    BufferEntry { kBufferRow1, u"    ", u"  " },
    Pause { 100 },
    ClearBox {},
    UnitForward { 405, u"11  1" }, // cyclic retransmission of everything not acknowledged
    UnitForward { 360, u"12  1" },
    Pause { 150 },
    UnitBack { 90, u"11  1" },
    Pause { 50 },
    BufferEntry { kBufferRow2, u"    ", u"  " },
    UnitBack { 135, u"12  1" },
    Pause { 50 },
    BufferEntry { kBufferRow3, u"    ", u"  " },
} };

constexpr std::array<MethodStep, 29> kBase { {
    MethodFrame {},
    BufferEntry { kBufferRow1, u"10", u"1" },
    BufferEntry { kBufferRow2, u"11", u"1" },
    BufferEntry { kBufferRow3, u"12", u"1" },
    UnitForward { 435, u"10  1" },
    Pause { 50 },
    UnitBack { 38, u"10  1" },
    Pause { 50 },
    BufferEntry { kBufferRow1, u"    ", u" " }, // one blank only over the FIB
    Pause { 50 },
    UnitCorrupted { 390 },
    UnitForward { 345, u"12  1" },
    Pause { 50 },
    UnitBack { 74, u"10  0" }, // negative acknowledgement: the BIB inverted
    Pause { 50 },
    BufferEntry { kBufferRow2, u"11", u"0" }, // blue: the acknowledgement left the font so
    BufferEntry { kBufferRow3, u"12", u"0" },
    Pause { 50 },
    ClearBox {},
    UnitForward { 405, u"11  0" },
    UnitForward { 360, u"12  0" },
    Pause { 50 },
    UnitBack { 110, u"11  0" },
    Pause { 50 },
    BufferEntry { kBufferRow2, u"    ", u"  " },
    Pause { 50 },
    UnitBack { 146, u"12  0" },
    Pause { 50 },
    BufferEntry { kBufferRow3, u"    ", u"  " },
} };

} // namespace

void DrawMethodFrame(canvas::Chart& chart)
{
    scenes::DrawFrame(chart);
}

void WriteBufferEntry(canvas::Chart& chart, int y, const QString& fsnText, const QString& fibText)
{
    scenes::WriteBufferRow(chart, y, fsnText, fibText);
}

void SendUnitForward(canvas::Chart& chart, int xEnd, const QString& label)
{
    scenes::MoveUnit(chart, scenes::Way::Right, xEnd, label, kUnitPause);
    scenes::EndUnit(chart, ui::bgr::Blue);
}

void SendUnitBack(canvas::Chart& chart, int xEnd, const QString& label)
{
    scenes::MoveUnit(chart, scenes::Way::Left, xEnd, label, kUnitPause);
    scenes::EndUnit(chart, ui::bgr::Blue);
}

void SendUnitCorrupted(canvas::Chart& chart, int xEnd)
{
    scenes::MoveCorruptedUnit(chart, xEnd, QStringLiteral("11 1"), kUnitPause);
    scenes::EndUnit(chart, ui::bgr::Red);
}

void DrawClearBox(canvas::Chart& chart)
{
    chart.SetBrushColor(ReceiveBlock);
    chart.SetPenColor(ReceiveBlock);
    chart.DrawBox(340, 470, 45, 65, 2, 4, false);
}

std::span<const MethodStep> PcrScript()
{
    return kPcr;
}

std::span<const MethodStep> BaseScript()
{
    return kBase;
}

void PlayMethodStep(canvas::Chart& chart, const MethodStep& step)
{
    struct Player
    {
        canvas::Chart& chart;
        void operator()(const MethodFrame&) const { DrawMethodFrame(chart); }
        void operator()(const BufferEntry& entry) const
        {
            WriteBufferEntry(chart, entry.y, entry.fsn.toString(), entry.fib.toString());
        }
        void operator()(const UnitForward& unit) const
        {
            SendUnitForward(chart, unit.xEnd, unit.label.toString());
        }
        void operator()(const UnitBack& unit) const
        {
            SendUnitBack(chart, unit.xEnd, unit.label.toString());
        }
        void operator()(const UnitCorrupted& unit) const { SendUnitCorrupted(chart, unit.xEnd); }
        void operator()(const Pause& pause) const { canvas::WaitTicks(pause.ticks); }
        void operator()(const ClearBox&) const { DrawClearBox(chart); }
    };
    std::visit(Player { chart }, step);
}

void PlayMethodScript(canvas::Chart& chart, std::span<const MethodStep> script)
{
    canvas::DrawingScope drawing;
    for (const MethodStep& step : script)
        PlayMethodStep(chart, step);
}

void ChartPCPClick(canvas::Chart& ChartPCP)
{
    canvas::DrawingScope drawing;
    DrawMethodFrame(ChartPCP);
}

void ChartBaseClick(canvas::Chart& ChartBase)
{
    canvas::DrawingScope drawing;
    DrawMethodFrame(ChartBase);
}

void BBPCPClick(canvas::Chart& ChartPCP)
{
    PlayMethodScript(ChartPCP, PcrScript());
}

void BBBaseClick(canvas::Chart& ChartBase)
{
    PlayMethodScript(ChartBase, BaseScript());
}

} // namespace theory
