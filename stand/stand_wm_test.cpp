// The link bench driven as a student drives it, by keys through the X server (Xvfb with openbox,
// input by xdotool): each ready situation chosen, loaded and run by the keyboard, its ladder and
// states against the engine's own trace; the whole tab order; a unit chosen on the ladder.

#include "stand/LadderView.h"
#include "stand/Situations.h"
#include "stand/StandTestSupport.h"
#include "stand/StandWindow.h"
#include "testsupport/WindowManager.h"
#include "ui/Look.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <memory>

namespace {

using testsupport::Xdotool;

bool Keys(const QStringList& keys)
{
    const bool done = Xdotool(
        QStringList { QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30") }
        + keys);
    QTest::qWait(100);
    return done;
}

bool Activate(QWidget* window)
{
    const bool done = Xdotool({ QStringLiteral("windowactivate"), QStringLiteral("--sync"),
        QString::number(window->winId()) });
    QTest::qWait(100);
    return done && QTest::qWaitForWindowActive(window, 5000);
}

QString FocusName()
{
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

} // namespace

class StandWmTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        ui::ApplyProgramLook();
        QVERIFY(m_wm.Start());
    }
    void cleanupTestCase() { m_wm.Stop(); }
    void init()
    {
        m_window = std::make_unique<stand::StandWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QVERIFY(Activate(m_window.get()));
    }
    void cleanup() { m_window.reset(); }

    void situationByKeys_data();
    void situationByKeys();
    void tabOrderReachesEveryControl();
    void unitChosenOnTheLadderShowsItsBits();

private:
    testsupport::WindowManager m_wm;
    std::unique_ptr<stand::StandWindow> m_window;
};

void StandWmTest::situationByKeys_data()
{
    QTest::addColumn<int>("situation");
    for (std::size_t i = 0; i < stand::kSituations.size(); ++i)
        QTest::newRow(stand::kSituations[i].file) << int(i);
}

// Home and Down choose the situation, Space on the load button loads it, End on the speed picks
// the fastest, Space on the time button runs it to its end.
void StandWmTest::situationByKeys()
{
    QFETCH(int, situation);
    stand::StandWindow& w = *m_window;
    QCOMPARE(FocusName(), QStringLiteral("SituationBox"));
    QStringList keys { QStringLiteral("Home") };
    for (int i = 0; i < situation; ++i)
        keys << QStringLiteral("Down");
    keys << QStringLiteral("Tab") << QStringLiteral("space");
    QVERIFY(Keys(keys));
    QCOMPARE(w.SituationBox->currentIndex(), situation);
    QVERIFY(w.Model().rowCount() == 0 && !w.ended());
    while (FocusName() != QStringLiteral("SpeedBox")) {
        QVERIFY(Keys({ QStringLiteral("Tab") }));
        QVERIFY2(FocusName() != QStringLiteral("SituationBox"), "the speed is in the tab order");
    }
    QVERIFY(
        Keys({ QStringLiteral("End"), QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab") }));
    QCOMPARE(FocusName(), QStringLiteral("PlayButton"));
    QVERIFY(Keys({ QStringLiteral("space") }));
    QTRY_VERIFY_WITH_TIMEOUT(w.ended(), 60000);
    siglink::Simulation engine(stand::kSeed);
    standtest::CompareRows(w.Model().rows(),
        standtest::EngineRows(
            stand::SituationText(stand::kSituations[std::size_t(situation)]), &engine));
    QCOMPARE(w.ShownState('A', QStringLiteral("LSC")),
        engine.state(siglink::Side::A, siglink::Block::LSC));
    QCOMPARE(w.ShownState('B', QStringLiteral("LSC")),
        engine.state(siglink::Side::B, siglink::Block::LSC));
    QCOMPARE(w.ShownState('B', QStringLiteral("IAC")),
        engine.state(siglink::Side::B, siglink::Block::IAC));
}

// Tab goes once round every control, top to bottom and A before the ladder before B, each shown
// when it has the focus.
void StandWmTest::tabOrderReachesEveryControl()
{
    QStringList order;
    for (int i = 0; i < 200; ++i) {
        QWidget* f = QApplication::focusWidget();
        QVERIFY(f);
        QVERIFY2(!f->visibleRegion().isEmpty(), qPrintable(f->objectName()));
        if (!order.isEmpty() && f->objectName() == order.first())
            break;
        order << f->objectName();
        QVERIFY(Keys({ QStringLiteral("Tab") }));
    }
    int focusable = 0;
    for (QWidget* c : m_window->findChildren<QWidget*>()) {
        if (c->isVisible() && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus)
            && !c->objectName().isEmpty() && !c->objectName().startsWith(QLatin1String("qt_"))
            && !c->focusProxy()) {
            ++focusable;
            QVERIFY2(order.contains(c->objectName()), qPrintable(c->objectName()));
        }
    }
    QCOMPARE(order.size(), focusable);
    const QStringList landmarks { "SituationBox", "LoadButton", "SaveCaptureButton", "PlayButton",
        "SpeedBox", "RateBox", "A_power-on", "A_msu", "SetValueA", "Ladder", "B_power-on", "B_set",
        "DelayBox", "CorruptButton", "RestoreButton", "UnitDetail", "CloseButton" };
    qsizetype last = -1;
    for (const QString& name : landmarks) {
        const qsizetype at = order.indexOf(name);
        QVERIFY2(at > last, qPrintable(name + " out of order: " + order.join(u' ')));
        last = at;
    }
}

// On the ladder the arrows choose a unit; the pane below shows its fields, octets and line bits.
void StandWmTest::unitChosenOnTheLadderShowsItsBits()
{
    m_window->LoadSituation(0);
    m_window->RunToEnd();
    m_window->Ladder().setFocus(Qt::TabFocusReason);
    QVERIFY(Keys({ QStringLiteral("Home"), QStringLiteral("End") }));
    const QModelIndex current = m_window->Ladder().currentIndex();
    QVERIFY(current.isValid());
    const stand::LadderRow& row = m_window->Model().row(current.row());
    QCOMPARE(current.row(), m_window->Model().rowCount() - 1);
    const QString shown = m_window->UnitDetail->toPlainText();
    QVERIFY2(shown.contains(stand::Sentence(row)), qPrintable(shown));
    // Up to the last MSU sent: its octets and the zeros the sender put in.
    while (
        m_window->Model().row(m_window->Ladder().currentIndex().row()).unit != stand::UnitKind::Msu)
        QVERIFY(Keys({ QStringLiteral("Up") }));
    const QString msu = m_window->UnitDetail->toPlainText();
    QVERIFY2(msu.contains(QStringLiteral("Проверочные биты CK")), qPrintable(msu));
    QVERIFY2(msu.contains(QStringLiteral("вставленных нулей")), qPrintable(msu));
    QVERIFY2(msu.contains(QStringLiteral("[0]")), qPrintable(msu));
}

QTEST_MAIN(StandWmTest)
#include "stand_wm_test.moc"
