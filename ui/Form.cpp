#include "Form.h"

#include "Colors.h"
#include "Fonts.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>

namespace ui {

Form::Form(QWidget* parent)
    : QDialog(parent)
{
    setFont(DefaultFont());
    setSizeGripEnabled(false);
    SetBorder(true, CloseBox);
}

void Form::SetOuterSize(int width, int height)
{
    SetClientSize(width - kFrame.width(), height - kFrame.height());
}

void Form::SetMinimumOuterSize(int width, int height)
{
    setMinimumSize(width - kFrame.width(), height - kFrame.height());
}

void Form::SetClientSize(int width, int height)
{
    resize(width, height);
}

void Form::SetColor(quint32 bgr)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ColorFromBgr(bgr));
    setPalette(pal);
    setAutoFillBackground(true);
}

void Form::SetBorder(bool sizeable, unsigned icons)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (icons & MinimizeBox)
        flags |= Qt::WindowMinimizeButtonHint;
    if (icons & MaximizeBox)
        flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    if (!sizeable)
        setFixedSize(size());
}

int Form::ShowModal()
{
    Q_ASSERT(!m_modalLoop);
    setResult(0);
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    m_modalLoop = &loop;
    QPointer<Form> self(this);
    loop.exec(QEventLoop::DialogExec);
    if (!self)
        return 0;
    m_modalLoop = nullptr;
    setWindowModality(Qt::NonModal);
    return result();
}

void Form::done(int r)
{
    QDialog::done(r);
    if (m_modalLoop)
        m_modalLoop->quit();
}

void Form::CentreOnScreen()
{
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize outer = size() + kFrame;
    move(area.x() + (area.width() - outer.width()) / 2,
        area.y() + (area.height() - outer.height()) / 2);
    m_placed = true;
}

void Form::showEvent(QShowEvent* event)
{
    if (!m_placed)
        CentreOnScreen();
    QDialog::showEvent(event);
}

void Form::keyPressEvent(QKeyEvent* event)
{
    // A window of the program does not close on Escape.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace ui
