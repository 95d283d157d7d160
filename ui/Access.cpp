#include "Access.h"

#include <QAccessible>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <string_view>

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
    return SpokenRussian(text.simplified());
}

namespace {

// Latin letters and the Cyrillic ones they look like.
constexpr std::u16string_view kLatinLookAlikes = u"ABCEHKMOPTXaceopxy";
constexpr std::u16string_view kCyrillicTwins = u"АВСЕНКМОРТХасеорху";

bool IsCyrillic(QChar c)
{
    return c.script() == QChar::Script_Cyrillic;
}

QChar CyrillicTwin(QChar c)
{
    const auto at = kLatinLookAlikes.find(c.unicode());
    return at == std::u16string_view::npos ? c : QChar(kCyrillicTwins[at]);
}

} // namespace

QString SpokenRussian(const QString& text)
{
    bool russian = false;
    for (QChar c : text)
        russian = russian || IsCyrillic(c);
    if (!russian)
        return text;
    QString spoken = text;
    qsizetype start = 0;
    while (start < spoken.size()) {
        if (!spoken[start].isLetterOrNumber()) {
            ++start;
            continue;
        }
        qsizetype end = start;
        bool cyrillic = false, lower = false, onlyLookAlikes = true;
        while (end < spoken.size() && spoken[end].isLetterOrNumber()) {
            const QChar c = spoken[end];
            cyrillic = cyrillic || IsCyrillic(c);
            lower = lower || c.isLower();
            onlyLookAlikes = onlyLookAlikes && CyrillicTwin(c) != c;
            ++end;
        }
        const bool shortLatinWord = onlyLookAlikes && lower && end - start <= 3;
        for (qsizetype k = start; k < end; ++k) {
            if (cyrillic || shortLatinWord)
                spoken[k] = CyrillicTwin(spoken[k]);
            if (spoken[k] == QLatin1Char('3') && k + 1 < end && IsCyrillic(spoken[k + 1])
                && spoken[k + 1].isUpper())
                spoken[k] = QChar(u'З');
        }
        start = end;
    }
    return spoken;
}

} // namespace ui
