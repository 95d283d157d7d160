// Real X input during a drawing, under Xvfb with openbox, sent by xdotool: events sent by QTest
// go straight to the widgets and would not show what the window system's queue does.

#include "canvas/Chart.h"
#include "canvas/Drawing.h"
#include "canvas/Pacer.h"
#include "testsupport/Input.h"
#include "testsupport/WindowManager.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

namespace {

// A window with the rules of the program's windows: a click on ChartStart plays a drawing, a click
// on ChartOther and key presses in the edit are only noted, close requests and the window's own
// resize handling wait for the end of a drawing.
class Window : public QWidget
{
public:
    QStringList log;
    bool inputDuringDrawing = false;
    bool resizedDuringDrawing = false;
    bool movedDuringDrawing = false;
    int paintsDuringDrawing = 0;
    std::function<bool()> firstDrawingMayEnd;

    canvas::Chart* ChartStart = new canvas::Chart(this);
    canvas::Chart* ChartOther = new canvas::Chart(this);
    QLineEdit* Edit = new QLineEdit(this);

    Window()
    {
        setWindowTitle(QStringLiteral("input order"));
        ChartStart->setObjectName(QStringLiteral("ChartStart"));
        ChartStart->setGeometry(10, 10, 300, 100);
        ChartOther->setObjectName(QStringLiteral("ChartOther"));
        ChartOther->setGeometry(10, 120, 300, 100);
        Edit->setGeometry(10, 230, 300, 24);
        connect(ChartStart, &canvas::Chart::clicked, this, &Window::ChartStartClick);
        connect(ChartOther, &canvas::Chart::clicked, this,
            [this] { Note(QStringLiteral("other click")); });
        ChartStart->installEventFilter(this);
        Edit->installEventFilter(this);
        resize(320, 270);
    }

    void ChartStartClick()
    {
        canvas::RunAfterDrawing([this] { Play(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == ChartStart && event->type() == QEvent::Paint && canvas::DrawingRunning())
            ++paintsDuringDrawing;
        if (watched == Edit && event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            if (!text.isEmpty()) // not the Alt of Alt+F4
                Note(QStringLiteral("key ") + text);
        }
        return false;
    }
    void closeEvent(QCloseEvent* event) override
    {
        if (canvas::DrawingRunning()) {
            event->ignore();
            canvas::RunAfterDrawing([this] { close(); });
            return;
        }
        log << QStringLiteral("close");
    }
    void resizeEvent(QResizeEvent*) override
    {
        resizedDuringDrawing |= canvas::DrawingRunning();
        canvas::RunAfterDrawing([this] {
            if (log.isEmpty() || log.last() != QLatin1String("resize handled"))
                log << QStringLiteral("resize handled");
        });
    }
    void moveEvent(QMoveEvent*) override { movedDuringDrawing |= canvas::DrawingRunning(); }

private:
    void Note(const QString& what)
    {
        inputDuringDrawing |= canvas::DrawingRunning();
        log << what;
    }

    // The first drawing lasts until all input has been sent, the next ones 20 ticks.
    void Play()
    {
        canvas::DrawingScope drawing;
        const int number = ++m_plays;
        log << QStringLiteral("drawing %1 starts").arg(number);
        ChartStart->ClearChart();
        ChartStart->SetBrushColor(ui::bgr::Yellow);
        int steps = 0;
        const auto more
            = [&] { return number == 1 ? !firstDrawingMayEnd() && steps < 3000 : steps < 20; };
        for (; more(); ++steps) {
            ChartStart->DrawBox(steps % 250, steps % 250 + 33, 40, 60, 2, 4);
            canvas::WaitNextTick();
        }
        for (int i = 0; number == 1 && i < 60; ++i) // let the X server hand over the last events
            canvas::WaitNextTick();
        log << QStringLiteral("drawing %1 ends").arg(number);
    }

    int m_plays = 0;
};

QString Centre(QWidget* widget)
{
    const QPoint p = widget->mapToGlobal(widget->rect().center());
    return QStringLiteral("%1 %2").arg(p.x()).arg(p.y());
}

} // namespace

class InputOrderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void inputDuringADrawingIsHandledAfterItInOrder_data();
    void inputDuringADrawingIsHandledAfterItInOrder();

private:
    testsupport::WindowManager m_windowManager;
};

void InputOrderTest::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X display (run under xvfb-run)");
    QVERIFY(m_windowManager.Start());
}

void InputOrderTest::cleanupTestCase()
{
    m_windowManager.Stop();
}

void InputOrderTest::inputDuringADrawingIsHandledAfterItInOrder_data()
{
    QTest::addColumn<bool>("held");
    QTest::newRow("left in the window system's queue") << false;
    QTest::newRow("taken by the loop and held, as the program does") << true;
}

void InputOrderTest::inputDuringADrawingIsHandledAfterItInOrder()
{
    QFETCH(bool, held);
    canvas::HoldInputDuringDrawings(held);
    const auto restore = qScopeGuard([] { canvas::HoldInputDuringDrawings(false); });
    Window window;
    window.move(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, testsupport::kWindowManagerWaitMs));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window, testsupport::kWindowManagerWaitMs));
    window.Edit->setFocus();
    QTest::qWait(200);
    window.log.clear();

    const QString id = QString::number(window.winId());
    const QString start = Centre(window.ChartStart), other = Centre(window.ChartOther);
    QProcess xdotool;
    window.firstDrawingMayEnd = [&xdotool] { return xdotool.state() == QProcess::NotRunning; };
    // The first click starts the drawing; all the rest arrives while it runs.
    const QString xdo = QStringLiteral(OKS7_XDOTOOL);
    const QString script = QStringLiteral(
        "set -e; %1 mousemove --sync %2 click 1; sleep 0.4; "
        "%1 mousemove --sync %3 click 1; sleep 0.1; %1 key a; %1 key b; sleep 0.1; "
        "%1 mousemove --sync %2 click 1; sleep 0.1; "
        "%1 windowmove %4 160 140; sleep 0.2; %1 windowsize %4 360 300; sleep 0.2; "
        "%1 key alt+F4; sleep 0.3")
                               .arg(xdo, start, other, id);
    xdotool.start(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), script });
    QVERIFY(xdotool.waitForStarted());

    QTRY_VERIFY2_WITH_TIMEOUT(window.log.contains(QStringLiteral("close")),
        qPrintable(window.log.join(", ") + " / xdotool: " + xdotool.readAllStandardError()), 30000);
    QCOMPARE(xdotool.exitCode(), 0);
    QCOMPARE(window.log.join(", "),
        QStringLiteral(
            "drawing 1 starts, drawing 1 ends, resize handled, other click, key a, key b, "
            "drawing 2 starts, drawing 2 ends, close"));
    QVERIFY(!window.inputDuringDrawing);
    QCOMPARE(window.Edit->text(), QStringLiteral("ab"));
    // Meanwhile the window manager moved and resized the window, and the drawing was shown.
    QVERIFY(window.movedDuringDrawing);
    QVERIFY(window.resizedDuringDrawing);
    QVERIFY2(
        window.paintsDuringDrawing >= 10, qPrintable(QString::number(window.paintsDuringDrawing)));
}

QTEST_MAIN(InputOrderTest)
#include "input_order_test.moc"
