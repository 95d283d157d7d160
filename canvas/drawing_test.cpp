/*
 * Checks how RunAfterDrawing puts actions off: with no DrawingScope alive the action runs inside
 * the call, otherwise it waits for the outermost scope to be destroyed and runs in the order of
 * queueing. The tests write to a flag or a log and read it after the scopes have closed, so the
 * closing braces are themselves steps under test.
 */
#include "canvas/Drawing.h"

#include <QStringList>
#include <QTest>

using canvas::DrawingRunning;
using canvas::DrawingScope;
using canvas::RunAfterDrawing;

class DrawingTest : public QObject
{
    Q_OBJECT

private slots:
    void runsAtOnceWithoutADrawing();
    void waitsForTheOutermostDrawingInOrder();
    void aDeferredDrawingRunsToItsEndBeforeTheNextAction();
};

void DrawingTest::runsAtOnceWithoutADrawing()
{
    bool ran = false;
    QVERIFY(!DrawingRunning());
    RunAfterDrawing([&ran] { ran = true; });
    QVERIFY(ran);
}

void DrawingTest::waitsForTheOutermostDrawingInOrder()
{
    QStringList log;
    {
        DrawingScope outer;
        QVERIFY(DrawingRunning());
        RunAfterDrawing([&] { log << "close"; });
        {
            DrawingScope inner; // e.g. a handler that calls another drawing's first step
            // DrawingRunning() is read when the action runs, not when it is queued; the expected 0
            // shows that the drawing already counts as over by then.
            RunAfterDrawing(
                [&] { log << QStringLiteral("resize, drawing %1").arg(DrawingRunning()); });
        }
        QVERIFY(DrawingRunning());
        QVERIFY(log.isEmpty());
        log << "drawing ends";
    }
    QCOMPARE(log, QStringList({ "drawing ends", "close", "resize, drawing 0" }));
    QVERIFY(!DrawingRunning());
}

// A deferred click that starts a drawing of its own: what it defers comes after what was
// already waiting, and nothing starts inside it.
void DrawingTest::aDeferredDrawingRunsToItsEndBeforeTheNextAction()
{
    QStringList log;
    const auto play = [&](const QString& name) {
        DrawingScope drawing;
        log << name + " starts";
        // name is copied because this action runs after play has returned; log outlives all the
        // scopes, so a reference is enough.
        RunAfterDrawing([&, name] { log << "after " + name; });
        log << name + " ends";
    };
    {
        DrawingScope first;
        RunAfterDrawing([&] { play("second"); });
        RunAfterDrawing([&] { log << "key"; });
        RunAfterDrawing([&] { play("third"); });
    }
    QCOMPARE(log,
        QStringList({ "second starts", "second ends", "key", "third starts", "third ends",
            "after second", "after third" }));
}

QTEST_MAIN(DrawingTest)
#include "drawing_test.moc"
