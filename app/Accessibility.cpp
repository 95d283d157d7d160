#include "Accessibility.h"

#include "canvas/Chart.h"
#include "canvas/Drawing.h"
#include "ui/Access.h"
#include "ui/Controls.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <map>

namespace {

// Whether a student could press `w` now: shown, enabled, not under a panel, and not in a window
// that a modal window blocks. A reader can reach a hidden or blocked control; pressing it must do
// what a click on it could, nothing.
bool Operable(const QWidget* w)
{
    if (!w->isVisible() || !w->isEnabled() || ui::IsCovered(w))
        return false;
    const QWidget* modal = QApplication::activeModalWidget();
    return !modal || modal == w->window();
}

// Runs `action` on `target` from the event loop once the call that asked for it has returned, and
// after any drawing: the order of handling is that of a click. Nothing runs for a target that is
// not operable then.
void Later(QWidget* target, std::function<void()> action)
{
    if (!target || !Operable(target))
        return;
    QPointer<QWidget> guard(target);
    QTimer::singleShot(0, target, [guard, action = std::move(action)] {
        canvas::RunAfterDrawing([guard, action] {
            if (guard && Operable(guard))
                action();
        });
    });
}

// What the bridge reads as "showing" follows what a sighted student sees.
void Conceal(QAccessible::State& state, const QWidget* w)
{
    if (ui::IsCovered(w) || ui::IsReadAsPart(w)) {
        state.invisible = true;
        state.focusable = false;
    }
}

class ButtonAccess : public QAccessibleWidget
{
public:
    explicit ButtonAccess(QAbstractButton* button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            if (const QString name = widget()->accessibleName(); !name.isEmpty())
                return ui::SpokenRussian(name);
            return ui::SpokenText(button()->text());
        case QAccessible::Accelerator:
            return button()->shortcut().toString(QKeySequence::NativeText);
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (button()->isDown())
            s.pressed = true;
        if (button()->isCheckable()) {
            s.checkable = true;
            s.checked = button()->isChecked();
        }
        if (const auto* push = qobject_cast<const QPushButton*>(button());
            push && push->isDefault())
            s.defaultButton = true;
        Conceal(s, widget());
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (Operable(widget()))
            names << pressAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override
    {
        if (name != pressAction()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        QAbstractButton* b = button();
        Later(b, [b] { b->click(); });
    }

    QStringList keyBindingsForAction(const QString& name) const override
    {
        if (name == pressAction() && !button()->shortcut().isEmpty())
            return { button()->shortcut().toString(QKeySequence::NativeText) };
        return {};
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

// A surface that starts a drawing takes the focus and is pressed like a button; the others are
// images.
class ChartAccess : public QAccessibleWidget
{
public:
    explicit ChartAccess(canvas::Chart* chart)
        : QAccessibleWidget(chart, QAccessible::Graphic)
    {
    }

    QAccessible::Role role() const override
    {
        return StartsADrawing() ? QAccessible::Button : QAccessible::Graphic;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        Conceal(s, widget());
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (Pressable())
            names << pressAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override
    {
        if (name != pressAction() || !Pressable()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        auto* chart = static_cast<canvas::Chart*>(widget());
        Later(chart, [chart] { emit chart->clicked(); });
    }

private:
    // Such a surface takes the focus by Tab; the others are pictures.
    bool StartsADrawing() const { return widget()->focusPolicy() & Qt::TabFocus; }
    bool Pressable() const { return StartsADrawing() && Operable(widget()); }
};

class LabelAccess : public QAccessibleWidget
{
public:
    explicit LabelAccess(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            if (const QString name = widget()->accessibleName(); !name.isEmpty())
                return ui::SpokenRussian(name);
            return ui::SpokenRussian(static_cast<QLabel*>(widget())->text());
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        Conceal(s, widget());
        return s;
    }
};

class PictureAccess : public QAccessibleWidget
{
public:
    explicit PictureAccess(ui::Picture* picture)
        : QAccessibleWidget(picture, QAccessible::Graphic)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        const auto* picture = static_cast<const ui::Picture*>(widget());
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return picture->Title();
        if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty())
            return picture->Description();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        Conceal(s, widget());
        return s;
    }
};

// One row in use of the variant list: a checkable item named by its variant.
class VariantRowAccess : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    VariantRowAccess(QListWidget* list, int row)
        : m_list(list)
        , m_row(row)
    {
    }

    bool isValid() const override { return m_list && Item(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_list ? m_list->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_list.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        const QListWidgetItem* item = Item();
        if (!item)
            return {};
        if (t == QAccessible::Name)
            return ui::SpokenRussian(item->text());
        return {};
    }
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override
    {
        const QListWidgetItem* item = Item();
        if (!item)
            return {};
        const QRect r = m_list->visualItemRect(item);
        return QRect(m_list->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    // A check box: Qt 6.4's bridge does not pass on that a list item is checkable, and a screen
    // reader then never says whether a row is ticked.
    QAccessible::Role role() const override { return QAccessible::CheckBox; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        const QListWidgetItem* item = Item();
        if (!item)
            return s;
        s.checkable = true;
        s.checked = item->checkState() == Qt::Checked;
        s.selectable = true;
        s.selected = item->isSelected();
        s.focusable = true;
        s.focused = m_list->hasFocus() && m_list->currentRow() == m_row;
        const QRect shown = m_list->viewport()->rect();
        if (!m_list->isVisible() || ui::IsCovered(m_list))
            s.invisible = true;
        else if (!shown.intersects(m_list->visualItemRect(item)))
            s.offscreen = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return { toggleAction(), setFocusAction() }; }
    void doAction(const QString& name) override
    {
        QPointer<QListWidget> list = m_list;
        const int row = m_row;
        if (name == toggleAction()) {
            Later(list, [list, row] {
                if (QListWidgetItem* item = list->item(row);
                    item && (item->flags() & Qt::ItemIsEnabled))
                    item->setCheckState(
                        item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            });
        } else if (name == setFocusAction()) {
            Later(list, [list, row] {
                list->setCurrentRow(row);
                list->setFocus(Qt::OtherFocusReason);
            });
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QListWidgetItem* Item() const { return m_list ? m_list->item(m_row) : nullptr; }

    QPointer<QListWidget> m_list;
    int m_row;
};

class VariantListAccess : public QAccessibleWidget
{
public:
    explicit VariantListAccess(QListWidget* list)
        : QAccessibleWidget(list, QAccessible::List)
    {
        // The view tells of a tick as a change of its model, which says nothing to a reader that
        // sees rows: the row itself says it is now ticked or not.
        QObject::connect(list, &QListWidget::itemChanged, list, [this](QListWidgetItem* item) {
            if (!QAccessible::isActive())
                return;
            const int row = List()->row(item);
            // A row with a new variant is a new object to a reader, which then reads it when it
            // takes the focus, as it does not for an object it has already read there.
            if (auto it = m_rows.find(row); it != m_rows.end() && m_texts[row] != item->text()) {
                QAccessible::deleteAccessibleInterface(it->second);
                m_rows.erase(it);
                return;
            }
            const std::vector<int> rows = InUse();
            if (std::find(rows.begin(), rows.end(), row) == rows.end())
                return;
            QAccessible::State changed;
            changed.checked = true;
            QAccessibleStateChangeEvent event(Row(row), changed);
            QAccessible::updateAccessibility(&event);
        });
    }
    ~VariantListAccess() override
    {
        for (const auto& [row, id] : m_rows)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return int(InUse().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const std::vector<int> rows = InUse();
        if (index < 0 || index >= int(rows.size()))
            return nullptr;
        return Row(rows[std::size_t(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const std::vector<int> rows = InUse();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (Row(rows[i]) == child)
                return int(i);
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint at = List()->viewport()->mapFromGlobal(QPoint(x, y));
        const QListWidgetItem* item = List()->itemAt(at);
        if (!item || !(item->flags() & Qt::ItemIsEnabled))
            return nullptr;
        return Row(List()->row(item));
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.multiSelectable = true;
        Conceal(s, widget());
        return s;
    }

private:
    QListWidget* List() const { return static_cast<QListWidget*>(widget()); }

    // The rows a student can tick: an empty, disabled row is no variant.
    std::vector<int> InUse() const
    {
        std::vector<int> rows;
        for (int k = 0; k < List()->count(); ++k) {
            const QListWidgetItem* item = List()->item(k);
            if ((item->flags() & Qt::ItemIsEnabled) && !item->isHidden())
                rows.push_back(k);
        }
        return rows;
    }

    QAccessibleInterface* Row(int row) const
    {
        auto it = m_rows.find(row);
        if (it == m_rows.end()) {
            auto* iface = new VariantRowAccess(List(), row);
            it = m_rows.emplace(row, QAccessible::registerAccessibleInterface(iface)).first;
            m_texts[row] = List()->item(row)->text();
        }
        return QAccessible::accessibleInterface(it->second);
    }

    mutable std::map<int, QAccessible::Id> m_rows;
    mutable std::map<int, QString> m_texts; // each row's variant when its interface was made
};

// A message for a screen reader to say at once (ui::Announce).
class AnnouncementAccess : public QAccessibleWidget
{
public:
    explicit AnnouncementAccess(QWidget* note)
        : QAccessibleWidget(note, QAccessible::Notification)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        return ui::SpokenRussian(QAccessibleWidget::text(t));
    }
};

// Qt tells of a text field's caret when the field takes the focus, and of the focus only
// afterwards. Orca takes the caret's news for a move of the focus that needs no words, and then
// has nothing to say of the focus. Once the focus has been told, the caret is told once more:
// Orca passes over a caret event when a later one of the same field waits, and so reads the field
// as it takes the focus.
class CaretAfterFocus : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::FocusIn || !QAccessible::isActive())
            return false;
        if (auto* list = qobject_cast<QListWidget*>(watched)) {
            CurrentRowAfterFocus(list);
            return false;
        }
        if (!(qobject_cast<QLineEdit*>(watched) || qobject_cast<QTextEdit*>(watched)))
            return false;
        QPointer<QWidget> field(static_cast<QWidget*>(watched));
        QTimer::singleShot(0, field, [field] {
            if (!field || !field->hasFocus())
                return;
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(field);
            if (QAccessibleTextInterface* text = iface ? iface->textInterface() : nullptr) {
                QAccessibleTextCursorEvent caret(field, text->cursorPosition());
                QAccessible::updateAccessibility(&caret);
            }
        });
        return false;
    }

private:
    // The same for the variant list: Qt tells of its current row before the list's own focus,
    // and a reader then stays on the list. The row is told last.
    static void CurrentRowAfterFocus(QListWidget* watched)
    {
        QPointer<QListWidget> list(watched);
        QTimer::singleShot(0, list, [list] {
            if (!list || !list->hasFocus() || list->currentRow() < 0)
                return;
            int index = 0; // among the rows in use, as the list's interface counts its children
            for (int k = 0; k < list->currentRow(); ++k) {
                const QListWidgetItem* item = list->item(k);
                index += (item->flags() & Qt::ItemIsEnabled) && !item->isHidden();
            }
            QAccessibleEvent focus(list, QAccessible::Focus);
            focus.setChild(index);
            QAccessible::updateAccessibility(&focus);
        });
    }
};

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    if (auto* w = qobject_cast<QWidget*>(object); w && ui::IsAnnouncement(w))
        return new AnnouncementAccess(w);
    if (auto* chart = qobject_cast<canvas::Chart*>(object))
        return new ChartAccess(chart);
    if (qobject_cast<QPushButton*>(object) || qobject_cast<QToolButton*>(object))
        return new ButtonAccess(static_cast<QAbstractButton*>(object));
    if (auto* label = qobject_cast<QLabel*>(object))
        return new LabelAccess(label);
    if (auto* picture = qobject_cast<ui::Picture*>(object))
        return new PictureAccess(picture);
    if (auto* list = qobject_cast<QListWidget*>(object))
        return new VariantListAccess(list);
    return nullptr;
}

} // namespace

void InstallAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(&Factory);
    if (QCoreApplication* app = QCoreApplication::instance()) {
        auto* caret = new CaretAfterFocus;
        caret->setParent(app);
        app->installEventFilter(caret);
    }
}
