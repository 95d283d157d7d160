#include "Drawing.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

namespace canvas {

namespace {

struct Drawings
{
    int depth = 0;
    int started = 0;
    int turns = 0; // inside the pacer's loop
    std::deque<std::function<void()>> after;
};

// Never destroyed: the queued actions may hold window pointers, and an exit handler (Qt's
// platform plugin exits when the display goes away) must not run their destructors.
Drawings& State()
{
    static auto* drawings = new Drawings;
    return *drawings;
}

// Input that reaches a window during a drawing, and the shortcuts it matched, kept for the end.
class InputHold : public QObject
{
public:
    void Release()
    {
        // Each is delivered from the event loop in turn, behind what is already queued; one that
        // starts a drawing has the rest held again until that one ends.
        for (auto& [target, make] : std::exchange(m_held, {})) {
            QMetaObject::invokeMethod(
                this,
                [target = target, make = std::move(make)] {
                    if (!target)
                        return;
                    const std::unique_ptr<QEvent> event = make();
                    QCoreApplication::sendEvent(target, event.get());
                },
                Qt::QueuedConnection);
        }
    }

protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (State().depth == 0 || !Held(target, event))
            return false;
        m_held.emplace_back(target, Remake(event));
        return true;
    }

private:
    using Maker = std::function<std::unique_ptr<QEvent>()>;

    static bool Held(const QObject* target, const QEvent* event)
    {
        switch (event->type()) {
        case QEvent::Shortcut: // matched while the key came in; the shortcut's owner acts later
            return true;
        case QEvent::Close: // the window manager's close box or Alt+F4
            return target->isWindowType() && event->spontaneous() && State().turns > 0;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::NonClientAreaMouseMove:
            // Held where the window system hands it to a window: given to the window again, a
            // key goes to the widget that has the focus then, as a key typed during a drawing
            // always did. Keys the accessibility bridge passes on once the screen reader has
            // answered arrive here posted by the bridge, no longer spontaneous.
            return target->isWindowType();
        default:
            return false;
        }
    }

    // A pointer event's point is the device's current point, which every later event of the
    // device moves: a held one is made anew, from its values, just before it is delivered.
    static Maker Remake(const QEvent* event)
    {
        if (const auto* m = dynamic_cast<const QMouseEvent*>(event)) {
            return [type = m->type(), local = m->position(), scene = m->scenePosition(),
                       global = m->globalPosition(), button = m->button(), buttons = m->buttons(),
                       modifiers = m->modifiers(), device = QPointer(m->pointingDevice()),
                       time = m->timestamp()]() -> std::unique_ptr<QEvent> {
                auto copy = std::make_unique<QMouseEvent>(
                    type, local, scene, global, button, buttons, modifiers, device.data());
                copy->setTimestamp(time);
                return copy;
            };
        }
        if (const auto* w = dynamic_cast<const QWheelEvent*>(event)) {
            return [local = w->position(), global = w->globalPosition(), pixels = w->pixelDelta(),
                       angle = w->angleDelta(), buttons = w->buttons(), modifiers = w->modifiers(),
                       phase = w->phase(), inverted = w->inverted(), source = w->source(),
                       device = QPointer(w->pointingDevice()),
                       time = w->timestamp()]() -> std::unique_ptr<QEvent> {
                auto copy = std::make_unique<QWheelEvent>(local, global, pixels, angle, buttons,
                    modifiers, phase, inverted, source, device.data());
                copy->setTimestamp(time);
                return copy;
            };
        }
        return [copy = std::shared_ptr<QEvent>(event->clone())]() -> std::unique_ptr<QEvent> {
            return std::unique_ptr<QEvent>(copy->clone());
        };
    }

    std::deque<std::pair<QPointer<QObject>, Maker>> m_held;
};

QPointer<InputHold>& Hold()
{
    static QPointer<InputHold> hold; // goes with the application
    return hold;
}

} // namespace

DrawingScope::DrawingScope()
{
    if (State().depth++ == 0)
        ++State().started;
}

DrawingScope::~DrawingScope()
{
    auto& state = State();
    if (--state.depth > 0)
        return;
    // An action may start a drawing; its own scope then runs the rest of the queue, so this loop
    // finds it empty or still in order.
    while (state.depth == 0 && !state.after.empty()) {
        auto action = std::move(state.after.front());
        state.after.pop_front();
        action();
    }
    if (state.depth == 0 && Hold())
        Hold()->Release();
}

WindowSystemTurn::WindowSystemTurn()
{
    ++State().turns;
}

WindowSystemTurn::~WindowSystemTurn()
{
    --State().turns;
}

bool DrawingRunning()
{
    return State().depth > 0;
}

int DrawingsStarted()
{
    return State().started;
}

void RunAfterDrawing(std::function<void()> action)
{
    if (!action)
        return;
    if (DrawingRunning())
        State().after.push_back(std::move(action));
    else
        action();
}

void HoldInputDuringDrawings(bool on)
{
    QPointer<InputHold>& hold = Hold();
    if (on == !hold.isNull() || !QCoreApplication::instance())
        return;
    if (on) {
        hold = new InputHold;
        hold->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(hold);
    } else {
        hold->Release();
        delete hold.data();
    }
}

bool InputHeldDuringDrawings()
{
    return !Hold().isNull();
}

} // namespace canvas
