#include "HiddenWindows.h"

#include <QApplication>
#include <QBackingStore>
#include <QEvent>
#include <QWidget>

namespace ui {

namespace {

class HiddenWindows : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Hide || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        // The repaint that shows the window again sizes the store to the window first.
        if (widget->isWindow() && !widget->isVisible()) {
            if (QBackingStore* store = widget->backingStore(); store && store->size().width() > 1)
                store->resize(QSize(1, 1));
        }
        return false;
    }
};

} // namespace

void FreeBackingStoresOfHiddenWindows()
{
    static HiddenWindows* filter = nullptr;
    if (filter)
        return;
    filter = new HiddenWindows(qApp);
    qApp->installEventFilter(filter);
}

} // namespace ui
