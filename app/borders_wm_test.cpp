// The windows' border icons as a window manager gets them (Xvfb with openbox, or with metacity
// where registered so): the Motif hints and size hints on each window from the moment its
// window-system window exists, unchanged once it is mapped, and the actions the manager then
// allows. Openbox keeps the minimise and maximise buttons of every window it lets resize whatever
// the Motif hints ask (its own choice), so for the sizeable close-only windows the hints are what
// is checked there; metacity follows the hints, and there those windows allow neither.

#include "app/About.h"
#include "app/Labs_Hello.h"
#include "app/Menu_Teoria.h"
#include "app/Ozenka_SU.h"
#include "app/Startup.h"
#include "app/Test2.h"
#include "canvas/Pacer.h"
#include "quiz/TestState.h"
#include "testsupport/Input.h"
#include "testsupport/WindowManager.h"

#include <QGuiApplication>
#include <QTest>
#include <optional>
#include <xcb/xcb.h>

namespace {

// Motif window manager hints: function and decoration bits.
enum : quint32 {
    FuncResize = 1u << 1,
    FuncMove = 1u << 2,
    FuncMinimize = 1u << 3,
    FuncMaximize = 1u << 4,
    FuncClose = 1u << 5,
    DecorTitle = 1u << 3,
    DecorMenu = 1u << 4,
    DecorMinimize = 1u << 5,
    DecorMaximize = 1u << 6,
};

xcb_connection_t* Connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(const char* name)
{
    xcb_connection_t* c = Connection();
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, false, quint16(qstrlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

// A 32-bit property of a window as the X server holds it; empty when it is not set.
QList<quint32> Property(xcb_window_t window, const char* name)
{
    xcb_connection_t* c = Connection();
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c,
        xcb_get_property(c, false, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr);
    QList<quint32> values;
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply));
        values = QList<quint32>(data, data + xcb_get_property_value_length(reply) / 4);
    }
    free(reply);
    return values;
}

// The name of the window manager that has taken over the display, as it gives it on its check
// window; empty while none has.
QString ManagerName()
{
    xcb_connection_t* c = Connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const QList<quint32> check = Property(root, "_NET_SUPPORTING_WM_CHECK");
    if (check.isEmpty())
        return {};
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c,
        xcb_get_property(c, false, check[0], Atom("_NET_WM_NAME"), Atom("UTF8_STRING"), 0, 64),
        nullptr);
    QString name;
    if (reply && reply->format == 8)
        name = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
            xcb_get_property_value_length(reply));
    free(reply);
    return name;
}

QStringList AllowedActions(QWidget* w)
{
    xcb_connection_t* c = Connection();
    QStringList names;
    for (const quint32 atom : Property(xcb_window_t(w->winId()), "_NET_WM_ALLOWED_ACTIONS")) {
        xcb_get_atom_name_reply_t* reply
            = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr);
        if (reply)
            names << QString::fromLatin1(
                xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply));
        free(reply);
    }
    return names;
}

QWidget* WindowNamed(const QString& name)
{
    QWidget* const windows[] = { FormHello, FormMenu, FormOzenka, FormTest2, &AboutWindow() };
    for (QWidget* w : windows) {
        if (w && w->objectName() == name)
            return w;
    }
    return nullptr;
}

struct Hints
{
    quint32 functions = 0;
    quint32 decorations = 0;
    bool fixedSize = false;
};

Hints HintsOf(QWidget* w)
{
    Hints hints;
    const QList<quint32> motif = Property(xcb_window_t(w->winId()), "_MOTIF_WM_HINTS");
    if (motif.size() >= 3) {
        hints.functions = (motif[0] & 1u) ? motif[1] : ~0u;
        hints.decorations = (motif[0] & 2u) ? motif[2] : ~0u;
    }
    // WM_NORMAL_HINTS: flags, four obsolete fields, minimum width and height, maximum width and
    // height, ...
    const QList<quint32> size = Property(xcb_window_t(w->winId()), "WM_NORMAL_HINTS");
    constexpr quint32 minSize = 1u << 4, maxSize = 1u << 5;
    hints.fixedSize = size.size() >= 9 && (size[0] & minSize) && (size[0] & maxSize)
        && size[5] == size[7] && size[6] == size[8];
    return hints;
}

void CheckHints(QWidget* w, bool closeOnly, bool sizeable, const char* when)
{
    const Hints hints = HintsOf(w);
    const QByteArray what = w->objectName().toLatin1() + ' ' + when;
    QVERIFY2(hints.functions & FuncClose, what + ": no close function");
    QVERIFY2(hints.functions & FuncMove, what + ": no move function");
    QVERIFY2((hints.decorations & DecorTitle) && (hints.decorations & DecorMenu),
        what + ": no title bar with its menu");
    QVERIFY2(bool(hints.functions & FuncMinimize) == !closeOnly, what + ": minimise function");
    QVERIFY2(bool(hints.functions & FuncMaximize) == !closeOnly, what + ": maximise function");
    QVERIFY2(bool(hints.decorations & DecorMinimize) == !closeOnly, what + ": minimise button");
    QVERIFY2(bool(hints.decorations & DecorMaximize) == !closeOnly, what + ": maximise button");
    QVERIFY2(hints.fixedSize == !sizeable, what + ": size hints");
    if (sizeable)
        QVERIFY2(hints.functions & FuncResize, what + ": no resize function");
}

} // namespace

class BordersWmTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void borderIcons_data();
    void borderIcons();

private:
    testsupport::WindowManager m_windowManager;
    std::optional<canvas::ScopedPacer<canvas::InstantPacer>> m_pacer;
};

void BordersWmTest::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X display (run under xvfb-run)");
    QVERIFY(Connection());
    const testsupport::Manager manager = testsupport::ManagerOfRun();
    QVERIFY(m_windowManager.Start(manager));
    const QString expected = manager == testsupport::Manager::Metacity ? QStringLiteral("Metacity")
                                                                       : QStringLiteral("Openbox");
    QTRY_COMPARE_WITH_TIMEOUT(ManagerName(), expected, testsupport::kWindowManagerWaitMs);
    InitApplication();
    m_pacer.emplace();
    // As at start-up: the lab selection window gets its window-system window while the splash is
    // held, the others when first shown.
    CreateWindowSet(true);
    Run().Nomer = 1;
    Run().Soname = QStringLiteral("ИВАНОВ");
    Run().Group = QStringLiteral("С-21");
}

void BordersWmTest::cleanupTestCase()
{
    DestroyWindowSet();
    Run().ClearAttempt();
    m_windowManager.Stop();
}

void BordersWmTest::borderIcons_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("closeOnly");
    QTest::addColumn<bool>("sizeable");
    // _NET_WM_ACTION_… the manager must allow, and must not.
    QTest::addColumn<QStringList>("allowed");
    QTest::addColumn<QStringList>("refused");

    using testsupport::Manager;
    struct Row
    {
        Manager manager;
        const char* tag;
        const char* window;
        bool closeOnly;
        bool sizeable;
        const char* allowed;
        const char* refused;
    };
    static const char* const all = "CLOSE MOVE RESIZE MINIMIZE MAXIMIZE_HORZ MAXIMIZE_VERT";
    // Openbox allows minimise on every window and maximise on every one it lets resize: what it
    // allows the close-only windows beyond the close box is its own choice, not checked.
    static const Row rows[] = {
        { Manager::Openbox, "lab selection: sizeable, close box only", "FormHello", true, true,
            "CLOSE MOVE RESIZE", "" },
        { Manager::Openbox, "theory: close, minimise, maximise", "FormMenu", false, true, all, "" },
        { Manager::Openbox, "result: sizeable, close box only", "FormOzenka", true, true,
            "CLOSE MOVE RESIZE", "" },
        { Manager::Openbox, "test: close, minimise, maximise", "FormTest2", false, true, all, "" },
        { Manager::Openbox, "about: fixed size, close box only", "FormAbout", true, false,
            "CLOSE MOVE", "RESIZE MAXIMIZE_HORZ MAXIMIZE_VERT" },
        { Manager::Metacity, "lab selection: sizeable, close box only", "FormHello", true, true,
            "CLOSE MOVE RESIZE", "MINIMIZE MAXIMIZE_HORZ MAXIMIZE_VERT" },
        { Manager::Metacity, "theory: close, minimise, maximise", "FormMenu", false, true, all,
            "" },
        { Manager::Metacity, "result: sizeable, close box only", "FormOzenka", true, true,
            "CLOSE MOVE RESIZE", "MINIMIZE MAXIMIZE_HORZ MAXIMIZE_VERT" },
        { Manager::Metacity, "test: close, minimise, maximise", "FormTest2", false, true, all, "" },
        { Manager::Metacity, "about: fixed size, close box only", "FormAbout", true, false,
            "CLOSE MOVE", "RESIZE MINIMIZE MAXIMIZE_HORZ MAXIMIZE_VERT" },
    };
    const auto actions = [](const char* names) {
        QStringList list;
        for (const QString& name : QString::fromLatin1(names).split(u' ', Qt::SkipEmptyParts))
            list << QStringLiteral("_NET_WM_ACTION_") + name;
        return list;
    };
    for (const Row& row : rows) {
        if (row.manager == testsupport::ManagerOfRun())
            QTest::newRow(row.tag) << QString::fromLatin1(row.window) << row.closeOnly
                                   << row.sizeable << actions(row.allowed) << actions(row.refused);
    }
}

void BordersWmTest::borderIcons()
{
    QFETCH(QString, window);
    QFETCH(bool, closeOnly);
    QFETCH(bool, sizeable);
    QFETCH(QStringList, allowed);
    QFETCH(QStringList, refused);
    QWidget* w = WindowNamed(window);
    QVERIFY(w);
    w->winId(); // the window-system window, not yet mapped: what the manager will find
    CheckHints(w, closeOnly, sizeable, "before mapping");
    if (QTest::currentTestFailed())
        return;

    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w, testsupport::kWindowManagerWaitMs));
    QStringList actions;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(actions = AllowedActions(w)).isEmpty(), testsupport::kWindowManagerWaitMs);
    CheckHints(w, closeOnly, sizeable, "mapped");
    if (QTest::currentTestFailed())
        return;
    const QByteArray got = actions.join(u' ').toLatin1();
    for (const QString& action : std::as_const(allowed))
        QVERIFY2(actions.contains(action), action.toLatin1() + " not allowed: " + got);
    for (const QString& action : std::as_const(refused))
        QVERIFY2(!actions.contains(action), action.toLatin1() + " allowed: " + got);
    w->hide();
}

QTEST_MAIN(BordersWmTest)
#include "borders_wm_test.moc"
