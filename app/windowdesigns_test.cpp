// Every window against its design table: each control is there with its row's name, class,
// bounds, anchors, font, colours, caption and accessible texts, in the row's stacking place.

#include "app/About.h"
#include "app/Labs_Hello.h"
#include "app/Menu_Teoria.h"
#include "app/Ozenka_SU.h"
#include "app/Startup.h"
#include "app/Test2.h"
#include "app/Zastavka.h"
#include "ui/Access.h"
#include "ui/Form.h"
#include "ui/TextWidth.h"
#include "ui/WindowDesign.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <array>
#include <cmath>
#include <memory>

namespace {

struct WindowEntry
{
    const char* name;
    QWidget* (*make)();
    const ui::WindowDesign& (*design)();
};

template <typename T> QWidget* Make()
{
    return new T;
}

const std::array<WindowEntry, 6> kWindows { {
    { "splash", Make<TFormZast>, FormZastDesign },
    { "lab selection", Make<TFormHello>, FormHelloDesign },
    { "theory", Make<TFormMenu>, FormMenuDesign },
    { "test", Make<TFormTest2>, FormTest2Design },
    { "result", Make<TFormOzenka>, FormOzenkaDesign },
    { "about", Make<TFormAbout>, FormAboutDesign },
} };

QWidget* ParentOf(QWidget* window, const ui::ControlRow& row)
{
    return row.parent ? window->findChild<QWidget*>(QLatin1String(row.parent)) : window;
}

bool SizedToText(const ui::ControlRow& row)
{
    return row.kind == ui::ControlKind::Label && !(row.flags & ui::FixedSize);
}

// One axis of a control whose parent grew by `delta` from `was`: what its anchors make of it.
void Follow(int& pos, int& len, int was, int delta, bool low, bool high)
{
    if (low && high) {
        len += delta;
    } else if (high) {
        pos += delta;
    } else if (!low) {
        pos = int(std::lround((pos + len / 2.0) * (was + delta) / was - len / 2.0));
    }
}

// Anchoring follows resize events, which a hidden window does not get: applied by hand, parents
// first.
void ApplyAnchorsBelow(QWidget* w)
{
    ui::ApplyAnchors(w);
    for (QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        ApplyAnchorsBelow(child);
}

QPalette::ColorRole TextRole(ui::ControlKind kind)
{
    switch (kind) {
    case ui::ControlKind::Edit:
    case ui::ControlKind::List:
        return QPalette::Text;
    case ui::ControlKind::Button:
        return QPalette::ButtonText;
    default:
        return QPalette::WindowText;
    }
}

} // namespace

class WindowDesignsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { InitApplication(); }

    void window_data();
    void window();
    void control_data();
    void control();
    void anchors_data() { control_data(); }
    void anchors();
};

void WindowDesignsTest::window_data()
{
    QTest::addColumn<int>("window");
    for (std::size_t i = 0; i < kWindows.size(); ++i)
        QTest::newRow(kWindows[i].name) << int(i);
}

void WindowDesignsTest::window()
{
    QFETCH(int, window);
    const WindowEntry& entry = kWindows[std::size_t(window)];
    const ui::WindowDesign& design = entry.design();
    std::unique_ptr<QWidget> w(entry.make());
    QCOMPARE(w->objectName(), QLatin1String(design.name));
    if (!design.caption.empty())
        QCOMPARE(w->windowTitle(), ui::Text(design.caption));
    if (design.icon)
        QVERIFY(!w->windowIcon().isNull());
    const QSize frame = design.border == ui::Border::None ? QSize(0, 0) : ui::kFrame;
    QCOMPARE(w->size() + frame, design.outer);
    if (!design.minimumOuter.isEmpty())
        QCOMPARE(w->minimumSize() + frame, design.minimumOuter);
    const bool fixed = w->minimumSize() == w->maximumSize();
    QCOMPARE(fixed, design.border == ui::Border::Single);
    if (design.color) {
        QCOMPARE(w->palette().color(QPalette::Window), ui::ColorFromBgr(*design.color));
        QVERIFY(w->autoFillBackground());
    }
    if (design.border == ui::Border::None) {
        QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
    } else {
        QCOMPARE(bool(w->windowFlags() & Qt::WindowMinimizeButtonHint),
            bool(design.borderIcons & ui::MinimizeBox));
        QCOMPARE(bool(w->windowFlags() & Qt::WindowMaximizeButtonHint),
            bool(design.borderIcons & ui::MaximizeBox));
    }
}

void WindowDesignsTest::control_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("row");
    for (std::size_t i = 0; i < kWindows.size(); ++i) {
        const std::span<const ui::ControlRow> rows = kWindows[i].design().controls;
        for (std::size_t r = 0; r < rows.size(); ++r)
            QTest::addRow("%s: %s", kWindows[i].name, rows[r].name) << int(i) << int(r);
    }
}

