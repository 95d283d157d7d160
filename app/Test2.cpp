#include "Test2.h"

#include "banks/banks.h"
#include "canvas/Chart.h"
#include "canvas/Drawing.h"
#include "quiz/Grade.h"
#include "quiz/Random.h"
#include "quiz/TestRun.h"
#include "quiz/TestState.h"
#include "quiz/drawings/Descriptions.h"
#include "quiz/drawings/QuestionAnimas.h"
#include "quiz/drawings/QuestionDiagrams.h"
#include "ui/Access.h"
#include "ui/Colors.h"
#include "ui/Controls.h"
#include "ui/Fonts.h"
#include "ui/LayoutTable.h"
#include "ui/MessageBox.h"
#include "ui/WindowDesign.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTimer>
#include <array>

TFormTest2* FormTest2 = nullptr;

namespace {

constexpr quint32 kCaptionColor = 8454143; // light yellow, RGB FFFF80: "Верно :", "Неверно :"
constexpr quint32 kCounterColor = 16777088; // light aqua, RGB 80FFFF: counts and clock
constexpr quint32 kAnswerColor = 15000804; // light grey, RGB E4E4E4: answer edit, variant list

// Vertical places, heights and font sizes of the two layouts, set in this order.
constexpr std::array<ui::LayoutRow, 13> kLayout { {
    { "ChartAnima", ui::Setting::Top, 8, 88 },
    { "CheckListBox1", ui::Setting::Top, 192, 286 },
    { "CheckListBox1", ui::Setting::FontSize, 9, 11 },
    { "CheckListBox1", ui::Setting::Height, 111, 135 },
    { "Dalee", ui::Setting::Top, 312, 451 },
    { "Dalee1", ui::Setting::Top, 312, 451 },
    { "EditOtvet", ui::Setting::Top, 272, 388 },
    { "ChartImage", ui::Setting::Top, 8, 32 },
    { "LabelVopros", ui::Setting::Top, 144, 220 },
    { "LabelVopros", ui::Setting::Height, 137, 145 },
    { "LabelVopros", ui::Setting::FontSize, 10, 12 },
    { "LabelVopros2", ui::Setting::FontSize, 8, 12 },
    { "LabelVopros2", ui::Setting::Top, 232, 328 },
} };

// Rows of the variant list are as high as the list's font needs: 15 at the design's 9 points.
// A variant's whole row is its tick box: a click on the text ticks it or takes the tick away as
// a click on the box does (the press makes the row current, the release toggles). Space toggles
// the current row.
class RowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    int rowHeight = 15;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return { QStyledItemDelegate::sizeHint(option, index).width(), rowHeight };
    }
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease
            && type != QEvent::MouseButtonDblClick)
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const Qt::ItemFlags flags = model->flags(index);
        if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint())
            || !(flags & Qt::ItemIsUserCheckable) || !(flags & Qt::ItemIsEnabled))
            return false;
        if (type == QEvent::MouseButtonPress)
            return false;
        // The second press of a double click is taken here; its release toggles once more, so a
        // double click counts as two clicks.
        if (type == QEvent::MouseButtonDblClick)
            return true;
        const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
};

// Set before the font, whose change lays the rows out anew.
void SetRowHeightFor(QListWidget* list, const QFont& font)
{
    if (auto* delegate = dynamic_cast<RowDelegate*>(list->itemDelegate()))
        delegate->rowHeight = std::max(15, QFontMetrics(font).height() + 1);
}

QWidget* MakeDalee(QWidget* parent, const ui::ControlRow& row)
{
    auto* button = new QPushButton(ui::Text(row.text), parent);
    QIcon glyph(QStringLiteral(":/icons/next.svg"));
    glyph.addFile(QStringLiteral(":/icons/next_disabled.svg"), {}, QIcon::Disabled);
    button->setIcon(glyph);
    button->setIconSize({ 16, 16 });
    return button;
}

