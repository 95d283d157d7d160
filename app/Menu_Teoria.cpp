#include "Menu_Teoria.h"

#include "About.h"
#include "Labs_Hello.h"
#include "test/Ozenka_SU.h"
#include "test/Test2.h"
#include "test/TestState.h"
#include "ui/Controls.h"
#include "ui/Fonts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <vector>

TFormMenu* FormMenu = nullptr;

namespace {

struct PageEntry
{
    const char* name;
    QSize size;
    quint32 color;
    const char16_t* caption;
};

constexpr std::array<PageEntry, 4> kPages { {
    { "ScrollBoxSU", { 517, 306 }, 12040191, u"Форматы сигнальных единиц" },
    { "ScrollBoxFasir", { 517, 305 }, 12040191, u"Фазирование" },
    { "ScrollBoxPCP", { 518, 305 }, 12040191, u"Метод превентивного циклического повторения" },
    { "ScrollBoxBase", { 517, 305 }, 12171775, u"Основной (базовый) метод защиты от ошибок" },
} };

struct ToolEntry
{
    const char* name;
    const char16_t* caption;
    const char* icon;
    const char16_t* tip; // what the button does; its shortcut follows in brackets
    QKeyCombination shortcut;
};

constexpr std::array<ToolEntry, 5> kTools { {
    { "ToolButton1", u"     Теория       ", ":/icons/tool_theory.svg",
        u"Теория: страница лабораторной работы", {} },
    { "ToolButton2", u"Тест !", ":/icons/tool_test.svg", u"Начать тест", Qt::CTRL | Qt::Key_T },
    { "ToolButton3", u"Оценка", ":/icons/tool_result.svg", u"Результат теста",
        Qt::CTRL | Qt::Key_R },
    { "ToolButton4", u"Про...", ":/icons/tool_about.svg", u"О программе",
        QKeyCombination(Qt::Key_F1) },
    { "ToolButton5", u"Выход", ":/icons/tool_exit.svg", u"Закончить работу", Qt::CTRL | Qt::Key_Q },
} };

// The keys that scroll the page from wherever the focus is in the window, and what they do to
// its vertical scroll bar.
struct PageKey
{
    QKeyCombination key;
    QAbstractSlider::SliderAction action;
};

constexpr std::array<PageKey, 8> kPageKeys { {
    { QKeyCombination(Qt::Key_PageUp), QAbstractSlider::SliderPageStepSub },
    { QKeyCombination(Qt::Key_PageDown), QAbstractSlider::SliderPageStepAdd },
    { QKeyCombination(Qt::Key_Up), QAbstractSlider::SliderSingleStepSub },
    { QKeyCombination(Qt::Key_Down), QAbstractSlider::SliderSingleStepAdd },
    { QKeyCombination(Qt::Key_Home), QAbstractSlider::SliderToMinimum },
    { QKeyCombination(Qt::Key_End), QAbstractSlider::SliderToMaximum },
    { Qt::CTRL | Qt::Key_Home, QAbstractSlider::SliderToMinimum },
    { Qt::CTRL | Qt::Key_End, QAbstractSlider::SliderToMaximum },
} };

// The tool bar is one stop of the tab order: Tab reaches the button last used, the arrow keys move
// between the buttons (round the ends), Enter and Space press the one with the focus.
class ToolBarKeys : public QObject
{
public:
    ToolBarKeys(QObject* parent, std::vector<QToolButton*> buttons)
        : QObject(parent)
        , m_buttons(std::move(buttons))
    {
        for (QToolButton* b : m_buttons) {
            b->setFocusPolicy(Qt::NoFocus);
            b->installEventFilter(this);
        }
        m_buttons.front()->setFocusPolicy(Qt::TabFocus);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        auto* button = static_cast<QToolButton*>(watched);
        if (key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier))
            return false;
        switch (key->key()) {
        case Qt::Key_Left:
            Move(button, -1);
            return true;
        case Qt::Key_Right:
            Move(button, +1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!key->isAutoRepeat())
                button->click();
            return true;
        default:
            return false;
        }
    }

private:
    void Move(QToolButton* from, int step)
    {
        const auto n = std::ptrdiff_t(m_buttons.size());
        auto at = std::find(m_buttons.begin(), m_buttons.end(), from) - m_buttons.begin();
        QToolButton* to = m_buttons[std::size_t(((at + step) % n + n) % n)];
        to->setFocusPolicy(Qt::TabFocus);
        to->setFocus(Qt::TabFocusReason);
        from->setFocusPolicy(Qt::NoFocus);
    }

    std::vector<QToolButton*> m_buttons;
};

// The "Теория" button marks the current view: it stays pressed whatever is clicked.
class PressedToolButton : public QToolButton
{
public:
    using QToolButton::QToolButton;

protected:
    void nextCheckState() override { setChecked(true); }
};

} // namespace

QString TheoryCaption(int n)
{
    return QString::fromUtf16(kPages.at(std::size_t(n - 1)).caption);
}

