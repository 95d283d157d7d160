#pragma once

// The road's clicks and keys, sent as the window system's events would come, without Qt Test:
// the program does not load that library, so its measured memory must not hold it either.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QString>
#include <QWidget>

namespace bench {

inline void Click(QWidget* w)
{
    const QPointF at = QRectF(w->rect()).center();
    const QPointF global = w->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, at, global, Qt::LeftButton, Qt::LeftButton,
        Qt::NoModifier, QPointingDevice::primaryPointingDevice());
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, global, Qt::LeftButton, Qt::NoButton,
        Qt::NoModifier, QPointingDevice::primaryPointingDevice());
    QApplication::sendEvent(w, &release);
}

inline void PressKey(QWidget* w, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// One key event a character (a surrogate pair is one key).
inline void Type(QWidget* w, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        PressKey(w, Qt::Key_unknown, text.mid(i, n));
        i += n - 1;
    }
}

} // namespace bench
