#include "Ozenka_SU.h"

#include "Grade.h"
#include "LabAttempt.h"
#include "ResultKeeper.h"
#include "ResultSlip.h"
#include "TestRun.h"
#include "TestState.h"
#include "ui/Colors.h"
#include "ui/Controls.h"
#include "ui/Fonts.h"

#include <QPainter>
#include <QShortcut>

TFormOzenka* FormOzenka = nullptr;

namespace {

// The framed rectangle behind the texts; the outline lies wholly inside the bounds.
class Shape : public QWidget
{
public:
    Shape(QWidget* parent, quint32 fill, quint32 outline, int outlineWidth)
        : QWidget(parent)
        , m_fill(ui::ColorFromBgr(fill))
        , m_outline(ui::ColorFromBgr(outline))
        , m_width(outlineWidth)
    {
        setObjectName(QStringLiteral("Shape1"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_outline);
        p.fillRect(rect().adjusted(m_width, m_width, -m_width, -m_width), m_fill);
    }

private:
    QColor m_fill, m_outline;
    int m_width;
};

constexpr quint32 kBlue = ui::bgr::Blue;

} // namespace

TFormOzenka::TFormOzenka(QWidget* parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("FormOzenka"));
    setWindowTitle(QStringLiteral("Результат"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/result.svg")));
    SetOuterSize(531, 375);
    SetMinimumOuterSize(531, 375);
    SetColor(15923686);

    auto* image = new ui::Picture(this, QStringLiteral(":/pictures/result.svg"));
    image->setObjectName(QStringLiteral("Image1"));
    image->setAccessibleName(QStringLiteral("Рисунок: лист теста"));
    image->setAccessibleDescription(QStringLiteral("Лист с ответами на планшете и карандаш"));
    ui::SetBounds(image, { 0, 0, 281, 347 });
    ui::SetBounds(new Shape(this, 16767449, 16764315, 4), { 280, 0, 243, 347 });

    const QFont f13 = ui::DesignFont(QStringLiteral("Arial"), 13, ui::Bold);
    const QFont f16 = ui::DesignFont(QStringLiteral("Arial"), 16, ui::Bold);
    const QFont f21 = ui::DesignFont(QStringLiteral("Arial"), 21, ui::Bold);
    const quint32 text = ui::kWindowText;
    ui::MakeLabel(this, "Label7", QStringLiteral("Студент"), { 304, 24, 52, 16 }, f13, text);
    LabelSoname = ui::MakeLabel(
        this, "LabelSoname", QStringLiteral("XXX"), { 368, 24, 27, 16 }, f13, kBlue);
    ui::MakeLabel(this, "Label8", QStringLiteral("группы"), { 304, 56, 47, 16 }, f13, text);
    LabelGroup
        = ui::MakeLabel(this, "LabelGroup", QStringLiteral("XXX"), { 368, 56, 27, 16 }, f13, kBlue);
    ui::MakeLabel(this, "Label9", QStringLiteral("выполнил работу    с результатом :"),
        { 296, 104, 160, 38 }, f13, text, ui::FixedSize | ui::WordWrap);
    ui::MakeLabel(
        this, "Label10", QStringLiteral("Всего вопросов :"), { 328, 168, 112, 16 }, f13, text);
    LabelVopros
        = ui::MakeLabel(this, "LabelVopros", QStringLiteral("0"), { 448, 168, 7, 16 }, f13, kBlue);
    ui::MakeLabel(
        this, "Label11", QStringLiteral("Верных ответов :"), { 328, 192, 116, 16 }, f13, text);
    LabelVerno
        = ui::MakeLabel(this, "LabelVerno", QStringLiteral("0"), { 448, 192, 7, 16 }, f13, kBlue);
    ui::MakeLabel(this, "Label12", QStringLiteral("За время "), { 328, 216, 65, 16 }, f13, text);
    LabelTime = ui::MakeLabel(
        this, "LabelTime", QStringLiteral("00:00"), { 400, 216, 32, 16 }, f13, kBlue);
    ui::MakeLabel(this, "Label1", QStringLiteral("Оценка :"), { 344, 288, 68, 19 }, f16, text);
    LabelResult
        = ui::MakeLabel(this, "LabelResult", QStringLiteral("0"), { 424, 286, 12, 24 }, f21, kBlue);

    // No control of its own: Ctrl+P prints the slip of the result shown.
    auto* print = new QShortcut(QKeySequence::Print, this);
    connect(print, &QShortcut::activated, this, &TFormOzenka::PrintSlip);
}

void TFormOzenka::showEvent(QShowEvent* event)
{
    ui::Form::showEvent(event);
    keeper::RetryUnsaved();
}

void TFormOzenka::PrintSlip()
{
    // Before the first finished run the window holds only its design texts: nothing to print.
    if (const std::optional<results::Record>& record = keeper::LastRecord())
        SlipPrinterInUse()(this, *record);
}

void ShowResult()
{
    if (!FormOzenka)
        return;
    const LabAttempt& attempt = Attempt();
    ui::SetCaption(
        FormOzenka->LabelSoname, attempt.EditSoname ? attempt.EditSoname->text() : QString());
    ui::SetCaption(
        FormOzenka->LabelGroup, attempt.EditGroup ? attempt.EditGroup->text() : QString());
    ui::SetCaption(FormOzenka->LabelTime, Vremya);
    ui::SetCaption(FormOzenka->LabelVopros, QString::number(KolVerno + KolNeverno));
    ui::SetCaption(FormOzenka->LabelVerno, QString::number(KolVerno));
    ui::SetCaption(FormOzenka->LabelResult, ComputeGrade(KolVerno, KolNeverno).grade);
}
