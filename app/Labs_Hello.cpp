#include "Labs_Hello.h"

#include "quiz/TestState.h"
#include "ui/Access.h"
#include "ui/Colors.h"
#include "ui/Controls.h"
#include "ui/Fonts.h"
#include "ui/MessageBox.h"
#include "ui/WindowDesign.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <array>

TFormHello* FormHello = nullptr;

namespace {

// Where the lab selection window puts each lab's button, in the order of the labs.
struct LabButton
{
    const char* name;
    QRect bounds;
};

constexpr std::array<LabButton, kLabCount> kLabButtons = std::to_array<LabButton>({
    { "BitBtnLab1", { 8, 104, 329, 33 } },
    { "BitBtnLab2", { 56, 152, 313, 33 } },
    { "BitBtnLab3", { 96, 200, 225, 33 } },
    { "BitBtnLab4", { 120, 248, 377, 33 } },
});

constexpr quint32 kTitleColor = 4227327; // orange, RGB FF8040
constexpr quint32 kButtonColor = 4194432; // plum, RGB 800040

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

QWidget* MakeEnterButton(QWidget* parent, const ui::ControlRow& row)
{
    return new EnterButton(ui::Text(row.text), parent);
}

using ui::ControlKind;

constexpr ui::Anchors kLeftRight
    = ui::Anchors(ui::Anchor::Left) | ui::Anchor::Right | ui::Anchor::Top;

constexpr ui::ControlRow LabRow(const char* name, std::u16string_view caption, QRect bounds)
{
    return { .name = name,
        .kind = ControlKind::Button,
        .bounds = bounds,
        .font = ui::FontDesign { "Arial", 19, ui::Bold },
        .color = kButtonColor,
        .text = caption,
        .flags = ui::HandCursor | ui::NoAutoDefault,
        .parent = "GroupBoxLabs",
        .make = MakeEnterButton };
}

// The button of lab `nomer`.
constexpr ui::ControlRow LabButtonRow(int nomer)
{
    const LabButton& place = kLabButtons[std::size_t(nomer - 1)];
    return LabRow(place.name, kLabs[std::size_t(nomer - 1)].button, place.bounds);
}

constexpr ui::ControlRow Background(const char* name, QRect bounds, const char* parent)
{
    return { .name = name,
        .kind = ControlKind::Picture,
        .bounds = bounds,
        .anchors = ui::kAllSides,
        .resource = ":/pictures/background.svg",
        .accessibleName = u"Фоновый рисунок",
        .description = u"Карта сигнальной сети; украшение окна",
        .parent = parent };
}

constexpr ui::ControlRow Prompt(const char* name, QRect bounds, std::u16string_view text)
{
    return { .name = name,
        .bounds = bounds,
        .anchors = kLeftRight,
        .font = ui::FontDesign { "Arial", 19 },
        .color = ui::bgr::Red,
        .text = text,
        .flags = ui::FixedSize | ui::Centred,
        .parent = "GroupBoxHello" };
}

// Named by the prompts above them.
constexpr ui::ControlRow Edit(const char* name, QRect bounds, std::u16string_view spoken)
{
    return { .name = name,
        .kind = ControlKind::Edit,
        .bounds = bounds,
        .anchors = ui::Anchor::None,
        .font = ui::FontDesign { "Arial", 21 },
        .color = ui::bgr::Red,
        .background = ui::bgr::Silver,
        .flags = ui::UpperCase | ui::PrintableOnly,
        .accessibleName = spoken,
        .parent = "GroupBoxHello" };
}

constexpr ui::FontDesign kNumberFont { "Arial", 21, ui::Bold };

constexpr std::array<ui::ControlRow, 6> kUnderLabs { {
    // The lab choice.
    { .name = "GroupBoxLabs",
        .kind = ControlKind::Panel,
        .bounds = { 0, 0, 536, 348 },
        .anchors = ui::kAllSides },
    Background("Image1", { 2, 0, 532, 346 }, "GroupBoxLabs"),
    { .name = "Label3",
        .bounds = { 16, 16, 501, 27 },
        .font = ui::FontDesign { "Arial", 23, ui::Bold | ui::Underline },
        .color = kTitleColor,
        .text = u"Общеканальная система сигнализации № 7",
        .flags = ui::FixedSize | ui::WordWrap,
        .parent = "GroupBoxLabs" },
    { .name = "Label4",
        .bounds = { 8, 56, 521, 57 },
        .font = ui::FontDesign { "Arial", 40, ui::Bold },
        .color = kTitleColor,
        .text = u"ОКС 7",
        .flags = ui::FixedSize | ui::Centred,
        .parent = "GroupBoxLabs" },
    { .name = "Image3",
        .kind = ControlKind::Picture,
        .bounds = { 8, 152, 153, 193 },
        .flags = ui::NaturalPicture,
        .resource = ":/pictures/hello_left.svg",
        .accessibleName = u"Рисунок: сигнальный пункт",
        .description = u"Стойка станции с узлом сигнализации и отходящими звеньями",
        .parent = "GroupBoxLabs" },
    { .name = "Image4",
        .kind = ControlKind::Picture,
        .bounds = { 336, 48, 193, 193 },
        .flags = ui::NaturalPicture,
        .resource = ":/pictures/hello_right.svg",
        .accessibleName = u"Рисунок: сеть сигнализации",
        .description = u"Пара транзитных пунктов, к которым подключены четыре сигнальных пункта",
        .parent = "GroupBoxLabs" },
} };

constexpr std::array<ui::ControlRow, 12> kOverLabs { {
    LabRow("BitBtnLab5", u"Выход", { 192, 296, 249, 33 }),
    // The registration: shown, the panel lies over the lab buttons, which are then neither
    // reached by keys nor there for a screen reader.
    { .name = "GroupBoxHello",
        .kind = ControlKind::Panel,
        .bounds = { 2, 0, 532, 346 },
        .anchors = ui::kAllSides,
        .flags = ui::Hidden | ui::CoversSiblings,
        .parent = "GroupBoxLabs" },
    Background("Image2", { 2, 0, 528, 344 }, "GroupBoxHello"),
    { .name = "LabelCaption",
        .bounds = { 8, 56, 521, 81 },
        .anchors = kLeftRight,
        .font = ui::FontDesign { "Arial", 29, ui::Bold | ui::Underline },
        .color = kTitleColor,
        .text = kLabs[0].title,
        .flags = ui::FixedSize | ui::Centred | ui::WordWrap,
        .parent = "GroupBoxHello" },
    Prompt("Label2", { 8, 136, 513, 22 }, u"Введите фамилию :"),
    Prompt("Label1", { 8, 200, 513, 22 }, u"Группа :"),
    { .name = "Bevel1",
        .kind = ControlKind::Bevel,
        .bounds = { 8, 8, 513, 329 },
        .parent = "GroupBoxHello" },
    { .name = "Label5",
        .bounds = { 8, 24, 513, 24 },
        .font = kNumberFont,
        .color = kTitleColor,
        .text = u"Лабораторная работа №     ",
        .flags = ui::FixedSize | ui::Centred,
        .parent = "GroupBoxHello" },
    { .name = "LabelNomer",
        .bounds = { 384, 24, 6, 24 },
        .font = kNumberFont,
        .color = kTitleColor,
        .parent = "GroupBoxHello" },
    Edit("EditSoname", { 176, 160, 177, 32 }, u"Введите фамилию"),
    Edit("EditGroup", { 224, 224, 73, 32 }, u"Группа"),
    { .name = "BBStart",
        .kind = ControlKind::Button,
        .bounds = { 224, 288, 81, 33 },
        .anchors = ui::Anchor::Bottom,
        .font = ui::FontDesign { "Arial Black", 16 },
        .text = u"OK",
        .flags = ui::DefaultButton,
        .resource = ":/icons/ok.svg",
        .description = u"Открыть теорию лабораторной работы",
        .parent = "GroupBoxHello" },
} };

constexpr auto kControls
    = ui::JoinRows(kUnderLabs, ui::NumberedRows<kLabCount>(LabButtonRow), kOverLabs);

constexpr ui::WindowDesign kDesign {
    .name = "FormHello",
    .caption = u"Здравствуйте !",
    .icon = ":/icons/oks7.svg",
    .outer = { 544, 375 },
    .minimumOuter = { 544, 375 },
    .color = ui::bgr::ButtonFace,
    .border = ui::Border::Sizeable,
    .controls = kControls,
};

} // namespace