TFormMenu::TFormMenu(QWidget* parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("FormMenu"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/oks7.svg")));
    SetOuterSize(539, 381);
    SetMinimumOuterSize(539, 381);
    SetColor(8421631);
    SetBorder(true, ui::MinimizeBox | ui::MaximizeBox);
    BuildToolBar();
    BuildPages();
    Theory = std::make_unique<theory::TheoryPages>(Pages());
}

void TFormMenu::BuildToolBar()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize({ 16, 16 });
    ToolBar1->setFont(ui::DesignFont(QStringLiteral("Arial"), 13, ui::Bold));
    ToolBar1->setContentsMargins(0, 0, 0, 0);
    ToolBar1->layout()->setSpacing(0);
    ToolBar1->layout()->setContentsMargins(0, 0, 0, 0);
    ui::SetBounds(ToolBar1, { 0, 0, 531, 48 },
        ui::Anchors(ui::Anchor::Left) | ui::Anchor::Top | ui::Anchor::Right);

    std::array<QToolButton**, 5> buttons { &ToolButton1, &ToolButton2, &ToolButton3, &ToolButton4,
        &ToolButton5 };
    for (std::size_t i = 0; i < kTools.size(); ++i) {
        QToolButton* button = i == 0 ? new PressedToolButton(ToolBar1) : new QToolButton(ToolBar1);
        button->setObjectName(QLatin1String(kTools[i].name));
        button->setText(QString::fromUtf16(kTools[i].caption));
        button->setIcon(QIcon(QLatin1String(kTools[i].icon)));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        button->setFixedSize(103, 39);
        button->setCursor(Qt::PointingHandCursor);
        const ToolEntry& tool = kTools[i];
        QString tip = QString::fromUtf16(tool.tip);
        if (tool.shortcut.key() != Qt::Key_unknown) {
            button->setShortcut(QKeySequence(tool.shortcut));
            tip += QStringLiteral(" (%1)").arg(
                button->shortcut().toString(QKeySequence::NativeText));
        }
        button->setToolTip(tip);
        button->setAccessibleDescription(tip);
        ToolBar1->addWidget(button);
        *buttons[i] = button;
    }
    new ToolBarKeys(ToolBar1, { ToolButton1, ToolButton2, ToolButton3, ToolButton4, ToolButton5 });
    ToolButton1->setCheckable(true);
    ToolButton1->setChecked(true);
    connect(ToolButton2, &QToolButton::clicked, this, &TFormMenu::ToolButton2Click);
    connect(ToolButton3, &QToolButton::clicked, this, &TFormMenu::ToolButton3Click);
    connect(ToolButton4, &QToolButton::clicked, this, &TFormMenu::ToolButton4Click);
    connect(ToolButton5, &QToolButton::clicked, this, &TFormMenu::ToolButton5Click);
}

void TFormMenu::BuildPages()
{
    std::array<QScrollArea**, 4> pages { &ScrollBoxSU, &ScrollBoxFasir, &ScrollBoxPCP,
        &ScrollBoxBase };
    for (std::size_t i = 0; i < kPages.size(); ++i) {
        auto* box = new QScrollArea(this);
        box->setObjectName(QLatin1String(kPages[i].name));
        // The page has the focus when the window opens: a screen reader says which it is.
        box->setAccessibleName(QString::fromUtf16(kPages[i].caption));
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setWidgetResizable(false);
        ui::SetBackgroundColor(box, kPages[i].color);
        auto* content = new QWidget;
        content->setObjectName(QLatin1String(kPages[i].name) + QLatin1String("Content"));
        content->setAutoFillBackground(false);
        box->setWidget(content);
        ui::SetBackgroundColor(box->viewport(), kPages[i].color);
        ui::SetBounds(box, QRect(QPoint(6, 48), kPages[i].size), ui::kAllSides);
        box->hide();
        *pages[i] = box;
    }
    for (const PageKey& key : kPageKeys) {
        auto* shortcut = new QShortcut(QKeySequence(key.key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, action = key.action] {
            for (QScrollArea* page : Pages()) {
                if (!page->isHidden())
                    page->verticalScrollBar()->triggerAction(action);
            }
        });
    }
}

void TFormMenu::showEvent(QShowEvent* event)
{
    ui::Form::showEvent(event);
    // Shown by the start button or again when the test window closes: the window is current.
    if (!event->spontaneous())
        FormActivate();
}

void TFormMenu::FormActivate()
{
    const QString nomer = FormHello ? FormHello->LabelNomer->text() : QString();
    const std::array<QScrollArea*, 4> pages = Pages();
    for (int n = 1; n <= 4; ++n) {
        if (nomer != QString::number(n))
            continue;
        QScrollArea* page = pages[std::size_t(n - 1)];
        page->show();
        setWindowTitle(TheoryCaption(n));
        page->verticalScrollBar()->setValue(0);
        // The keys start on the page, where no focus frame shows until Tab moves it.
        if (!focusWidget() || !focusWidget()->isVisible())
            page->setFocus(Qt::OtherFocusReason);
    }
    if (FormTest2)
        FormTest2->setWindowTitle(windowTitle());
    if (FormOzenka)
        FormOzenka->setWindowTitle(windowTitle());
}

void TFormMenu::ToolButton2Click()
{
    NomerVoprosa = 0;
    hide();
    FormTest2->ShowModal();
}

void TFormMenu::ToolButton3Click()
{
    FormOzenka->ShowModal();
    FormActivate();
}

void TFormMenu::ToolButton4Click()
{
    FormAbout->ShowModal();
    FormActivate();
}

void TFormMenu::ToolButton5Click()
{
    close();
}
