#include "Access.h"

#include <QAccessible>
#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace ui {

namespace {
constexpr char kCovering[] = "oks7Covering";
constexpr char kPartOf[] = "oks7ReadAsPartOf";
constexpr char kAnnouncement[] = "oks7Announcement";
constexpr int kAnnouncementMs = 5000;
} // namespace

void SetCovering(QWidget* panel)
{
    panel->setProperty(kCovering, true);
}

bool IsCovering(const QWidget* w)
{
    return w->property(kCovering).toBool();
}

bool IsCovered(const QWidget* w)
{
    for (const QWidget* x = w; x && !x->isWindow(); x = x->parentWidget()) {
        const QObjectList& siblings = x->parentWidget()->children();
        // Children are stacked in list order: the ones after x lie over it.
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(x)) + 1; i < siblings.size();
             ++i) {
            const auto* s = qobject_cast<const QWidget*>(siblings.at(i));
            if (s && !s->isHidden() && IsCovering(s) && s->geometry().intersects(x->geometry()))
                return true;
        }
    }
    return false;
}

void SetReadAsPartOf(QWidget* part, QWidget* reader)
{
    part->setProperty(kPartOf, QVariant::fromValue(static_cast<QObject*>(reader)));
}

bool IsReadAsPart(const QWidget* w)
{
    return w->property(kPartOf).value<QObject*>() != nullptr;
}

void Announce(QWidget* window, const QString& text)
{
    if (!window || !QAccessible::isActive() || text.isEmpty())
        return;
    window = window->window();
    auto* note
        = window->findChild<QWidget*>(QLatin1String(kAnnouncement), Qt::FindDirectChildrenOnly);
    if (!note) {
        // A point in the corner that paints nothing and takes no input: a screen reader needs it
        // on screen to read it.
        note = new QWidget(window);
        note->setObjectName(QLatin1String(kAnnouncement));
        note->setProperty(kAnnouncement, true);
        note->setAttribute(Qt::WA_TransparentForMouseEvents);
        note->setFocusPolicy(Qt::NoFocus);
        note->setGeometry(0, 0, 1, 1);
    }
    note->hide();
    note->setAccessibleName(text);
    note->raise();
    note->show(); // a reader speaks a notification when it starts showing
    // Gone again soon, so that the window's showing again later does not repeat it.
    QTimer::singleShot(kAnnouncementMs, note, [note, text] {
        if (note->accessibleName() == text)
            note->hide();
    });
}

bool IsAnnouncement(const QWidget* w)
{
    return w->property(kAnnouncement).toBool();
}

QString SpokenText(const QString& caption)
{
    QString text = caption;
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text.simplified();
}

} // namespace ui
