// A test picture of the drawing surface: boxes at several depths with dark sides on and off, text
// on brushes, lines, dots, and a unit moved across a station's edge as the animations move it.
// Usage: chart_sample [picture.png]  (with a file name: save the window and quit)

#include "canvas/Chart.h"

#include <QApplication>
#include <QVBoxLayout>

namespace {

using namespace ui::bgr;

void DrawShapes(canvas::Chart& chart)
{
    chart.SetFontStyleBold(true);
    chart.SetPenColor(Black);
    const struct
    {
        int left, z0, z1;
        bool dark;
        quint32 brush;
    } boxes[] = {
        { 20, 0, 2, true, Yellow },
        { 90, 2, 4, true, 16511571 },
        { 160, 4, 8, true, 11127294 },
        { 230, 5, 10, true, 8302334 },
        { 300, 4, 8, false, Yellow },
        { 370, 2, 4, false, 16511571 },
    };
    for (const auto& b : boxes) {
        chart.SetBrushColor(b.brush);
        chart.DrawBox(b.left, b.left + 50, 40, 80, b.z0, b.z1, b.dark);
        chart.SetFontColor(Black);
        chart.DrawText(b.left + 6, 50, QStringLiteral("%1..%2").arg(b.z0).arg(b.z1));
        chart.DrawText(b.left + 6, 62, b.dark ? QStringLiteral("dark") : QStringLiteral("flat"));
    }
    // A block of the level-2 diagram: its caption starts 3 px above the front, at depth 4.
    chart.SetBrushColor(Yellow);
    chart.DrawBox(175, 305, 110, 140, 4, 8);
    chart.DrawText(220, 107, QStringLiteral(" Управление"));
    chart.DrawText(187, 121, QStringLiteral("состоянием звена"));
    chart.SetFontColor(Red);
    chart.DrawText(185, 107, QStringLiteral("УСЗ"));
    // Text on several brushes, on the front plane and in depth.
    const quint32 brushes[] = { White, 15923686, Aqua, 0xEBEBEB };
    for (int i = 0; i < 4; ++i) {
        chart.SetBrushColor(brushes[i]);
        chart.SetFontColor(i == 2 ? Blue : Maroon);
        chart.DrawText3D(20 + 36 * i, 110 + 14 * i, i, QStringLiteral("БПП %1").arg(i));
    }
    // Lines: the level boundary, arrows, a 3D zigzag, a wide pen.
    chart.SetPenColor(Black);
    chart.DrawHLine(30, 460, 170, 0);
    chart.DrawVLine(200, 160, 190, 0);
    chart.DrawLine(200, 190, 197, 185);
    chart.DrawLine(200, 190, 203, 185);
    chart.DrawLine3D(330, 180, 315, 192, 0);
    chart.DrawLine3D(315, 192, 330, 187, 0);
    chart.DrawLine3D(330, 187, 315, 205, 0);
    chart.SetPenWidth(3);
    chart.SetPenColor(Purple);
    chart.DrawHLine(75, 160, 220, 3);
    chart.SetPenWidth(1);
    // Dots: a red route and a start mark filled with the brush.
    chart.SetPenColor(Red);
    for (int x = 240; x < 290; ++x)
        chart.DrawEllipse(x - 1, 229, x + 1, 231);
    chart.SetPenColor(Maroon);
    chart.SetBrushColor(0xEEEEEE);
    chart.DrawEllipse(377, 227, 383, 233);
}

// A unit on the upper lane leaving its station, repainting its old place in the colour below.
void DrawUnitTrail(canvas::Chart& chart)
{
    chart.SetFontSize(7);
    chart.SetFontStyleBold(true);
    chart.SetPenColor(Black);
    chart.SetBrushColor(11127294);
    chart.DrawBox(30, 180, 20, 150, 5, 10);
    chart.SetFontColor(Black);
    chart.DrawText(42, 16, QStringLiteral("Управление передачей"));
    for (int x = 100; x < 240; ++x) {
        const quint32 under = x < 183 ? 11127294u
            : x > 183 && x < 188      ? Maroon
            : x > 188                 ? 15461355u
                                      : 16511571u;
        chart.SetBrushColor(under);
        chart.SetPenColor(x == 183 || x == 188 ? Black : under);
        chart.DrawBox(x, x + 33, 45, 65, 2, 4);
        chart.SetBrushColor(16511571);
        chart.SetPenColor(Black);
        chart.DrawBox(x + 1, x + 34, 45, 65, 2, 4);
        chart.DrawText(x + 5, 48, QStringLiteral("49  1"));
    }
}

void AddChart(QWidget& window, QSize size, const canvas::ChartBackdrop& backdrop,
    void (*draw)(canvas::Chart&))
{
    auto* chart = new canvas::Chart(&window);
    chart->setFixedSize(size);
    chart->SetBackdrop(backdrop);
    draw(*chart);
    window.layout()->addWidget(chart);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Chart sample"));
    new QVBoxLayout(&window);

    canvas::ChartBackdrop diagram; // as on the theory page of lab 2
    diagram.backWallColor = 15461355;
    diagram.borderWidth = 1;
    AddChart(window, { 481, 265 }, diagram, DrawShapes);
    canvas::ChartBackdrop lanes; // as on the test window
    lanes.panelColor = 14145495;
    lanes.backWallColor = 15461355;
    AddChart(window, { 513, 217 }, lanes, DrawUnitTrail);

    window.show();
    if (argc > 1) {
        QApplication::processEvents();
        return window.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
    }
    return QApplication::exec();
}
