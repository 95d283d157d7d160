#include "Form.h"
#include "WindowDesign.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHash>
#include <QIcon>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace ui {

namespace {

constexpr unsigned kLabelFlags = FixedSize | Centred | WordWrap;

QWidget* MakePlain(QWidget* parent, const ControlRow& row)
{
    switch (row.kind) {
    case ControlKind::Label:
        // Placed and fitted to its text by MakeLabel itself.
        return MakeLabel(parent, row.name, Text(row.text), row.bounds,
            row.font ? FontOf(*row.font) : parent->font(), row.color.value_or(kWindowText),
            row.flags & kLabelFlags, row.anchors);
    case ControlKind::Picture:
        return new Picture(parent, QLatin1String(row.resource),
            (row.flags & NaturalPicture) ? Picture::Natural : Picture::Stretched);
    case ControlKind::Bevel:
        return new Bevel(parent, (row.flags & RaisedBevel) ? Bevel::Raised : Bevel::Lowered);
    case ControlKind::Panel:
        return new QGroupBox(parent);
    case ControlKind::Edit:
        return new QLineEdit(parent);
    case ControlKind::Button: {
        auto* button = new QPushButton(Text(row.text), parent);
        if (row.resource)
            button->setIcon(QIcon(QLatin1String(row.resource)));
        return button;
    }
    case ControlKind::List:
    case ControlKind::Surface:
    case ControlKind::ToolBar:
    case ControlKind::ScrollBox:
    case ControlKind::Shape:
        break;
    }
    qFatal("control %s needs a maker", row.name);
}

void SetButtonFlags(QWidget* w, unsigned flags)
{
    auto* button = qobject_cast<QPushButton*>(w);
    if (!button)
        return;
    if (flags & NoAutoDefault)
        button->setAutoDefault(false);
    if (flags & DefaultButton)
        button->setDefault(true);
}

void SetBackground(QWidget* w, quint32 bgr)
{
    SetBackgroundColor(w, bgr);
    // A scroll box shows its viewport, not itself.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
        SetBackgroundColor(area->viewport(), bgr);
}

void MakeControl(QWidget* window, const ControlRow& row)
{
    QWidget* parent = row.parent ? FindControl(window, row.parent) : window;
    QWidget* w = row.make ? row.make(parent, row) : MakePlain(parent, row);
    Q_ASSERT(w->inherits(ClassOf(row.kind)));
    w->setObjectName(QLatin1String(row.name));
    const bool label = row.kind == ControlKind::Label && !row.make;
    if (!label) {
        if (row.font)
            w->setFont(FontOf(*row.font));
        if (row.color)
            SetTextColor(w, *row.color);
    }
    if (row.flags & UpperCase) {
        Q_ASSERT(qobject_cast<QLineEdit*>(w));
        auto* edit = qobject_cast<QLineEdit*>(w);
        if (row.flags & PrintableOnly)
            SetPrintableUpperCase(edit);
        else
            SetUpperCase(edit);
    }
    if (row.background)
        SetBackground(w, *row.background);
    if (row.flags & HandCursor)
        w->setCursor(Qt::PointingHandCursor);
    SetButtonFlags(w, row.flags);
    if (!label)
        SetBounds(w, row.bounds, row.anchors);
    if (!row.accessibleName.empty())
        w->setAccessibleName(Text(row.accessibleName));
    if (!row.description.empty())
        w->setAccessibleDescription(Text(row.description));
    if (row.flags & Hidden)
        w->hide();
    if (row.flags & CoversSiblings)
        DisableCoveredWhileShown(w);
}

// The shared icons go with the application.
struct IconKeeper : QObject
{
    using QObject::QObject;
    QHash<QString, QIcon> icons;
};

void SetWindowProperties(QWidget* window, const WindowDesign& design)
{
    window->setObjectName(QLatin1String(design.name));
    if (!design.caption.empty())
        window->setWindowTitle(Text(design.caption));
    if (design.icon)
        window->setWindowIcon(SharedIcon(design.icon));
    auto* form = qobject_cast<Form*>(window);
    if (!form) {
        Q_ASSERT(design.border == Border::None && !design.color);
        window->resize(design.outer);
        return;
    }
    form->SetOuterSize(design.outer.width(), design.outer.height());
    if (!design.minimumOuter.isEmpty())
        form->SetMinimumOuterSize(design.minimumOuter.width(), design.minimumOuter.height());
    if (design.color)
        form->SetColor(*design.color);
    form->SetBorder(design.border == Border::Sizeable, design.borderIcons);
}

} // namespace

QIcon SharedIcon(const char* path)
{
    static QPointer<IconKeeper> keeper;
    if (!keeper)
        keeper = new IconKeeper(QCoreApplication::instance());
    const QString file = QLatin1String(path);
    auto it = keeper->icons.constFind(file);
    if (it == keeper->icons.constEnd())
        it = keeper->icons.insert(file, QIcon(file));
    return *it;
}

const char* ClassOf(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Label:
        return "QLabel";
    case ControlKind::Picture:
        return "ui::Picture";
    case ControlKind::Bevel:
        return "ui::Bevel";
    case ControlKind::Panel:
        return "QGroupBox";
    case ControlKind::Edit:
        return "QLineEdit";
    case ControlKind::Button:
        return "QPushButton";
    case ControlKind::List:
        return "QListWidget";
    case ControlKind::Surface:
        return "canvas::Chart";
    case ControlKind::ToolBar:
        return "QToolBar";
    case ControlKind::ScrollBox:
        return "QScrollArea";
    case ControlKind::Shape:
        return "QWidget";
    }
    Q_UNREACHABLE();
}

void BuildWindow(QWidget* window, const WindowDesign& design)
{
    SetWindowProperties(window, design);
    for (const ControlRow& row : design.controls)
        MakeControl(window, row);
}

QWidget* FindControl(const QWidget* window, const char* name)
{
    QWidget* w = window->findChild<QWidget*>(QLatin1String(name));
    Q_ASSERT_X(w, "FindControl", name);
    return w;
}

} // namespace ui