const ui::WindowDesign& FormHelloDesign()
{
    return kDesign;
}

TFormHello::TFormHello(QWidget* parent)
    : ui::Form(parent)
{
    ui::BuildWindow(this, kDesign);
    const auto button = [this](const char* name) { return ui::Control<QPushButton>(this, name); };
    GroupBoxLabs = ui::Control<QGroupBox>(this, "GroupBoxLabs");
    for (std::size_t i = 0; i < LabButtons.size(); ++i)
        LabButtons[i] = button(kLabButtons[i].name);
    BitBtnLab1 = LabButtons[0];
    BitBtnLab2 = LabButtons[1];
    BitBtnLab3 = LabButtons[2];
    BitBtnLab4 = LabButtons[3];
    BitBtnLab5 = button("BitBtnLab5");
    GroupBoxHello = ui::Control<QGroupBox>(this, "GroupBoxHello");
    LabelCaption = ui::Control<QLabel>(this, "LabelCaption");
    LabelNomer = ui::Control<QLabel>(this, "LabelNomer");
    EditSoname = ui::Control<QLineEdit>(this, "EditSoname");
    EditGroup = ui::Control<QLineEdit>(this, "EditGroup");
    BBStart = button("BBStart");
    EditSoname->setMaxLength(kLongestSurname);
    EditGroup->setMaxLength(kLongestGroup);

    for (int n = 1; n <= kLabCount; ++n) {
        connect(LabButtons[std::size_t(n - 1)], &QPushButton::clicked, this,
            [this, n] { ChooseLab(n); });
    }
    connect(BitBtnLab5, &QPushButton::clicked, this, &TFormHello::BitBtnLab5Click);
    connect(BBStart, &QPushButton::clicked, this, &TFormHello::BBStartClick);

    for (std::size_t i = 1; i < LabButtons.size(); ++i)
        setTabOrder(LabButtons[i - 1], LabButtons[i]);
    setTabOrder(LabButtons.back(), BitBtnLab5);
    setTabOrder(BitBtnLab5, EditSoname);
    setTabOrder(EditSoname, EditGroup);
    setTabOrder(EditGroup, BBStart);
}

