#include "Ozenka_SU.h"

#include "quiz/Grade.h"
#include "quiz/TestState.h"
#include "ui/Access.h"
#include "ui/Colors.h"
#include "ui/Controls.h"
#include "ui/WindowDesign.h"

#include <QPainter>
#include <QShortcut>
#include <array>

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

using ui::ControlKind;

constexpr ui::FontDesign kArial13Bold { "Arial", 13, ui::Bold };

// A caption in window text or a value in blue, sized to its text.
constexpr ui::ControlRow Text13(
    const char* name, QRect bounds, std::u16string_view text, quint32 color = ui::kWindowText)
{
    return { .name = name, .bounds = bounds, .font = kArial13Bold, .color = color, .text = text };
}

constexpr std::array<ui::ControlRow, 15> kControls { {
    { .name = "Image1",
        .kind = ControlKind::Picture,
        .bounds = { 0, 0, 281, 347 },
        .resource = ":/pictures/result.svg",
        .accessibleName = u"Рисунок: лист теста",
        .description = u"Лист с ответами на планшете и карандаш" },
    { .name = "Shape1",
        .kind = ControlKind::Shape,
        .bounds = { 280, 0, 243, 347 },
        // Filled light blue (RGB D9D9FF), outlined sky blue (RGB 9BCCFF).
        .make = [](QWidget* parent, const ui::ControlRow&) -> QWidget* {
            return new Shape(parent, 16767449, 16764315, 4);
        } },
    Text13("Label7", { 304, 24, 52, 16 }, u"Студент"),
    Text13("LabelSoname", { 368, 24, 27, 16 }, u"XXX", kBlue),
    Text13("Label8", { 304, 56, 47, 16 }, u"группы"),
    Text13("LabelGroup", { 368, 56, 27, 16 }, u"XXX", kBlue),
    { .name = "Label9",
        .bounds = { 296, 104, 160, 38 },
        .font = kArial13Bold,
        .text = u"выполнил работу    с результатом :",
        .flags = ui::FixedSize | ui::WordWrap },
    Text13("Label10", { 328, 168, 112, 16 }, u"Всего вопросов :"),
    Text13("LabelVopros", { 448, 168, 7, 16 }, u"0", kBlue),
    Text13("Label11", { 328, 192, 116, 16 }, u"Верных ответов :"),
    Text13("LabelVerno", { 448, 192, 7, 16 }, u"0", kBlue),
    Text13("Label12", { 328, 216, 65, 16 }, u"За время "),
    Text13("LabelTime", { 400, 216, 32, 16 }, u"00:00", kBlue),
    { .name = "Label1",
        .bounds = { 344, 288, 68, 19 },
        .font = ui::FontDesign { "Arial", 16, ui::Bold },
        .text = u"Оценка :" },
    { .name = "LabelResult",
        .bounds = { 424, 286, 12, 24 },
        .font = ui::FontDesign { "Arial", 21, ui::Bold },
        .color = kBlue,
        .text = u"0" },
} };

constexpr ui::WindowDesign kDesign {
    .name = "FormOzenka",
    .caption = u"Результат",
    .icon = ":/icons/result.svg",
    .outer = { 531, 375 },
    .minimumOuter = { 531, 375 },
    .color = 15923686, // pale mint, RGB E6F9F2
    .border = ui::Border::Sizeable,
    .borderIcons = ui::CloseBox,
    .controls = kControls,
};

} // namespace

const ui::WindowDesign& FormOzenkaDesign()
{
    return kDesign;
}

TFormOzenka::TFormOzenka(QWidget* parent)
    : ui::Form(parent)
{
    ui::BuildWindow(this, kDesign);
    LabelSoname = ui::Control<QLabel>(this, "LabelSoname");
    LabelGroup = ui::Control<QLabel>(this, "LabelGroup");
    LabelVopros = ui::Control<QLabel>(this, "LabelVopros");
    LabelVerno = ui::Control<QLabel>(this, "LabelVerno");
    LabelTime = ui::Control<QLabel>(this, "LabelTime");
    LabelResult = ui::Control<QLabel>(this, "LabelResult");

    // No control of its own: Ctrl+P prints the slip of the result shown.
    auto* print = new QShortcut(QKeySequence::Print, this);
    connect(print, &QShortcut::activated, this, &TFormOzenka::slipRequested);
}

void TFormOzenka::showEvent(QShowEvent* event)
{
    SpeakResult();
    ui::Form::showEvent(event);
    emit resultShown();
}

void TFormOzenka::SpeakResult()
{
    // A screen reader reads a window's labels of fewer than three words not at all: each value is
    // read with its caption, the student's name and group as one line.
    const auto label = [this](const char* name) { return ui::Control<QLabel>(this, name); };
    const auto tell = [&](const char* caption, std::initializer_list<QLabel*> parts) {
        QLabel* reader = label(caption);
        QStringList words { reader->text() };
        for (QLabel* part : parts) {
            words << part->text();
            if (part != reader)
                ui::SetReadAsPartOf(part, reader);
        }
        reader->setAccessibleName(ui::SpokenText(words.join(QLatin1Char(' '))));
    };
    tell("Label7", { LabelSoname, label("Label8"), LabelGroup });
    tell("Label10", { LabelVopros });
    tell("Label11", { LabelVerno });
    tell("Label12", { LabelTime });
    tell("Label1", { LabelResult });
}

void TFormOzenka::ShowResult()
{
    const TestRunState& run = Run();
    ui::SetCaption(LabelSoname, run.Soname);
    ui::SetCaption(LabelGroup, run.Group);
    ui::SetCaption(LabelTime, run.Vremya);
    ui::SetCaption(LabelVopros, QString::number(run.KolVerno + run.KolNeverno));
    ui::SetCaption(LabelVerno, QString::number(run.KolVerno));
    ui::SetCaption(LabelResult, ComputeGrade(run.KolVerno, run.KolNeverno).grade);
    SpeakResult();
}