void WindowDesignsTest::control()
{
    QFETCH(int, window);
    QFETCH(int, row);
    const WindowEntry& entry = kWindows[std::size_t(window)];
    const std::span<const ui::ControlRow> rows = entry.design().controls;
    const ui::ControlRow& c = rows[std::size_t(row)];
    std::unique_ptr<QWidget> form(entry.make());
    QWidget* parent = ParentOf(form.get(), c);
    QVERIFY(parent);
    auto* w = parent->findChild<QWidget*>(QLatin1String(c.name), Qt::FindDirectChildrenOnly);
    QVERIFY(w);
    QVERIFY2(w->inherits(ui::ClassOf(c.kind)), w->metaObject()->className());

    // Stacking: above every control of the same parent that comes before it in the table.
    const QObjectList siblings = parent->children();
    for (int before = 0; before < row; ++before) {
        const ui::ControlRow& b = rows[std::size_t(before)];
        if (ParentOf(form.get(), b) != parent)
            continue;
        QObject* under = parent->findChild<QWidget*>(QLatin1String(b.name));
        QVERIFY2(siblings.indexOf(under) < siblings.indexOf(w), b.name);
    }

    if (SizedToText(c)) {
        auto* label = static_cast<QLabel*>(w);
        QCOMPARE(w->geometry(),
            QRect(c.bounds.topLeft(), QSize(ui::TextWidth(label), label->sizeHint().height())));
    } else {
        QCOMPARE(w->geometry(), c.bounds);
    }
    QCOMPARE(ui::AnchorsOf(w), c.anchors);

    const QFont expected = c.font ? ui::FontOf(*c.font) : parent->font();
    const QFont font = w->font();
    QCOMPARE(font.families().value(0), expected.families().value(0));
    QCOMPARE(font.pixelSize(), expected.pixelSize());
    QCOMPARE(font.bold(), expected.bold());
    QCOMPARE(font.italic(), expected.italic());
    QCOMPARE(font.underline(), expected.underline());

    if (c.color || c.kind == ui::ControlKind::Label) {
        QCOMPARE(w->palette().color(TextRole(c.kind)),
            ui::ColorFromBgr(c.color.value_or(ui::kWindowText)));
    }
    if (c.background) {
        QCOMPARE(w->palette().color(QPalette::Window), ui::ColorFromBgr(*c.background));
        QVERIFY(w->autoFillBackground());
    }
    if (auto* label = qobject_cast<QLabel*>(w))
        QCOMPARE(label->text(), ui::Text(c.text));
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        QCOMPARE(button->text(), ui::Text(c.text));
        if (c.resource)
            QVERIFY(!button->icon().isNull());
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(QStringLiteral("abc"));
        QCOMPARE(edit->text(),
            (c.flags & ui::UpperCase) ? QStringLiteral("ABC") : QStringLiteral("abc"));
    }
    if (!c.accessibleName.empty())
        QCOMPARE(w->accessibleName(), ui::Text(c.accessibleName));
    if (!c.description.empty())
        QCOMPARE(w->accessibleDescription(), ui::Text(c.description));
    QCOMPARE(w->isHidden(), bool(c.flags & ui::Hidden));
    QCOMPARE(ui::IsCovering(w), bool(c.flags & ui::CoversSiblings));
    if (c.flags & ui::HandCursor)
        QCOMPARE(w->cursor().shape(), Qt::PointingHandCursor);
}

void WindowDesignsTest::anchors()
{
    QFETCH(int, window);
    QFETCH(int, row);
    const WindowEntry& entry = kWindows[std::size_t(window)];
    const ui::ControlRow& c = entry.design().controls[std::size_t(row)];
    std::unique_ptr<QWidget> form(entry.make());
    QWidget* parent = ParentOf(form.get(), c);
    QWidget* w = parent->findChild<QWidget*>(QLatin1String(c.name), Qt::FindDirectChildrenOnly);
    const QRect before = w->geometry();
    const QSize parentBefore = parent->size();

    form->resize(form->size() + QSize(64, 48));
    if (form->size() == parentBefore && parent == form.get())
        QSKIP("a window of fixed size");
    ApplyAnchorsBelow(form.get());

    const QSize grown = parent->size() - parentBefore;
    int x = before.x(), width = before.width(), y = before.y(), height = before.height();
    Follow(x, width, parentBefore.width(), grown.width(), bool(c.anchors & ui::Anchor::Left),
        bool(c.anchors & ui::Anchor::Right));
    Follow(y, height, parentBefore.height(), grown.height(), bool(c.anchors & ui::Anchor::Top),
        bool(c.anchors & ui::Anchor::Bottom));
    QCOMPARE(w->geometry(), QRect(x, y, width, height));
}

QTEST_MAIN(WindowDesignsTest)
#include "windowdesigns_test.moc"
