#pragma once

// Driving the real window set in-process, as a student would: clicks and keys sent to the
// controls found by name, modal windows answered from timers while they are up.

#include "banks/banks.h"
#include "testsupport/Input.h"
#include "testsupport/Pacers.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>

class QListWidget;
class QMessageBox;
class QObject;
class QWidget;
class TFormTest2;

namespace e2e {

using testsupport::CheckPoint;
using testsupport::Tick;
using testsupport::Type;
using testsupport::When;

// The message box on top of the modal windows, if one is up.
QMessageBox* ActiveBox();

// Answers the next message box once it is up, unless `scope` (when given) is gone by then.
void WhenBox(std::function<void(QMessageBox*)> answer, const QObject* scope = nullptr);

// Clicks `opener`, which shows `window` modally, and runs `inside` while the window is up. If
// `inside` leaves the window open (a failed check), it is closed, so the road always returns.
void WhileOpen(QWidget* opener, QWidget* window, std::function<void()> inside);

// Lab n chosen, surname and group filled, the start button pressed: `inside` runs while the
// theory window is open and active, which is closed afterwards (the program then ends).
void InTheory(int lab, std::function<void()> inside);

// Pastes text into the focused edit through the clipboard, as Ctrl+V does.
void Paste(QWidget* edit, const QString& text);

void Click(QWidget* w, QPoint at = {});

// A named control of `parent`; fails the program when there is none.
QWidget* Control(const QObject* parent, const char* name);
template <class T> T* Child(const QObject* parent, const char* name)
{
    return qobject_cast<T*>(Control(parent, name));
}

// The labels of the result window, in the order surname, group, questions, right, time, grade.
QStringList ResultTexts();
inline const QStringList kResultPlaceholders { "XXX", "XXX", "0", "0", "00:00", "0" };

// The grade of `right` answers out of 30, by the table of the grading rule.
QString GradeOfThirty(int right);

// The clock of `seconds` as the result shows it: minutes, a colon, seconds, no leading zeros.
QString ClockText(int seconds);

// The reply without the characters of codes up to 32 at either end.
QString Trimmed(const QString& reply);

// Whether `reply`, as the answer edit holds it, is one of the filled answer slots.
bool Accepted(const QString& reply, const vari_no& otvet);

// The kind of question the test window shows, read from what is visible.
VoprKind ShownKind(const TFormTest2& t);

// Whether the test window's controls stand in the large layout (`large`) or the small one.
bool InLayout(const TFormTest2& t, bool large);

// A test class over a fresh window set for every test function, the lab selection window shown.
class WindowSetTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
};

} // namespace e2e
