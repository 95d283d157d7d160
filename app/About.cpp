#include "About.h"

#include "ui/Colors.h"
#include "ui/Controls.h"
#include "ui/Fonts.h"

TFormAbout* FormAbout = nullptr;

TFormAbout::TFormAbout(QWidget* parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("FormAbout"));
    setWindowTitle(QStringLiteral("О программе"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/oks7.svg")));
    SetClientSize(435, 257);
    SetColor(16777088);
    SetBorder(false, ui::CloseBox);

    auto* image = new ui::Picture(this, QStringLiteral(":/pictures/about.svg"));
    image->setObjectName(QStringLiteral("Image1"));
    image->setAccessibleName(QStringLiteral("Рисунок: университет под сетью сигнализации"));
    image->setAccessibleDescription(
        QStringLiteral("Здание университета под сетью сигнализации и рабочее место с терминалом"));
    ui::SetBounds(image, { 8, 8, 177, 241 });

    const QString arial = QStringLiteral("Arial");
    const QString sans = QStringLiteral("MS Sans Serif");
    const quint32 text = ui::kWindowText;
    ui::MakeLabel(this, "Label1", QStringLiteral("Цикл лабораторных работ для  изучения"),
        { 192, 32, 233, 49 }, ui::DesignFont(arial, 16, ui::Bold), text,
        ui::FixedSize | ui::Centred | ui::WordWrap);
    ui::MakeLabel(this, "Label2", QStringLiteral("системы сигнализации"), { 208, 72, 195, 20 },
        ui::DesignFont(arial, 16, ui::Bold), text, ui::FixedSize | ui::Centred);
    ui::MakeLabel(this, "Label3", QStringLiteral("ОКС №7"), { 264, 96, 78, 22 },
        ui::DesignFont(arial, 19, ui::Bold), ui::bgr::Green);
    ui::MakeLabel(this, "Label5", QStringLiteral("Автор: выпускник кафедры"), { 240, 144, 126, 13 },
        ui::DesignFont(sans, 11, ui::Bold), text);
    ui::MakeLabel(this, "Label6", QStringLiteral("Руководитель: доцент кафедры"),
        { 208, 168, 200, 13 }, ui::DesignFont(sans, 11, ui::Bold), text);
    ui::MakeLabel(this, "Label4", QStringLiteral("Дипломный проект, 2002 г."),
        { 224, 192, 166, 13 }, ui::DesignFont(sans, 11, ui::Bold), text);
}
