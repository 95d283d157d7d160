#include "Labs_Hello.h"

#include "Menu_Teoria.h"
#include "Startup.h"
#include "Zastavka.h"
#include "test/Test2.h"
#include "ui/Access.h"
#include "ui/Colors.h"
#include "ui/Controls.h"
#include "ui/Fonts.h"
#include "ui/MessageBox.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <utility>

TFormHello* FormHello = nullptr;

namespace {

struct LabButton
{
    const char* name;
    const char16_t* caption;
    const char16_t* title;
    QRect bounds;
};

constexpr std::array<LabButton, 4> kLabs { {
    { "BitBtnLab1", u"1. Форматы сигнальных единиц", u"Форматы сигнальных единиц",
        { 8, 104, 329, 33 } },
    { "BitBtnLab2", u"2.   Вхождение в связь ", u"Процедура вхождения в связь (фазирование)",
        { 56, 152, 313, 33 } },
    { "BitBtnLab3", u"3.  Метод ПЦП", u"Метод превентивного циклического повторения",
        { 96, 200, 225, 33 } },
    { "BitBtnLab4", u"4. Основной метод защиты от ошибок",
        u" Основной (базовый) метод защиты от ошибок ", { 120, 248, 377, 33 } },
} };

constexpr quint32 kTitleColor = 4227327;
constexpr quint32 kButtonColor = 4194432;

QLineEdit* MakeEdit(QWidget* parent, const char* name, const QRect& bounds)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    ui::SetUpperCase(edit);
    edit->setFont(ui::DesignFont(QStringLiteral("Arial"), 21));
    ui::SetBackgroundColor(edit, ui::bgr::Silver);
    ui::SetTextColor(edit, ui::bgr::Red);
    ui::SetBounds(edit, bounds, ui::Anchor::None);
    return edit;
}

// The buttons of the lab choice answer Enter as they answer Space: the focused one is pressed.
class EnterButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && !(event->modifiers() & ~Qt::KeypadModifier)) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

QPushButton* MakeButton(
    QWidget* parent, const char* name, const QString& caption, const QRect& bounds)
{
    auto* button = new EnterButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setFont(ui::DesignFont(QStringLiteral("Arial"), 19, ui::Bold));
    ui::SetTextColor(button, kButtonColor);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    ui::SetBounds(button, bounds);
    return button;
}

QGroupBox* MakePanel(QWidget* parent, const char* name, const QRect& bounds)
{
    auto* box = new QGroupBox(parent);
    box->setObjectName(QLatin1String(name));
    ui::SetBounds(box, bounds, ui::kAllSides);
    return box;
}

void AddBackground(QWidget* parent, const char* name, const QRect& bounds)
{
    auto* image = new ui::Picture(parent, QStringLiteral(":/pictures/background.svg"));
    image->setObjectName(QLatin1String(name));
    image->setAccessibleName(QStringLiteral("Фоновый рисунок"));
    image->setAccessibleDescription(QStringLiteral("Карта сигнальной сети; украшение окна"));
    ui::SetBounds(image, bounds, ui::kAllSides);
}

void AddPicture(QWidget* parent, const char* name, const QString& resource, const QRect& bounds,
    const QString& accessibleName, const QString& shows)
{
    auto* image = new ui::Picture(parent, resource, ui::Picture::Natural);
    image->setObjectName(QLatin1String(name));
    image->setAccessibleName(accessibleName);
    image->setAccessibleDescription(shows);
    ui::SetBounds(image, bounds);
}

} // namespace

QString LabTitle(int n)
{
    return QString::fromUtf16(kLabs.at(std::size_t(n - 1)).title);
}

