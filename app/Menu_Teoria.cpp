#include "Menu_Teoria.h"

#include "quiz/TestState.h"
#include "ui/Controls.h"
#include "ui/Fonts.h"
#include "ui/WindowDesign.h"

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
#include <array>
#include <optional>
#include <vector>

TFormMenu* FormMenu = nullptr;

namespace {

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

// The Cyrillic letter on each Latin letter's key of the standard Russian layout (ЙЦУКЕН), A to Z.
constexpr std::array<char16_t, 26> kRussianKeys { u'Ф', u'И', u'С', u'В', u'У', u'А', u'П', u'Р',
    u'Ш', u'О', u'Л', u'Д', u'Ь', u'Т', u'Щ', u'З', u'Й', u'К', u'Ы', u'Е', u'Г', u'М', u'Ц', u'Ч',
    u'Н', u'Я' };

// With only the Russian layout active a key gives its Cyrillic letter, and Qt matches no shortcut
// of a Latin letter: the same key under that layout. None for a key that is no letter.
std::optional<QKeyCombination> OnRussianLayout(QKeyCombination shortcut)
{
    const int key = shortcut.key();
    if (key < Qt::Key_A || key > Qt::Key_Z)
        return std::nullopt;
    return QKeyCombination(
        shortcut.keyboardModifiers(), Qt::Key(kRussianKeys[std::size_t(key - Qt::Key_A)]));
}

// The button's shortcut, also under the Russian layout, told in its tip after `tip`.
void GiveShortcut(QToolButton* button, QKeyCombination shortcut, QString tip)
{
    if (shortcut.key() != Qt::Key_unknown) {
        button->setShortcut(QKeySequence(shortcut));
        if (const auto russian = OnRussianLayout(shortcut)) {
            auto* same = new QShortcut(QKeySequence(*russian), button);
            same->setContext(Qt::WindowShortcut);
            QObject::connect(same, &QShortcut::activated, button, &QToolButton::animateClick);
        }
        tip += QStringLiteral(" (%1)").arg(button->shortcut().toString(QKeySequence::NativeText));
    }
    button->setToolTip(tip);
    button->setAccessibleDescription(tip);
}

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

QWidget* MakeToolBar(QWidget* parent, const ui::ControlRow&)
{
    auto* bar = new QToolBar(parent);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize({ 16, 16 });
    bar->setContentsMargins(0, 0, 0, 0);
    bar->layout()->setSpacing(0);
    bar->layout()->setContentsMargins(0, 0, 0, 0);
    std::vector<QToolButton*> buttons;
    for (const ToolEntry& tool : kTools) {
        QToolButton* button = buttons.empty() ? new PressedToolButton(bar) : new QToolButton(bar);
        button->setObjectName(QLatin1String(tool.name));
        button->setText(QString::fromUtf16(tool.caption));
        button->setIcon(QIcon(QLatin1String(tool.icon)));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        button->setFixedSize(103, 39);
        button->setCursor(Qt::PointingHandCursor);
        GiveShortcut(button, tool.shortcut, QString::fromUtf16(tool.tip));
        bar->addWidget(button);
        buttons.push_back(button);
    }
    // Beyond the design: the link bench, in the 16 pixels the five buttons leave at the bar's
    // right end, so that each of them keeps its place and size.
    auto* stand = new QToolButton(bar);
    stand->setObjectName(QStringLiteral("ToolButtonStand"));
    stand->setIcon(QIcon(QStringLiteral(":/icons/tool_stand.svg")));
    stand->setToolButtonStyle(Qt::ToolButtonIconOnly);
    stand->setAutoRaise(true);
    stand->setFixedSize(16, 39);
    stand->setCursor(Qt::PointingHandCursor);
    stand->setAccessibleName(QStringLiteral("Стенд звена сигнализации"));
    GiveShortcut(stand, Qt::CTRL | Qt::Key_L,
        QStringLiteral("Стенд звена сигнализации: звено работает, а вы вносите ошибки"));
    bar->addWidget(stand);
    buttons.push_back(stand);
    new ToolBarKeys(bar, buttons);
    buttons.front()->setCheckable(true);
    buttons.front()->setChecked(true);
    return bar;
}

QWidget* MakePageBox(QWidget* parent, const ui::ControlRow& row)
{
    auto* box = new QScrollArea(parent);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setWidgetResizable(false);
    auto* content = new QWidget;
    content->setObjectName(QLatin1String(row.name) + QLatin1String("Content"));
    content->setAutoFillBackground(false);
    box->setWidget(content);
    return box;
}

// The page has the focus when the window opens: a screen reader says which it is, by the
// caption of its lab.
constexpr ui::ControlRow PageRow(int nomer)
{
    const theory::LabPage& page = theory::kLabPages[std::size_t(nomer - 1)];
    return { .name = page.box,
        .kind = ui::ControlKind::ScrollBox,
        .bounds = QRect(QPoint(6, 48), page.size),
        .anchors = ui::kAllSides,
        .background = page.color,
        .flags = ui::Hidden,
        .accessibleName = kLabs[std::size_t(nomer - 1)].theoryCaption,
        .make = MakePageBox };
}

constexpr std::array<ui::ControlRow, 1> kToolBar { {
    { .name = "ToolBar1",
        .kind = ui::ControlKind::ToolBar,
        .bounds = { 0, 0, 531, 48 },
        .anchors = ui::Anchors(ui::Anchor::Left) | ui::Anchor::Top | ui::Anchor::Right,
        .font = ui::FontDesign { "Arial", 13, ui::Bold },
        .make = MakeToolBar },
} };

constexpr auto kControls = ui::JoinRows(kToolBar, ui::NumberedRows<kLabCount>(PageRow));

constexpr ui::WindowDesign kDesign {
    .name = "FormMenu",
    .icon = ":/icons/oks7.svg",
    .outer = { 539, 381 },
    .minimumOuter = { 539, 381 },
    .color = 8421631, // salmon, RGB FF8080
    .border = ui::Border::Sizeable,
    .borderIcons = ui::MinimizeBox | ui::MaximizeBox,
    .controls = kControls,
};

} // namespace

