#include "Input.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <memory>

namespace testsupport {

void When(std::function<bool()> ready, std::function<void()> then, int timeoutMs,
    std::function<void()> expired, const QObject* scope)
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    auto step = std::make_shared<std::function<void()>>();
    // The step holds itself only through the timer's copy, so it is freed once it stops.
    std::weak_ptr<std::function<void()>> self = step;
    const bool scoped = scope != nullptr;
    QPointer<const QObject> guard(scope);
    *step = [ready, then, expired, clock, timeoutMs, self, scoped, guard] {
        if (scoped && !guard)
            return;
        if (ready()) {
            then();
        } else if (clock->elapsed() < timeoutMs) {
            if (auto again = self.lock())
                QTimer::singleShot(2, [again] { (*again)(); });
        } else if (expired) {
            expired();
        }
    };
    QTimer::singleShot(0, [step] { (*step)(); });
}

void WhenModal(std::function<void(QWidget*)> answer, const QWidget* besides)
{
    QPointer<const QWidget> other(besides);
    auto modal = [other] {
        QWidget* w = QApplication::activeModalWidget();
        return w && w->isVisible() && w != other ? w : nullptr;
    };
    When([modal] { return modal() != nullptr; }, [modal, answer] { answer(modal()); });
}

void Type(QWidget* w, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
        i += n - 1;
    }
}

QPoint CheckPoint(QListWidget* list, int row)
{
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.rect = list->visualItemRect(list->item(row));
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = list->item(row)->text();
    return list->style()
        ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list)
        .center();
}

void Tick(QListWidget* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CheckPoint(list, row));
}

} // namespace testsupport
