// The test window under a real window manager (Xvfb with openbox, input by xdotool): where it
// opens, how it follows a resize made with the frame, and that the manager's activations leave the
// run alone. Under the offscreen platform none of this is exercised.

#include "app/TestStandIns.h"
#include "canvas/Pacer.h"
#include "quiz/TestRun.h"
#include "quiz/TestState.h"
#include "testsupport/Input.h"
#include "testsupport/WindowManager.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <optional>

namespace {

void Xdotool(const QStringList& args)
{
    QVERIFY(testsupport::Xdotool(args));
}

QString Id(QWidget* w)
{
    return QString::number(w->winId());
}

} // namespace

class Test2WmTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void opensInTheTheoryPlaceAndFollowsTheFrame();

private:
    testsupport::WindowManager m_windowManager;
    std::unique_ptr<TestStandIns> m_windows;
    std::optional<canvas::ScopedPacer<canvas::InstantPacer>> m_pacer;
};

void Test2WmTest::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X display (run under xvfb-run)");
    QVERIFY(m_windowManager.Start());
    m_pacer.emplace();
    m_windows = std::make_unique<TestStandIns>();
}

void Test2WmTest::cleanupTestCase()
{
    m_windows.reset();
    m_windowManager.Stop();
}

void Test2WmTest::opensInTheTheoryPlaceAndFollowsTheFrame()
{
    ui::Form* theory = m_windows->theory.get();
    theory->SetOuterSize(708, 528);
    theory->move(150, 120);
    theory->show();
    QVERIFY(QTest::qWaitForWindowExposed(theory, testsupport::kWindowManagerWaitMs));
    QTest::qWait(200);
    const QRect place = theory->geometry();
    QCOMPARE(place.size(), QSize(700, 501));

    m_windows->OpenTest([&] {
        TFormTest2* t = FormTest2;
        QVERIFY(QTest::qWaitForWindowExposed(t, testsupport::kWindowManagerWaitMs));
        QTest::qWait(300); // whatever the manager answers has arrived
        QCOMPARE(t->geometry(), place);
        QCOMPARE(t->LabelVopros->y(), 220);
        QCOMPARE(t->LabelVopros->text(), Run().Voprosy[0].vopros);

        t->EditOtvet->setText(Run().Voprosy[0].otvet[0]);
        QTest::mouseClick(t->Dalee, Qt::LeftButton);
        QCOMPARE(Run().KolZadano, 2);
        const int nomer = Run().NomerVoprosa;

        // Another window comes to the front and goes; the test window is minimised and restored.
        QWidget other;
        other.setWindowTitle(QStringLiteral("other"));
        other.resize(200, 100);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other, testsupport::kWindowManagerWaitMs));
        Xdotool({ QStringLiteral("windowactivate"), QStringLiteral("--sync"), Id(&other) });
        other.close();
        Xdotool({ QStringLiteral("windowminimize"), QStringLiteral("--sync"), Id(t) });
        QTest::qWait(200);
        Xdotool({ QStringLiteral("windowactivate"), QStringLiteral("--sync"), Id(t) });
        QTest::qWait(300);
        QCOMPARE(Run().KolZadano, 2);
        QCOMPARE(Run().KolVerno, 1);
        QCOMPARE(Run().NomerVoprosa, nomer);

        // Narrower than 600 with the frame: the small layout.
        t->EditOtvet->setText(QStringLiteral("X"));
        Xdotool({ QStringLiteral("windowsize"), QStringLiteral("--sync"), Id(t),
            QStringLiteral("500"), QStringLiteral("400") });
        QTRY_COMPARE(t->width(), 500);
        QTRY_COMPARE(t->LabelVopros->y(), 144);
        QCOMPARE(t->Dalee->y(), 312);
        if (KindOf(Run().Voprosy[std::size_t(Run().NomerVoprosa)]) == VoprKind::PlainTyped)
            QCOMPARE(t->EditOtvet->text(), QStringLiteral("X"));
    });
    QVERIFY(!FormTest2->isVisible());
    QTRY_VERIFY(theory->isVisible());
}

QTEST_MAIN(Test2WmTest)
#include "Test2_wm_test.moc"
