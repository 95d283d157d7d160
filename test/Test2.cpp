#include "Test2.h"

#include "Grade.h"
#include "LabAttempt.h"
#include "Ozenka_SU.h"
#include "Random.h"
#include "ResultKeeper.h"
#include "TestRun.h"
#include "TestState.h"
#include "canvas/Chart.h"
#include "canvas/Drawing.h"
#include "test/banks/banks.h"
#include "test/drawings/Descriptions.h"
#include "test/drawings/QuestionAnimas.h"
#include "test/drawings/QuestionDiagrams.h"
#include "ui/Access.h"
#include "ui/Colors.h"
#include "ui/Controls.h"
#include "ui/Fonts.h"
#include "ui/LayoutTable.h"
#include "ui/MessageBox.h"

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

constexpr quint32 kCaptionColor = 8454143; // "Верно :", "Неверно :"
constexpr quint32 kCounterColor = 16777088; // counts and clock
constexpr quint32 kAnswerColor = 15000804; // the answer edit and the variant list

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

QPushButton* MakeDalee(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(QStringLiteral("Далее"), parent);
    button->setObjectName(QLatin1String(name));
    button->setFont(ui::DesignFont(QStringLiteral("MS Sans Serif"), 11, ui::Bold));
    QIcon glyph(QStringLiteral(":/icons/next.svg"));
    glyph.addFile(QStringLiteral(":/icons/next_disabled.svg"), {}, QIcon::Disabled);
    button->setIcon(glyph);
    button->setIconSize({ 16, 16 });
    button->setCursor(Qt::PointingHandCursor);
    // Default by being shown, never by taking the focus: a dialog makes a focused auto-default
    // button its default, and a hidden button that still holds the window's focus would take
    // Enter away from the visible one.
    button->setAutoDefault(false);
    button->setDefault(true);
    ui::SetBounds(button, { 216, 312, 105, 25 }, ui::Anchor::Bottom);
    button->hide();
    return button;
}

canvas::Chart* MakeChart(
    QWidget* parent, const char* name, const QRect& bounds, const canvas::ChartBackdrop& backdrop)
{
    auto* chart = new canvas::Chart(parent);
    chart->setObjectName(QLatin1String(name));
    chart->SetBackdrop(backdrop);
    ui::SetBounds(chart, bounds, ui::Anchor::Top);
    chart->hide();
    return chart;
}

void ShowDefault(QPushButton* button)
{
    button->show();
    // Both buttons are default buttons; the visible one is the one Enter presses.
    button->setDefault(true);
}

} // namespace

TFormTest2::TFormTest2(QWidget* parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("FormTest2"));
    setWindowTitle(QStringLiteral("Тест"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/oks7.svg")));
    SetOuterSize(544, 375);
    SetColor(6513458);
    SetBorder(true, ui::MinimizeBox | ui::MaximizeBox);

    Image1 = new ui::Picture(this, QStringLiteral(":/pictures/background.svg"));
    Image1->setObjectName(QStringLiteral("Image1"));
    ui::SetBounds(Image1, { 0, 0, 536, 348 }, ui::kAllSides);
    Bevel1 = new ui::Bevel(this, ui::Bevel::Lowered);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    ui::SetBounds(Bevel1, { 4, 4, 528, 340 }, ui::kAllSides);
    BuildCounters();
    BuildQuestion();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFormTest2::Timer1Timer);
    Timer1->start();
}