TFormHello::TFormHello(QWidget* parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("FormHello"));
    setWindowTitle(QStringLiteral("Здравствуйте !"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/oks7.svg")));
    SetOuterSize(544, 375);
    SetMinimumOuterSize(544, 375);
    SetColor(ui::bgr::ButtonFace);

    BuildLabChoice();
    BuildRegistration();
    FormCreate();
}

void TFormHello::BuildLabChoice()
{
    GroupBoxLabs = MakePanel(this, "GroupBoxLabs", rect());
    AddBackground(GroupBoxLabs, "Image1", { 2, 0, 532, 346 });
    ui::MakeLabel(GroupBoxLabs, "Label3", QStringLiteral("Общеканальная система сигнализации № 7"),
        { 16, 16, 501, 27 }, ui::DesignFont(QStringLiteral("Arial"), 23, ui::Bold | ui::Underline),
        kTitleColor, ui::FixedSize | ui::WordWrap);
    ui::MakeLabel(GroupBoxLabs, "Label4", QStringLiteral("ОКС 7"), { 8, 56, 521, 57 },
        ui::DesignFont(QStringLiteral("Arial"), 40, ui::Bold), kTitleColor,
        ui::FixedSize | ui::Centred);
    AddPicture(GroupBoxLabs, "Image3", QStringLiteral(":/pictures/hello_left.svg"),
        { 8, 152, 153, 193 }, QStringLiteral("Рисунок: сигнальный пункт"),
        QStringLiteral("Стойка станции с узлом сигнализации и отходящими звеньями"));
    AddPicture(GroupBoxLabs, "Image4", QStringLiteral(":/pictures/hello_right.svg"),
        { 336, 48, 193, 193 }, QStringLiteral("Рисунок: сеть сигнализации"),
        QStringLiteral("Пара транзитных пунктов, к которым подключены четыре сигнальных пункта"));

    std::array<QPushButton**, 4> buttons { &BitBtnLab1, &BitBtnLab2, &BitBtnLab3, &BitBtnLab4 };
    for (int n = 1; n <= 4; ++n) {
        const LabButton& lab = kLabs[std::size_t(n - 1)];
        QPushButton* button
            = MakeButton(GroupBoxLabs, lab.name, QString::fromUtf16(lab.caption), lab.bounds);
        connect(button, &QPushButton::clicked, this, [this, n] { ChooseLab(n); });
        *buttons[std::size_t(n - 1)] = button;
    }
    BitBtnLab5
        = MakeButton(GroupBoxLabs, "BitBtnLab5", QStringLiteral("Выход"), { 192, 296, 249, 33 });
    connect(BitBtnLab5, &QPushButton::clicked, this, &TFormHello::BitBtnLab5Click);
}

void TFormHello::BuildRegistration()
{
    GroupBoxHello = MakePanel(GroupBoxLabs, "GroupBoxHello", { 2, 0, 532, 346 });
    GroupBoxHello->hide();
    // Shown, the panel lies over the lab buttons: they are neither reached by keys nor there for a
    // screen reader.
    ui::DisableCoveredWhileShown(GroupBoxHello);
    AddBackground(GroupBoxHello, "Image2", { 2, 0, 528, 344 });

    const auto leftRight = ui::Anchors(ui::Anchor::Left) | ui::Anchor::Right | ui::Anchor::Top;
    const QString arial = QStringLiteral("Arial");
    LabelCaption = ui::MakeLabel(GroupBoxHello, "LabelCaption", LabTitle(1), { 8, 56, 521, 81 },
        ui::DesignFont(arial, 29, ui::Bold | ui::Underline), kTitleColor,
        ui::FixedSize | ui::Centred | ui::WordWrap, leftRight);
    ui::MakeLabel(GroupBoxHello, "Label2", QStringLiteral("Введите фамилию :"), { 8, 136, 513, 22 },
        ui::DesignFont(arial, 19), ui::bgr::Red, ui::FixedSize | ui::Centred, leftRight);
    ui::MakeLabel(GroupBoxHello, "Label1", QStringLiteral("Группа :"), { 8, 200, 513, 22 },
        ui::DesignFont(arial, 19), ui::bgr::Red, ui::FixedSize | ui::Centred, leftRight);
    auto* bevel = new ui::Bevel(GroupBoxHello, ui::Bevel::Lowered);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    ui::SetBounds(bevel, { 8, 8, 513, 329 });
    const QFont number = ui::DesignFont(arial, 21, ui::Bold);
    ui::MakeLabel(GroupBoxHello, "Label5", QStringLiteral("Лабораторная работа №     "),
        { 8, 24, 513, 24 }, number, kTitleColor, ui::FixedSize | ui::Centred);
    LabelNomer = ui::MakeLabel(
        GroupBoxHello, "LabelNomer", QString(), { 384, 24, 6, 24 }, number, kTitleColor);

    EditSoname = MakeEdit(GroupBoxHello, "EditSoname", { 176, 160, 177, 32 });
    EditGroup = MakeEdit(GroupBoxHello, "EditGroup", { 224, 224, 73, 32 });
    // Named by the prompts above them.
    EditSoname->setAccessibleName(QStringLiteral("Введите фамилию"));
    EditGroup->setAccessibleName(QStringLiteral("Группа"));

    BBStart = new QPushButton(
        QIcon(QStringLiteral(":/icons/ok.svg")), QStringLiteral("OK"), GroupBoxHello);
    BBStart->setObjectName(QStringLiteral("BBStart"));
    BBStart->setFont(ui::DesignFont(QStringLiteral("Arial Black"), 16));
    BBStart->setDefault(true);
    BBStart->setAccessibleDescription(QStringLiteral("Открыть теорию лабораторной работы"));
    ui::SetBounds(BBStart, { 224, 288, 81, 33 }, ui::Anchor::Bottom);
    connect(BBStart, &QPushButton::clicked, this, &TFormHello::BBStartClick);

    setTabOrder(BitBtnLab1, BitBtnLab2);
    setTabOrder(BitBtnLab2, BitBtnLab3);
    setTabOrder(BitBtnLab3, BitBtnLab4);
    setTabOrder(BitBtnLab4, BitBtnLab5);
    setTabOrder(BitBtnLab5, EditSoname);
    setTabOrder(EditSoname, EditGroup);
    setTabOrder(EditGroup, BBStart);
}

void TFormHello::FormCreate()
{
    if (FormZast && FormZast->isVisible())
        SplashHeldMs = HoldSplash(std::exchange(FormZast->WhileHeld, {}));
}

void TFormHello::ShowRegistration()
{
    GroupBoxHello->show();
    GroupBoxHello->raise();
    EditSoname->setFocus();
    if (FormTest2)
        FormTest2->Timer1->stop();
}

void TFormHello::ChooseLab(int n)
{
    ShowRegistration();
    ui::SetCaption(LabelNomer, QString::number(n));
    LabelCaption->setText(LabTitle(n));
    setWindowTitle(LabelCaption->text());
}

void TFormHello::BitBtnLab5Click()
{
    close();
}

void TFormHello::BBStartClick()
{
    if (EditSoname->text().isEmpty())
        EditSoname->setFocus();
    if (EditGroup->text().isEmpty())
        EditGroup->setFocus();
    if (EditSoname->text().isEmpty() || EditGroup->text().isEmpty()) {
        // "дaнныe" is written with a Latin a and a Latin e.
        ui::MessageDlg(
            QStringLiteral("Введите д\u0061нны\u0065 !"), ui::MessageKind::Warning, this);
        return;
    }
    hide();
    FormMenu->ShowModal();
    close();
}

void TFormHello::closeEvent(QCloseEvent* event)
{
    ui::Form::closeEvent(event);
    if (event->isAccepted())
        EndProgram();
}