void TFormHello::CreateNativeWindow()
{
    create();
}

void TFormHello::ShowRegistration()
{
    GroupBoxHello->show();
    GroupBoxHello->raise();
    EditSoname->setFocus();
}

void TFormHello::ChooseLab(int n)
{
    // A screen reader names the panel the focus enters: the lab, as the caption shows it.
    GroupBoxHello->setAccessibleName(
        QStringLiteral("Лабораторная работа № %1. %2").arg(n).arg(LabTitle(n).trimmed()));
    ShowRegistration();
    ui::SetCaption(LabelNomer, QString::number(n));
    // The number stands in the caption's gap and the title follows: a screen reader reads the
    // three as one text, the panel's name.
    auto* caption = ui::Control<QLabel>(this, "Label5");
    ui::SetReadAsPartOf(LabelNomer, caption);
    ui::SetReadAsPartOf(LabelCaption, caption);
    caption->setAccessibleName(GroupBoxHello->accessibleName());
    LabelCaption->setText(LabTitle(n));
    setWindowTitle(LabelCaption->text());
    emit labChosen(n);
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
    emit registered(EditSoname->text(), EditGroup->text());
}

void TFormHello::closeEvent(QCloseEvent* event)
{
    ui::Form::closeEvent(event);
    if (event->isAccepted())
        emit programEnding();
}