void TFormTest2::BuildCounters()
{
    const ui::Anchors topRight = ui::Anchors(ui::Anchor::Top) | ui::Anchor::Right;
    Bevel2 = new ui::Bevel(this, ui::Bevel::Raised);
    Bevel2->setObjectName(QStringLiteral("Bevel2"));
    ui::SetBounds(Bevel2, { 448, 8, 82, 50 }, topRight);
    const QFont caption = ui::DesignFont(QStringLiteral("Arial"), 11, ui::Bold);
    const QFont counter = ui::DesignFont(QStringLiteral("Arial"), 13, ui::Bold);
    Label1 = ui::MakeLabel(this, "Label1", QStringLiteral("Верно :"), { 452, 15, 41, 14 }, caption,
        kCaptionColor, ui::AutoSize, topRight);
    Label2 = ui::MakeLabel(this, "Label2", QStringLiteral("Неверно :"), { 452, 36, 55, 14 },
        caption, kCaptionColor, ui::AutoSize, topRight);
    LabelVerno = ui::MakeLabel(this, "LabelVerno", QStringLiteral("0"), { 511, 14, 7, 16 }, counter,
        kCounterColor, ui::AutoSize, topRight);
    LabelNeverno = ui::MakeLabel(this, "LabelNeverno", QStringLiteral("0"), { 511, 36, 7, 16 },
        counter, kCounterColor, ui::AutoSize, topRight);

    Bevel3 = new ui::Bevel(this, ui::Bevel::Lowered);
    Bevel3->setObjectName(QStringLiteral("Bevel3"));
    ui::SetBounds(Bevel3, { 16, 16, 50, 25 });
    LabelMin = ui::MakeLabel(
        this, "LabelMin", QStringLiteral("00"), { 24, 20, 14, 16 }, counter, kCounterColor);
    LabelTime = ui::MakeLabel(
        this, "LabelTime", QStringLiteral("00"), { 42, 20, 14, 16 }, counter, kCounterColor);

    // A screen reader reads each counter and the clock as one text: the caption speaks for the
    // number beside it.
    ui::SetReadAsPartOf(LabelVerno, Label1);
    ui::SetReadAsPartOf(LabelNeverno, Label2);
    ui::SetReadAsPartOf(LabelTime, LabelMin);
    SpeakCounters();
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

void TFormTest2::BuildQuestion()
{
    const ui::Anchors leftRight = ui::Anchors(ui::Anchor::Left) | ui::Anchor::Right;
    const unsigned wrapped = ui::Centred | ui::FixedSize | ui::WordWrap;
    LabelVopros = ui::MakeLabel(this, "LabelVopros", QString(), { 24, 144, 481, 121 },
        ui::DesignFont(QStringLiteral("Arial"), 13, ui::Bold), ui::bgr::White, wrapped, leftRight);
    LabelVopros->hide();
    LabelVopros2 = ui::MakeLabel(this, "LabelVopros2", QString(), { 8, 227, 513, 41 },
        ui::DesignFont(QStringLiteral("Arial"), 11, ui::Bold), ui::bgr::White, wrapped, leftRight);
    LabelVopros2->hide();

    Dalee = MakeDalee(this, "Dalee");
    Dalee1 = MakeDalee(this, "Dalee1");
    connect(Dalee, &QPushButton::clicked, this, &TFormTest2::DaleeClick);
    connect(Dalee1, &QPushButton::clicked, this, &TFormTest2::Dalee1Click);

    EditOtvet = new QLineEdit(this);
    EditOtvet->setObjectName(QStringLiteral("EditOtvet"));
    ui::SetUpperCase(EditOtvet);
    EditOtvet->setFont(ui::DesignFont(QStringLiteral("Arial"), 19));
    ui::SetBackgroundColor(EditOtvet, kAnswerColor);
    ui::SetBounds(EditOtvet, { 168, 272, 193, 30 }, ui::Anchor::None);
    EditOtvet->setAccessibleName(QStringLiteral("Ответ"));
    EditOtvet->hide();

    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    CheckListBox1->setItemDelegate(new RowDelegate(CheckListBox1));
    const QFont variants = ui::DesignFont(QStringLiteral("Arial"), 12);
    SetRowHeightFor(CheckListBox1, variants);
    CheckListBox1->setFont(variants);
    CheckListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Only ticks choose: the current row shows a focus frame, never a highlight that could pass
    // for a tick.
    CheckListBox1->setSelectionMode(QAbstractItemView::NoSelection);
    ui::SetBackgroundColor(CheckListBox1, kAnswerColor);
    ui::SetBackgroundColor(CheckListBox1->viewport(), kAnswerColor);
    for (int k = 0; k < 7; ++k) {
        auto* item = new QListWidgetItem(QStringLiteral("Вариант %1").arg(k + 1), CheckListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    ui::SetBounds(CheckListBox1, { 8, 197, 513, 111 }, leftRight);
    CheckListBox1->setAccessibleName(QStringLiteral("Варианты ответа"));
    CheckListBox1->hide();

    ChartAnima = MakeChart(this, "ChartAnima", { 12, 8, 513, 217 }, quiz::ChartAnimaBackdrop());
    ChartAnima->setFocusPolicy(Qt::TabFocus);
    ChartAnima->setToolTip(quiz::kAnimaTip);
    ChartAnima->setAccessibleName(quiz::kAnimaName);
    connect(ChartAnima, &canvas::Chart::clicked, this, &TFormTest2::ChartAnimaClick);
    ChartImage = MakeChart(this, "ChartImage", { 72, 8, 377, 121 }, quiz::ChartImageBackdrop());
    ChartImage->setAccessibleName(quiz::kDiagramName);

    setTabOrder(Dalee, Dalee1);
    setTabOrder(Dalee1, EditOtvet);
    setTabOrder(EditOtvet, CheckListBox1);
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
    QWidget* theory = Attempt().TheoryWindow;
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
    KolVerno = 0;
    KolNeverno = 0;
    ui::SetCaption(LabelVerno, QStringLiteral("0"));
    ui::SetCaption(LabelNeverno, QStringLiteral("0"));
    SpeakCounters();
    Timer1->start();
    VremyaSek = 0;
    Minuty = 0;
    // The clock shows the new run's zero at once, and a result never reads a previous run's time.
    ShowClock();
    if (const QLabel* nomer = Attempt().LabelNomer) {
        if (const Bank* bank = BankForLab(nomer->text()))
            Voprosy = *bank;
    }
    KolZadano = 1;
    keeper::RunStarted();
    PresentQuestion(NomerVoprosa);
}

void TFormTest2::PresentQuestion(int n)
{
    switch (KindOf(Voprosy.at(std::size_t(n)))) {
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
    EditOtvet->setFocus();
    ShowDefault(Dalee);
    LabelVopros->show();
    ui::SetCaption(LabelVopros, Voprosy.at(std::size_t(n)).vopros);
    EditOtvet->setAccessibleDescription(Voprosy.at(std::size_t(n)).vopros);
}

void TFormTest2::ShowImageQuestion(int n)
{
    canvas::DrawingScope drawing;
    for (QWidget* w :
        std::initializer_list<QWidget*> { LabelVopros2, ChartAnima, CheckListBox1, Dalee1 })
        w->hide();
    LabelVopros->show();
    ChartImage->show();
    DrawQuestionImage(*ChartImage, Voprosy.at(std::size_t(n)));
    ChartImage->setAccessibleDescription(quiz::DescribeDiagram(Voprosy.at(std::size_t(n)).image));
    EditOtvet->setAccessibleDescription(Voprosy.at(std::size_t(n)).vopros);
    EditOtvet->show();
    EditOtvet->clear();
    EditOtvet->setFocus();
    ShowDefault(Dalee);
    ui::SetCaption(LabelVopros, Voprosy.at(std::size_t(n)).vopros);
}

void TFormTest2::ShowAnimaQuestion(int n)
{
    canvas::DrawingScope drawing;
    const vopr& question = Voprosy.at(std::size_t(n));
    for (QWidget* w :
        std::initializer_list<QWidget*> { CheckListBox1, Dalee1, ChartImage, LabelVopros })
        w->hide();
    // The window keeps painting while the animation plays: the label under it stays empty until
    // the animation has shown what the question is about.
    ui::SetCaption(LabelVopros2, QString());
    ChartAnima->show();
    LabelVopros2->show();
    EditOtvet->show();
    EditOtvet->clear();
    EditOtvet->setFocus();
    ShowDefault(Dalee);
    EditOtvet->setAccessibleDescription(QString());
    if (quiz::HasAnimaScript(question.anima)) {
        ChartAnima->setAccessibleDescription(quiz::kAnimaPlaying);
        PlayQuestionAnima(*ChartAnima, *LabelVopros2, question);
        ChartAnima->setAccessibleDescription(quiz::DescribeAnima(question.anima));
    } else {
        ChartAnima->setAccessibleDescription(QString());
        ui::SetCaption(LabelVopros2, question.vopros); // no script: the text alone
    }
    EditOtvet->setAccessibleDescription(question.vopros);
}

void TFormTest2::ShowChoiceQuestion(int n)
{
    const vopr& question = Voprosy.at(std::size_t(n));
    for (QWidget* w :
        std::initializer_list<QWidget*> { LabelVopros2, ChartAnima, ChartImage, Dalee, EditOtvet })
        w->hide();
    LabelVopros->show();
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
    CheckListBox1->setAccessibleDescription(question.vopros);
}

void TFormTest2::DaleeClick()
{
    const bool right = judgeTyped(EditOtvet->text(), Voprosy.at(std::size_t(NomerVoprosa)).otvet);
    if (right)
        ++KolVerno;
    else
        ++KolNeverno;
    keeper::TypedJudged(NomerVoprosa, EditOtvet->text(), right);
    AfterAnswer();
}

void TFormTest2::Dalee1Click()
{
    std::array<bool, 7> ticked {};
    for (int k = 0; k < int(ticked.size()); ++k)
        ticked[std::size_t(k)] = CheckListBox1->item(k)->checkState() == Qt::Checked;
    const bool right = judgeChoice(ticked, Voprosy.at(std::size_t(NomerVoprosa)).verno);
    if (right)
        ++KolVerno;
    else
        ++KolNeverno;
    keeper::ChoiceJudged(NomerVoprosa, ticked, right);
    AfterAnswer();
}

void TFormTest2::AfterAnswer()
{
    NomerVoprosa = ChooseNext(Zadannye, KolZadano, Sdvig);
    ui::SetCaption(LabelVerno, QString::number(KolVerno));
    ui::SetCaption(LabelNeverno, QString::number(KolNeverno));
    SpeakCounters();
    ++KolZadano;
    if (KolZadano > QuestionsPerRun) {
        EndTest();
        return;
    }
    PresentQuestion(NomerVoprosa);
}

void TFormTest2::EndTest()
{
    const Grade g = ComputeGrade(KolVerno, KolNeverno);
    keeper::RunEnded();
    // "Bce" is written with the Latin letters B, c and e.
    ui::MessageDlg(QStringLiteral("Bce вопросы заданы. Оценка : ") + g.grade,
        ui::MessageKind::Confirmation, this);
    ShowResult();
    close();
    // Saved once the theory window is back, so that a failure's box stands over it.
    keeper::SaveFinishedRun(Attempt().TheoryWindow);
}

void TFormTest2::Timer1Timer()
{
    // A drawing holds the clock: the seconds it takes are not counted, nor made up later.
    if (canvas::DrawingRunning())
        return;
    Sdvig = NextSdvig(Sdvig);
    ++VremyaSek;
    ShowClock();
}

void TFormTest2::ShowClock()
{
    const ClockTexts clock = ClockAt(VremyaSek);
    Minuty = clock.Minuty;
    Sekundy = clock.Sekundy;
    ui::SetCaption(LabelTime, clock.LabelTime);
    ui::SetCaption(LabelMin, clock.LabelMin);
    SpeakCounters();
    Vremya = clock.Vremya;
}

void TFormTest2::FormClose()
{
    if (QWidget* theory = Attempt().TheoryWindow)
        theory->show();
    Timer1->stop();
    Minuty = 0;
}

void TFormTest2::FormResize()
{
    ApplyLayout(width() + ui::kFrame.width() >= LargeLayoutWidth);
    // A size change that reaches the window while it is hidden (before it opens, or late after it
    // closed) presents nothing: an animation played there would hold all input unseen.
    if (!isVisible())
        return;
    if (!ChartImage->isHidden())
        ShowImageQuestion(NomerVoprosa);
    if (!ChartAnima->isHidden())
        ShowAnimaQuestion(NomerVoprosa);
}

void TFormTest2::ChartAnimaClick()
{
    // A click never starts a play inside another one.
    QPointer<TFormTest2> self(this);
    canvas::RunAfterDrawing([self] {
        if (self && !self->ChartAnima->isHidden())
            self->ShowAnimaQuestion(NomerVoprosa);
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
