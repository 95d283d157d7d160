#include "Access.h"

#include <QVariant>
#include <QWidget>

namespace ui {

namespace {
constexpr char kCovering[] = "oks7Covering";
constexpr char kPartOf[] = "oks7ReadAsPartOf";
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

QString SpokenText(const QString& caption)
{
    QString text = caption;
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text.simplified();
}

} // namespace ui
