#include "Test2.h"

#include "TestState.h"
#include "ui/Controls.h"
#include "ui/Fonts.h"

#include <QTimer>

TFormTest2* FormTest2 = nullptr;

TFormTest2::TFormTest2(QWidget* parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("FormTest2"));
    setWindowTitle(QStringLiteral("Тест"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/oks7.svg")));
    SetOuterSize(544, 375);
    SetColor(6513458);
    SetBorder(true, ui::MinimizeBox | ui::MaximizeBox);

    const QFont counter = ui::DesignFont(QStringLiteral("Arial"), 13, ui::Bold);
    LabelMin = ui::MakeLabel(this, "LabelMin", QStringLiteral("00"), { 24, 20, 14, 16 }, counter, 16777088);
    LabelTime = ui::MakeLabel(this, "LabelTime", QStringLiteral("00"), { 42, 20, 14, 16 }, counter, 16777088);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFormTest2::Timer1Timer);
    Timer1->start();
}

void TFormTest2::Timer1Timer()
{
    Sdvig = Sdvig + 1 > 9 ? 0 : Sdvig + 1;
    ++VremyaSek;
    Minuty = VremyaSek / 60;
    Sekundy = VremyaSek - 60 * Minuty;
    ui::SetCaption(LabelTime, QString::number(Sekundy));
    ui::SetCaption(LabelMin, QString::number(Minuty) + QStringLiteral(" :"));
    Vremya = QString::number(Minuty) + u':' + QString::number(Sekundy);
}