const ui::WindowDesign& FormMenuDesign()
{
    return kDesign;
}

TFormMenu::TFormMenu(QWidget* parent)
    : ui::Form(parent)
{
    ui::BuildWindow(this, kDesign);
    const auto tool = [this](const char* name) { return ui::Control<QToolButton>(this, name); };
    ToolBar1 = ui::Control<QToolBar>(this, "ToolBar1");
    ToolButton1 = tool("ToolButton1");
    ToolButton2 = tool("ToolButton2");
    ToolButton3 = tool("ToolButton3");
    ToolButton4 = tool("ToolButton4");
    ToolButton5 = tool("ToolButton5");
    ToolButtonStand = tool("ToolButtonStand");
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        m_pages[i] = ui::Control<QScrollArea>(this, theory::kLabPages[i].box);
    ScrollBoxSU = m_pages[0];
    ScrollBoxFasir = m_pages[1];
    ScrollBoxPCP = m_pages[2];
    ScrollBoxBase = m_pages[3];
    connect(ToolButton2, &QToolButton::clicked, this, &TFormMenu::ToolButton2Click);
    connect(ToolButton3, &QToolButton::clicked, this, &TFormMenu::ToolButton3Click);
    connect(ToolButton4, &QToolButton::clicked, this, &TFormMenu::ToolButton4Click);
    connect(ToolButton5, &QToolButton::clicked, this, &TFormMenu::ToolButton5Click);
    connect(ToolButtonStand, &QToolButton::clicked, this, &TFormMenu::ToolButtonStandClick);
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
    Theory = std::make_unique<theory::TheoryPages>(Pages());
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
    for (int n = 1; n <= kLabCount; ++n) {
        if (Run().Nomer != n)
            continue;
        QScrollArea* page = m_pages[std::size_t(n - 1)];
        Theory->EnsurePage(n);
        page->show();
        setWindowTitle(TheoryCaption(n));
        page->verticalScrollBar()->setValue(0);
        // The keys start on the page, where no focus frame shows until Tab moves it.
        if (!focusWidget() || !focusWidget()->isVisible())
            page->setFocus(Qt::OtherFocusReason);
    }
    emit captionSet(windowTitle());
}

void TFormMenu::ToolButton2Click()
{
    emit testRequested();
}

void TFormMenu::ToolButton3Click()
{
    emit resultRequested();
    FormActivate();
}

void TFormMenu::ToolButton4Click()
{
    emit aboutRequested();
    FormActivate();
}

void TFormMenu::ToolButton5Click()
{
    close();
}

void TFormMenu::ToolButtonStandClick()
{
    emit standRequested();
    FormActivate();
}
