#include "Menu_Teoria.h"

#include "About.h"
#include "Labs_Hello.h"
#include "test/Ozenka_SU.h"
#include "test/Test2.h"
#include "test/TestState.h"
#include "ui/Controls.h"
#include "ui/Fonts.h"

#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>

TFormMenu* FormMenu = nullptr;

namespace {

struct PageEntry {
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

struct ToolEntry {
    const char* name;
    const char16_t* caption;
    const char* icon;
};

constexpr std::array<ToolEntry, 5> kTools { {
    { "ToolButton1", u"     Теория       ", ":/icons/tool_theory.svg" },
    { "ToolButton2", u"Тест !", ":/icons/tool_test.svg" },
    { "ToolButton3", u"Оценка", ":/icons/tool_result.svg" },
    { "ToolButton4", u"Про...", ":/icons/tool_about.svg" },
    { "ToolButton5", u"Выход", ":/icons/tool_exit.svg" },
} };

// The "Теория" button marks the current view: it stays pressed whatever is clicked.
class PressedToolButton : public QToolButton {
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
    ui::SetBounds(ToolBar1, { 0, 0, 531, 48 }, ui::Anchors(ui::Anchor::Left) | ui::Anchor::Top | ui::Anchor::Right);

    std::array<QToolButton**, 5> buttons { &ToolButton1, &ToolButton2, &ToolButton3, &ToolButton4, &ToolButton5 };
    for (std::size_t i = 0; i < kTools.size(); ++i) {
        QToolButton* button = i == 0 ? new PressedToolButton(ToolBar1) : new QToolButton(ToolBar1);
        button->setObjectName(QLatin1String(kTools[i].name));
        button->setText(QString::fromUtf16(kTools[i].caption));
        button->setIcon(QIcon(QLatin1String(kTools[i].icon)));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        button->setFixedSize(103, 39);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        ToolBar1->addWidget(button);
        *buttons[i] = button;
    }
    ToolButton1->setCheckable(true);
    ToolButton1->setChecked(true);
    connect(ToolButton2, &QToolButton::clicked, this, &TFormMenu::ToolButton2Click);
    connect(ToolButton3, &QToolButton::clicked, this, &TFormMenu::ToolButton3Click);
    connect(ToolButton4, &QToolButton::clicked, this, &TFormMenu::ToolButton4Click);
    connect(ToolButton5, &QToolButton::clicked, this, &TFormMenu::ToolButton5Click);
}

void TFormMenu::BuildPages()
{
    std::array<QScrollArea**, 4> pages { &ScrollBoxSU, &ScrollBoxFasir, &ScrollBoxPCP, &ScrollBoxBase };
    for (std::size_t i = 0; i < kPages.size(); ++i) {
        auto* box = new QScrollArea(this);
        box->setObjectName(QLatin1String(kPages[i].name));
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
