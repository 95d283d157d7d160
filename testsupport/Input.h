#pragma once

// What the window tests do as a student would: keys typed into a control, a variant ticked where a
// click ticks it, a modal window answered once it is up. Shared by the unit, whole-program and
// benchmark drivers.

#include <QPoint>
#include <QString>
#include <functional>

class QListWidget;
class QObject;
class QWidget;

namespace testsupport {

// How long a test under a real window manager waits for a window to be exposed or become active:
// on a loaded machine the manager answers late, later than Qt Test's default of 5 s.
inline constexpr int kWindowManagerWaitMs = 20000;

// Polls every few milliseconds until `ready` holds, then runs `then`; after `timeoutMs` without
// it, runs `expired` instead (when given). Polling stops when `scope` (when given) is destroyed.
void When(std::function<bool()> ready, std::function<void()> then, int timeoutMs = 10000,
    std::function<void()> expired = {}, const QObject* scope = nullptr);

// Runs `answer` on the next visible modal window other than `besides` once it is up (within
// ten seconds).
void WhenModal(std::function<void(QWidget*)> answer, const QWidget* besides = nullptr);

// Types text one key event per character (a surrogate pair is one key); QTest::keyClicks takes
// Latin-1 only.
void Type(QWidget* w, const QString& text);

// Where a student clicks to tick row `row` of a variant list, and that click.
QPoint CheckPoint(QListWidget* list, int row);
void Tick(QListWidget* list, int row);

} // namespace testsupport