QWidget* MakeVariants(QWidget* parent, const ui::ControlRow& row)
{
    auto* list = new QListWidget(parent);
    list->setItemDelegate(new RowDelegate(list));
    SetRowHeightFor(list, ui::FontOf(*row.font));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Only ticks choose: the current row shows a focus frame, never a highlight that could pass
    // for a tick.
    list->setSelectionMode(QAbstractItemView::NoSelection);
    for (int k = 0; k < 7; ++k) {
        auto* item = new QListWidgetItem(QStringLiteral("Вариант %1").arg(k + 1), list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    return list;
}

QWidget* MakeChartAnima(QWidget* parent, const ui::ControlRow&)
{
    auto* chart = new canvas::Chart(parent);
    chart->SetBackdrop(quiz::ChartAnimaBackdrop());
    chart->setFocusPolicy(Qt::TabFocus);
    chart->setToolTip(quiz::kAnimaTip);
    chart->setAccessibleName(quiz::kAnimaName);
    return chart;
}

QWidget* MakeChartImage(QWidget* parent, const ui::ControlRow&)
{
    auto* chart = new canvas::Chart(parent);
    chart->SetBackdrop(quiz::ChartImageBackdrop());
    chart->setAccessibleName(quiz::kDiagramName);
    return chart;
}

using ui::ControlKind;

constexpr ui::Anchors kTopRight = ui::Anchors(ui::Anchor::Top) | ui::Anchor::Right;
constexpr ui::Anchors kLeftRight = ui::Anchors(ui::Anchor::Left) | ui::Anchor::Right;
constexpr ui::FontDesign kArialBold11 { "Arial", 11, ui::Bold };
constexpr ui::FontDesign kArialBold13 { "Arial", 13, ui::Bold };
constexpr unsigned kWrapped = ui::Centred | ui::FixedSize | ui::WordWrap | ui::Hidden;
// Default by being shown, never by taking the focus: a dialog makes a focused auto-default
// button its default, and a hidden button that still holds the window's focus would take Enter
// away from the visible one.
constexpr unsigned kDaleeFlags
    = ui::HandCursor | ui::NoAutoDefault | ui::DefaultButton | ui::Hidden;

constexpr ui::ControlRow Counter(const char* name, QRect bounds, std::u16string_view text,
    const ui::FontDesign& font, quint32 color, ui::Anchors anchors)
{
    return { .name = name,
        .bounds = bounds,
        .anchors = anchors,
        .font = font,
        .color = color,
        .text = text };
}

constexpr ui::ControlRow Dalee(const char* name)
{
    return { .name = name,
        .kind = ControlKind::Button,
        .bounds = { 216, 312, 105, 25 },
        .anchors = ui::Anchor::Bottom,
        .font = ui::FontDesign { "MS Sans Serif", 11, ui::Bold },
        .text = u"Далее",
        .flags = kDaleeFlags,
        .make = MakeDalee };
}

// In stacking order from the bottom.
constexpr std::array<ui::ControlRow, 18> kControls { {
    { .name = "Image1",
        .kind = ControlKind::Picture,
        .bounds = { 0, 0, 536, 348 },
        .anchors = ui::kAllSides,
        .resource = ":/pictures/background.svg" },
    { .name = "Bevel1",
        .kind = ControlKind::Bevel,
        .bounds = { 4, 4, 528, 340 },
        .anchors = ui::kAllSides },
    { .name = "Bevel2",
        .kind = ControlKind::Bevel,
        .bounds = { 448, 8, 82, 50 },
        .anchors = kTopRight,
        .flags = ui::RaisedBevel },
    Counter("Label1", { 452, 15, 41, 14 }, u"Верно :", kArialBold11, kCaptionColor, kTopRight),
    Counter("Label2", { 452, 36, 55, 14 }, u"Неверно :", kArialBold11, kCaptionColor, kTopRight),
    Counter("LabelVerno", { 511, 14, 7, 16 }, u"0", kArialBold13, kCounterColor, kTopRight),
    Counter("LabelNeverno", { 511, 36, 7, 16 }, u"0", kArialBold13, kCounterColor, kTopRight),
    { .name = "Bevel3", .kind = ControlKind::Bevel, .bounds = { 16, 16, 50, 25 } },
    Counter("LabelMin", { 24, 20, 14, 16 }, u"00", kArialBold13, kCounterColor, ui::kLeftTop),
    Counter("LabelTime", { 42, 20, 14, 16 }, u"00", kArialBold13, kCounterColor, ui::kLeftTop),
    { .name = "LabelVopros",
        .bounds = { 24, 144, 481, 121 },
        .anchors = kLeftRight,
        .font = kArialBold13,
        .color = ui::bgr::White,
        .flags = kWrapped },
    { .name = "LabelVopros2",
        .bounds = { 8, 227, 513, 41 },
        .anchors = kLeftRight,
        .font = kArialBold11,
        .color = ui::bgr::White,
        .flags = kWrapped },
    Dalee("Dalee"),
    Dalee("Dalee1"),
    { .name = "EditOtvet",
        .kind = ControlKind::Edit,
        .bounds = { 168, 272, 193, 30 },
        .anchors = ui::Anchor::None,
        .font = ui::FontDesign { "Arial", 19 },
        .background = kAnswerColor,
        .flags = ui::UpperCase | ui::Hidden,
        .accessibleName = u"Ответ" },
    { .name = "CheckListBox1",
        .kind = ControlKind::List,
        .bounds = { 8, 197, 513, 111 },
        .anchors = kLeftRight,
        .font = ui::FontDesign { "Arial", 12 },
        .background = kAnswerColor,
        .flags = ui::Hidden,
        .accessibleName = u"Варианты ответа",
        .make = MakeVariants },
    { .name = "ChartAnima",
        .kind = ControlKind::Surface,
        .bounds = { 12, 8, 513, 217 },
        .anchors = ui::Anchor::Top,
        .flags = ui::Hidden,
        .make = MakeChartAnima },
    { .name = "ChartImage",
        .kind = ControlKind::Surface,
        .bounds = { 72, 8, 377, 121 },
        .anchors = ui::Anchor::Top,
        .flags = ui::Hidden,
        .make = MakeChartImage },
} };

constexpr ui::WindowDesign kDesign {
    .name = "FormTest2",
    .caption = u"Тест",
    .icon = ":/icons/oks7.svg",
    .outer = { 544, 375 },
    .color = 6513458, // dark teal, RGB 326363
    .border = ui::Border::Sizeable,
    .borderIcons = ui::MinimizeBox | ui::MaximizeBox,
    .controls = kControls,
};

// A question's label, whose text a screen reader hears in the question's announcement. The
// bridge tells a widget shown as showing, whatever its interface says, and a reader keeps that:
// the label is told hidden again.
void ShowQuestionLabel(QLabel* label)
{
    if (!label->isHidden())
        return;
    label->show();
    if (QAccessible::isActive()) {
        QAccessibleEvent hidden(label, QAccessible::ObjectHide);
        QAccessible::updateAccessibility(&hidden);
    }
}

void ShowDefault(QPushButton* button)
{
    button->show();
    // Both buttons are default buttons; the visible one is the one Enter presses.
    button->setDefault(true);
}

} // namespace

const ui::WindowDesign& FormTest2Design()
{
    return kDesign;
}

TFormTest2::TFormTest2(QWidget* parent)
    : ui::Form(parent)
{
    ui::BuildWindow(this, kDesign);
    const auto label = [this](const char* name) { return ui::Control<QLabel>(this, name); };
    Image1 = ui::Control<ui::Picture>(this, "Image1");
    // The window comes back for every test of the lab.
    Image1->SetKeptWhileHidden(true);
    Bevel1 = ui::Control<ui::Bevel>(this, "Bevel1");
    Bevel2 = ui::Control<ui::Bevel>(this, "Bevel2");
    Label1 = label("Label1");
    Label2 = label("Label2");
    LabelVerno = label("LabelVerno");
    LabelNeverno = label("LabelNeverno");
    Bevel3 = ui::Control<ui::Bevel>(this, "Bevel3");
    LabelMin = label("LabelMin");
    LabelTime = label("LabelTime");
    LabelVopros = label("LabelVopros");
    LabelVopros2 = label("LabelVopros2");
    Dalee = ui::Control<QPushButton>(this, "Dalee");
    Dalee1 = ui::Control<QPushButton>(this, "Dalee1");
    EditOtvet = ui::Control<QLineEdit>(this, "EditOtvet");
    CheckListBox1 = ui::Control<QListWidget>(this, "CheckListBox1");
    ChartAnima = ui::Control<canvas::Chart>(this, "ChartAnima");
    ChartImage = ui::Control<canvas::Chart>(this, "ChartImage");

    // A screen reader reads each counter and the clock as one text: the caption speaks for the
    // number beside it.
    ui::SetReadAsPartOf(LabelVerno, Label1);
    ui::SetReadAsPartOf(LabelNeverno, Label2);
    ui::SetReadAsPartOf(LabelTime, LabelMin);
    // The question is told once, by its announcement (FocusAnswerField, FocusFirstVariant): a
    // screen reader would read the shown text again with the window.
    ui::SetReadAsPartOf(LabelVopros, EditOtvet);
    ui::SetReadAsPartOf(LabelVopros2, EditOtvet);
    SpeakCounters();

    connect(Dalee, &QPushButton::clicked, this, &TFormTest2::DaleeClick);
    connect(Dalee1, &QPushButton::clicked, this, &TFormTest2::Dalee1Click);
    connect(ChartAnima, &canvas::Chart::clicked, this, &TFormTest2::ChartAnimaClick);
    setTabOrder(Dalee, Dalee1);
    setTabOrder(Dalee1, EditOtvet);
    setTabOrder(EditOtvet, CheckListBox1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFormTest2::Timer1Timer);
    Timer1->start();
}

void TFormTest2::SpeakCounters()
{
    Label1->setAccessibleName(QStringLiteral("Верно ") + LabelVerno->text());
    Label2->setAccessibleName(QStringLiteral("Неверно ") + LabelNeverno->text());
    QString minutes = LabelMin->text();
    minutes.remove(QLatin1Char(':'));
    LabelMin->setAccessibleName(
        QStringLiteral("Время %1:%2").arg(minutes.trimmed(), LabelTime->text()));
}

void TFormTest2::showEvent(QShowEvent* event)
{
    ui::Form::showEvent(event);
    // Only an opening by the program starts a run; the desktop restoring the window does not.
    if (!event->spontaneous())
        FormActivate();
}

void TFormTest2::resizeEvent(QResizeEvent* event)
{
    ui::Form::resizeEvent(event);
    // The layout follows a drawing's end; several resizes during one are handled once.
    if (m_resizePending)
        return;
    m_resizePending = true;
    QPointer<TFormTest2> self(this);
    canvas::RunAfterDrawing([self] {
        if (!self)
            return;
        self->m_resizePending = false;
        self->FormResize();
    });
}

void TFormTest2::done(int result)
{
    if (canvas::DrawingRunning()) {
        QPointer<TFormTest2> self(this);
        canvas::RunAfterDrawing([self, result] {
            if (self)
                self->done(result);
        });
        return;
    }
    if (isVisible())
        FormClose();
    ui::Form::done(result);
}

void TFormTest2::setVisible(bool visible)
{
    // The window opens in the theory window's place: set before it is mapped, a window manager
    // keeps it; set after, the manager may answer with the geometry it mapped.
    if (visible && isHidden()) {
        CentreOnScreen(); // marks the window placed, so that showing it does not centre it again
        TakeTheoryBounds();
    }
    ui::Form::setVisible(visible);
}

void TFormTest2::TakeTheoryBounds()
{
    QWidget* theory = TheoryWindow;
    if (!theory)
        return;
    // Opened in the theory window's place, the window can shrink no further than that one.
    setMinimumSize(theory->minimumSize());
    // The client area's place, not the frame's: the frame's is known only once the window
    // manager has told its extents, which comes late on a loaded machine (the test window then
    // landed a frame's width off).
    setGeometry(theory->geometry());
}

void TFormTest2::FormActivate()
{
    TakeTheoryBounds();
    TestRunState& run = Run();
    run.KolVerno = 0;
    run.KolNeverno = 0;
    ui::SetCaption(LabelVerno, QStringLiteral("0"));
    ui::SetCaption(LabelNeverno, QStringLiteral("0"));
    SpeakCounters();
    Timer1->start();
    run.VremyaSek = 0;
    run.Minuty = 0;
    // The clock shows the new run's zero at once, and a result never reads a previous run's time.
    ShowClock();
    if (const Bank* bank = BankForLab(run.Nomer))
        run.Voprosy = *bank;
    run.KolZadano = 1;
    emit testStarted();
    PresentQuestion(run.NomerVoprosa);
}

void TFormTest2::PresentQuestion(int n)
{
    switch (KindOf(Run().Voprosy.at(std::size_t(n)))) {
    case VoprKind::Choice:
        ShowChoiceQuestion(n);
        break;
    case VoprKind::TypedWithImage:
        ShowImageQuestion(n);
        break;
    case VoprKind::PlainTyped:
        ShowTextQuestion(n);
        break;
    case VoprKind::TypedWithAnima:
        ShowAnimaQuestion(n);
        break;
    }
}

void TFormTest2::ShowTextQuestion(int n)
{
    for (QWidget* w : std::initializer_list<QWidget*> {
             LabelVopros2, ChartAnima, ChartImage, CheckListBox1, Dalee1 })
        w->hide();
    EditOtvet->show();
    EditOtvet->clear();
    const QString& vopros = Run().Voprosy.at(std::size_t(n)).vopros;
    FocusAnswerField(vopros);
    ShowDefault(Dalee);
    ShowQuestionLabel(LabelVopros);
    ui::SetCaption(LabelVopros, vopros);
}

void TFormTest2::ShowImageQuestion(int n)
{
    canvas::DrawingScope drawing;
    for (QWidget* w :
        std::initializer_list<QWidget*> { LabelVopros2, ChartAnima, CheckListBox1, Dalee1 })
        w->hide();
    ShowQuestionLabel(LabelVopros);
    ChartImage->show();
    const vopr& question = Run().Voprosy.at(std::size_t(n));
    DrawQuestionImage(*ChartImage, question);
    const QString shown = quiz::DescribeDiagram(question.image);
    ChartImage->setAccessibleDescription(shown);
    EditOtvet->show();
    EditOtvet->clear();
    // What the diagram shows is told after the question: the picture takes no focus.
    FocusAnswerField(shown.isEmpty() ? question.vopros : question.vopros + u' ' + shown);
    ShowDefault(Dalee);
    ui::SetCaption(LabelVopros, question.vopros);
}

void TFormTest2::ShowAnimaQuestion(int n)
{
    canvas::DrawingScope drawing;
    const vopr& question = Run().Voprosy.at(std::size_t(n));
    for (QWidget* w :
        std::initializer_list<QWidget*> { CheckListBox1, Dalee1, ChartImage, LabelVopros })
        w->hide();
    // The window keeps painting while the animation plays: the label under it stays empty until
    // the animation has shown what the question is about.
    ui::SetCaption(LabelVopros2, QString());
    ChartAnima->show();
    ShowQuestionLabel(LabelVopros2);
    EditOtvet->show();
    EditOtvet->clear();
    ShowDefault(Dalee);
    QString told = question.vopros;
    QString shown;
    if (quiz::HasAnimaScript(question.anima)) {
        ChartAnima->setAccessibleDescription(quiz::kAnimaPlaying);
        // The question is told when the animation has shown it, with what the animation showed,
        // and the field takes the focus then. Until then the focus stays in the field kept from
        // a typed question, or is on the surface, which says that an animation plays.
        if (!EditOtvet->hasFocus())
            ChartAnima->setFocus();
        PlayQuestionAnima(*ChartAnima, *LabelVopros2, question);
        shown = quiz::DescribeAnima(question.anima);
        told += u' ' + shown;
    } else {
        ui::SetCaption(LabelVopros2, question.vopros); // no script: the text alone
    }
    if (EditOtvet->hasFocus() || ChartAnima->hasFocus() || !quiz::HasAnimaScript(question.anima))
        FocusAnswerField(told);
    // Once the surface has passed the focus on: a change of the focused object's description
    // reaches Orca without its text.
    ChartAnima->setAccessibleDescription(shown);
}

void TFormTest2::ShowChoiceQuestion(int n)
{
    const vopr& question = Run().Voprosy.at(std::size_t(n));
    for (QWidget* w :
        std::initializer_list<QWidget*> { LabelVopros2, ChartAnima, ChartImage, Dalee, EditOtvet })
        w->hide();
    ShowQuestionLabel(LabelVopros);
    ShowDefault(Dalee1);
    CheckListBox1->show();
    for (int k = 0; k < CheckListBox1->count(); ++k)
        CheckListBox1->item(k)->setText(QString());
    for (int k = 0; k < CheckListBox1->count(); ++k) {
        QListWidgetItem* item = CheckListBox1->item(k);
        item->setCheckState(Qt::Unchecked);
        const QString& text = question.vari.at(std::size_t(k));
        if (text.isEmpty()) {
            item->setFlags(Qt::NoItemFlags); // an empty row that cannot be ticked
        } else {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setText(text);
        }
    }
    ui::SetCaption(LabelVopros, question.vopros);
    FocusFirstVariant(question.vopros);
}

void TFormTest2::FocusAnswerField(const QString& vopros)
{
    // The field itself says nothing more: the question is told once, here. (A change of the
    // focused field's description reaches Orca without its text, which it fails to read.)
    if (!EditOtvet->accessibleDescription().isEmpty())
        EditOtvet->setAccessibleDescription(QString());
    // Said first, so that a screen reader reads the question before the field it answers. Kept
    // from a typed question before, the focus does not move and a reader would tell the question
    // only (Qt 6.4's bridge sends a changed name or description without its text): then the
    // question's announcement names the field itself.
    if (EditOtvet->hasFocus())
        ui::Announce(
            this, vopros + u' ' + EditOtvet->accessibleName() + QStringLiteral(", поле ввода"));
    else
        ui::Announce(this, vopros);
    EditOtvet->setFocus();
}

void TFormTest2::FocusFirstVariant(const QString& vopros)
{
    ui::Announce(this, vopros);
    // The first variant takes the focus, not "Далее", where the Space that ticks would answer.
    CheckListBox1->setCurrentRow(-1);
    CheckListBox1->setFocus();
    CheckListBox1->setCurrentRow(0);
}

void TFormTest2::DaleeClick()
{
    TestRunState& run = Run();
    const bool right
        = JudgeTyped(EditOtvet->text(), run.Voprosy.at(std::size_t(run.NomerVoprosa)).otvet);
    if (right)
        ++run.KolVerno;
    else
        ++run.KolNeverno;
    emit typedJudged(run.NomerVoprosa, EditOtvet->text(), right);
    AfterAnswer();
}

void TFormTest2::Dalee1Click()
{
    std::array<bool, 7> ticked {};
    for (int k = 0; k < int(ticked.size()); ++k)
        ticked[std::size_t(k)] = CheckListBox1->item(k)->checkState() == Qt::Checked;
    TestRunState& run = Run();
    const bool right = JudgeChoice(ticked, run.Voprosy.at(std::size_t(run.NomerVoprosa)).verno);
    if (right)
        ++run.KolVerno;
    else
        ++run.KolNeverno;
    emit choiceJudged(run.NomerVoprosa, ticked, right);
    AfterAnswer();
}

void TFormTest2::AfterAnswer()
{
    TestRunState& run = Run();
    run.NomerVoprosa = ChooseNext(run.Zadannye, run.KolZadano, run.Sdvig);
    ui::SetCaption(LabelVerno, QString::number(run.KolVerno));
    ui::SetCaption(LabelNeverno, QString::number(run.KolNeverno));
    SpeakCounters();
    ++run.KolZadano;
    if (run.KolZadano > QuestionsPerRun) {
        EndTest();
        return;
    }
    PresentQuestion(run.NomerVoprosa);
}

void TFormTest2::EndTest()
{
    const Grade g = ComputeGrade(Run().KolVerno, Run().KolNeverno);
    emit allAnswered();
    // "Bce" is written with the Latin letters B, c and e.
    ui::MessageDlg(QStringLiteral("Bce вопросы заданы. Оценка : ") + g.grade,
        ui::MessageKind::Confirmation, this);
    emit testEnded();
}

void TFormTest2::Timer1Timer()
{
    // A drawing holds the clock: the seconds it takes are not counted, nor made up later.
    if (canvas::DrawingRunning())
        return;
    TestRunState& run = Run();
    run.Sdvig = NextSdvig(run.Sdvig);
    ++run.VremyaSek;
    ShowClock();
}

void TFormTest2::ShowClock()
{
    TestRunState& run = Run();
    const ClockTexts clock = ClockAt(run.VremyaSek);
    run.Minuty = clock.Minuty;
    run.Sekundy = clock.Sekundy;
    ui::SetCaption(LabelTime, clock.LabelTime);
    ui::SetCaption(LabelMin, clock.LabelMin);
    SpeakCounters();
    run.Vremya = clock.Vremya;
}

void TFormTest2::FormClose()
{
    emit closing();
    Timer1->stop();
    Run().Minuty = 0;
}

void TFormTest2::FormResize()
{
    ApplyLayout(width() + ui::kFrame.width() >= LargeLayoutWidth);
    // A size change that reaches the window while it is hidden (before it opens, or late after it
    // closed) presents nothing: an animation played there would hold all input unseen.
    if (!isVisible())
        return;
    if (!ChartImage->isHidden())
        ShowImageQuestion(Run().NomerVoprosa);
    if (!ChartAnima->isHidden())
        ShowAnimaQuestion(Run().NomerVoprosa);
}

void TFormTest2::ChartAnimaClick()
{
    // A click never starts a play inside another one.
    QPointer<TFormTest2> self(this);
    canvas::RunAfterDrawing([self] {
        if (self && !self->ChartAnima->isHidden())
            self->ShowAnimaQuestion(Run().NomerVoprosa);
    });
}

void TFormTest2::ApplyLayout(bool large)
{
    ui::ApplyLayout(this, kLayout, large, [](QWidget* w, int points) {
        if (auto* list = qobject_cast<QListWidget*>(w))
            SetRowHeightFor(list, ui::FontAtPoints(list->font(), points));
        ui::SetFontPoints(w, points);
    });
}

void DrawQuestionImage(canvas::Chart& ChartImage, const vopr& question)
{
    // The diagrams' colours come from the generator that chooses the questions.
    quiz::DrawQuestionDiagram(
        ChartImage, question.image, [](quint32 bound) { return quint32(Random(int(bound))); });
}

void PlayQuestionAnima(canvas::Chart& ChartAnima, QLabel& LabelVopros2, const vopr& question)
{
    quiz::DrawAnimaFrame(ChartAnima);
    quiz::PlayAnimaScript(ChartAnima, question.anima);
    ui::SetCaption(&LabelVopros2, question.vopros);
}
