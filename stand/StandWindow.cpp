#include "stand/StandWindow.h"

#include "stand/Ladder.h"
#include "stand/LadderView.h"
#include "stand/Situations.h"
#include "stand/StandEngine.h"
#include "stand/UnitBits.h"

#include <QAccessible>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>
#include <array>
#include <cmath>

namespace stand {

namespace {

// The blocks beside each point, by the Figures' abbreviations.
struct BlockRow
{
    siglink::Block id;
    const char16_t* block;
    const char16_t* caption;
};
constexpr std::array<BlockRow, 8> kBlocks { {
    { siglink::Block::LSC, u"LSC", u"LSC, управление состоянием звена" },
    { siglink::Block::IAC, u"IAC", u"IAC, управление фазированием" },
    { siglink::Block::TXC, u"TXC", u"TXC, управление передачей" },
    { siglink::Block::RC, u"RC", u"RC, управление приёмом" },
    { siglink::Block::AERM, u"AERM", u"AERM, ошибки при фазировании" },
    { siglink::Block::SUERM, u"SUERM", u"SUERM, ошибки СЕ в работе" },
    { siglink::Block::CC, u"CC", u"CC, управление перегрузкой" },
    { siglink::Block::POC, u"POC", u"POC, отказ процессора" },
} };

// The commands of a point that take no argument, in the order of the buttons.
struct PointCommand
{
    const char* command;
    const char16_t* caption;
};
constexpr std::array<PointCommand, 11> kPointCommands { {
    { "power-on", u"Включить" },
    { "start", u"Пуск звена" },
    { "stop", u"Стоп звена" },
    { "emergency", u"Аварийное" },
    { "emergency-ceases", u"Не аварийное" },
    { "local-processor-outage", u"Отказ процессора" },
    { "local-processor-recovered", u"Процессор в норме" },
    { "continue", u"Продолжить" },
    { "flush-buffers", u"Сброс буферов" },
    { "congestion-onset", u"Перегрузка" },
    { "congestion-abates", u"Перегрузки нет" },
} };

constexpr std::array<const char16_t*, 12> kSettable { u"T1", u"T2", u"T3", u"T4", u"T4e", u"T5",
    u"T6", u"T7", u"N1", u"N2", u"Ti", u"Te" };

struct Speed
{
    const char16_t* caption;
    double factor; // simulated ms per wall ms; 0: as fast as the machine goes
};
constexpr std::array<Speed, 5> kSpeeds { {
    { u"замедленно в 1000 раз", 0.001 },
    { u"замедленно в 100 раз", 0.01 },
    { u"замедленно в 10 раз", 0.1 },
    { u"реальное время", 1.0 },
    { u"как можно быстрее", 0.0 },
} };

// The clock's beat: input is answered between two. At real time or slower the ladder and the
// time move ten times a second; at the fastest speed the beat is shorter, each filled in part.
constexpr int kTickMs = 100;
constexpr int kFastTickMs = 40;
constexpr int kFastBudgetMs = 10; // of each fast beat
constexpr int kPanelsMs = 200; // the panels' figures while the time runs

QPushButton* Button(const QString& caption, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // In a dialog Enter in a field would press the first button.
    b->setAutoDefault(false);
    return b;
}

template <class W> W* Named(W* w, const QString& name, const QString& accessible = {})
{
    w->setObjectName(name);
    if (!accessible.isEmpty())
        w->setAccessibleName(accessible);
    return w;
}

QString SecondsText(double ms)
{
    return QString::number(ms / 1000.0, 'f', 2).replace(u'.', u',') + QStringLiteral(" с");
}

double FullTime(const siglink::Parameters& p, const QString& name)
{
    const std::array<std::pair<const char16_t*, double>, 8> values { { { u"T1", p.T1 },
        { u"T2", p.T2 }, { u"T3", p.T3 }, { u"T4", p.T4 }, { u"T5", p.T5 }, { u"T6", p.T6 },
        { u"T7", p.T7 }, { u"T4e", p.T4e } } };
    for (const auto& [n, v] : values) {
        if (name == QStringView(n))
            return v;
    }
    return 0;
}

// The names of the two lines above the ladder, where the ladder draws them.
class LadderHeader : public QWidget
{
public:
    explicit LadderHeader(QWidget* parent)
        : QWidget(parent)
    {
        setFixedHeight(fontMetrics().height() + 6);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(Qt::black);
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        const int a = 2 + 78 + 70, b = width() - 2 - 70 - 16;
        p.drawText(
            QRect(2, 0, 76, height()), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("время"));
        p.drawText(QRect(a - 60, 0, 120, height()), Qt::AlignCenter, QStringLiteral("ПСа (A)"));
        p.drawText(QRect(b - 60, 0, 120, height()), Qt::AlignCenter, QStringLiteral("ПСb (B)"));
    }
};

} // namespace

// The widgets of one point's side.
struct PointPanel
{
    char sp = 'A';
    QGroupBox* box = nullptr;
    std::array<QLabel*, kBlocks.size()> states {};
    QWidget* timersBox = nullptr;
    std::vector<QProgressBar*> timers;
    QListWidget* buffer = nullptr;
    QLabel* counters = nullptr;
    QLineEdit* sio = nullptr;
    QLineEdit* sif = nullptr;
    QDoubleSpinBox* load = nullptr;
    QSpinBox* octets = nullptr;
    QComboBox* setName = nullptr;
    QLineEdit* setValue = nullptr;
    QStringList lastBuffer;
};

struct StandWindow::Ui
{
    std::array<PointPanel, 2> points;
    QComboBox* method = nullptr;
    QComboBox* rate = nullptr;
    QSpinBox* delay = nullptr;
    QComboBox* ber = nullptr;
    QComboBox* corruptDirection = nullptr;
    QComboBox* corruptKind = nullptr;
    QComboBox* burstDirection = nullptr;
    QSpinBox* burstMs = nullptr;
    QTimer clock;
    QElapsedTimer wall;
    QElapsedTimer panelsShown;
    QString scenarioName;
};

namespace {

// Builds one point's panel; its commands go to `issue`.
QGroupBox* BuildPointPanel(PointPanel& panel, QWidget* parent,
    const std::function<void(const QString&, const QStringList&)>& issue)
{
    const QString sp(QChar::fromLatin1(panel.sp));
    const QString name = PointName(panel.sp);
    panel.box = Named(new QGroupBox(name, parent), QStringLiteral("Panel") + sp);
    auto* layout = new QVBoxLayout(panel.box);

    auto* states = new QFormLayout;
    states->setContentsMargins(0, 0, 0, 0);
    states->setVerticalSpacing(1);
    for (std::size_t i = 0; i < kBlocks.size(); ++i) {
        const QString block = QString::fromUtf16(kBlocks[i].block);
        auto* value = Named(new QLabel(panel.box), QStringLiteral("State%1_%2").arg(sp, block),
            QStringLiteral("%1: %2").arg(name, QString::fromUtf16(kBlocks[i].caption)));
        value->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
        QFont bold = value->font();
        bold.setBold(true);
        value->setFont(bold);
        value->setFixedSize(
            QFontMetrics(bold).horizontalAdvance(QStringLiteral("LOCAL PROCESSOR OUTAGE__")),
            QFontMetrics(bold).height());
        auto* caption = new QLabel(block, panel.box);
        caption->setToolTip(QString::fromUtf16(kBlocks[i].caption));
        caption->setBuddy(value);
        states->addRow(caption, value);
        panel.states[i] = value;
    }
    layout->addLayout(states);

    layout->addWidget(new QLabel(QStringLiteral("Таймеры (осталось):"), panel.box));
    panel.timersBox = Named(new QWidget(panel.box), QStringLiteral("Timers") + sp);
    auto* timers = new QVBoxLayout(panel.timersBox);
    timers->setContentsMargins(0, 0, 0, 0);
    timers->setSpacing(1);
    for (int i = 0; i < 4; ++i) {
        auto* bar = Named(
            new QProgressBar(panel.timersBox), QStringLiteral("Timer%1_%2").arg(sp).arg(i + 1));
        bar->setTextVisible(true);
        bar->setFixedHeight(18);
        bar->setVisible(false);
        timers->addWidget(bar);
        panel.timers.push_back(bar);
    }
    auto* none = Named(new QLabel(QStringLiteral("ни один не идёт"), panel.timersBox),
        QStringLiteral("NoTimer") + sp);
    timers->addWidget(none);
    layout->addWidget(panel.timersBox);

    auto* bufferCaption = new QLabel(QStringLiteral("Буфер повторной передачи:"), panel.box);
    layout->addWidget(bufferCaption);
    panel.buffer = Named(new QListWidget(panel.box), QStringLiteral("Buffer") + sp,
        name + QStringLiteral(": буфер повторной передачи"));
    panel.buffer->setMaximumHeight(58);
    bufferCaption->setBuddy(panel.buffer);
    layout->addWidget(panel.buffer);

    panel.counters = Named(new QLabel(panel.box), QStringLiteral("Counters") + sp,
        name + QStringLiteral(": счётчики"));
    panel.counters->setTextInteractionFlags(
        Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    panel.counters->setWordWrap(true);
    panel.counters->setFixedHeight(panel.counters->fontMetrics().lineSpacing() * 7 + 4);
    panel.counters->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(panel.counters);

    auto* commands = new QGridLayout;
    commands->setSpacing(2);
    for (std::size_t i = 0; i < kPointCommands.size(); ++i) {
        const QString command = QLatin1String(kPointCommands[i].command);
        auto* b = Button(QString::fromUtf16(kPointCommands[i].caption),
            QStringLiteral("%1_%2").arg(sp, command), panel.box);
        b->setAccessibleName(name + u' ' + b->text());
        b->setToolTip(QStringLiteral("%1: %2").arg(name, command));
        QObject::connect(
            b, &QPushButton::clicked, panel.box, [issue, command] { issue(command, {}); });
        commands->addWidget(b, int(i / 3), int(i % 3));
    }
    layout->addLayout(commands);

    auto* msu = new QHBoxLayout;
    panel.sio = Named(new QLineEdit(QStringLiteral("03"), panel.box), QStringLiteral("Sio") + sp,
        name + QStringLiteral(": СИО ЗНСЕ, hex"));
    panel.sio->setMaximumWidth(34);
    panel.sif = Named(new QLineEdit(QStringLiteral("0140000007"), panel.box),
        QStringLiteral("Sif") + sp, name + QStringLiteral(": ПСИ ЗНСЕ, hex"));
    auto* send
        = Button(QStringLiteral("Передать ЗНСЕ"), QStringLiteral("%1_msu").arg(sp), panel.box);
    send->setAccessibleName(name + QStringLiteral(" передать ЗНСЕ"));
    QObject::connect(send, &QPushButton::clicked, panel.box, [issue, &panel] {
        issue(QStringLiteral("msu"), { panel.sio->text().trimmed(), panel.sif->text().trimmed() });
    });
    msu->addWidget(new QLabel(QStringLiteral("СИО"), panel.box));
    msu->addWidget(panel.sio);
    msu->addWidget(new QLabel(QStringLiteral("ПСИ"), panel.box));
    msu->addWidget(panel.sif, 1);
    msu->addWidget(send);
    layout->addLayout(msu);

    auto* traffic = new QHBoxLayout;
    panel.load = Named(new QDoubleSpinBox(panel.box), QStringLiteral("Load") + sp,
        name + QStringLiteral(": нагрузка потока ЗНСЕ, Эрл"));
    panel.load->setRange(0, 1);
    panel.load->setSingleStep(0.05);
    panel.load->setValue(0.2);
    panel.octets = Named(new QSpinBox(panel.box), QStringLiteral("Octets") + sp,
        name + QStringLiteral(": октетов ПСИ в ЗНСЕ потока"));
    panel.octets->setRange(4, 272);
    panel.octets->setValue(40);
    auto* flow
        = Button(QStringLiteral("Поток ЗНСЕ"), QStringLiteral("%1_traffic").arg(sp), panel.box);
    flow->setAccessibleName(name + QStringLiteral(" поток ЗНСЕ"));
    QObject::connect(flow, &QPushButton::clicked, panel.box, [issue, &panel] {
        issue(QStringLiteral("traffic"),
            { QString::number(panel.load->value(), 'f', 2),
                QString::number(panel.octets->value()) });
    });
    traffic->addWidget(new QLabel(QStringLiteral("Эрл"), panel.box));
    traffic->addWidget(panel.load);
    traffic->addWidget(new QLabel(QStringLiteral("окт."), panel.box));
    traffic->addWidget(panel.octets);
    traffic->addWidget(flow, 1);
    layout->addLayout(traffic);

    auto* set = new QHBoxLayout;
    panel.setName = Named(new QComboBox(panel.box), QStringLiteral("SetName") + sp,
        name + QStringLiteral(": параметр"));
    for (const char16_t* n : kSettable)
        panel.setName->addItem(QString::fromUtf16(n));
    panel.setValue = Named(new QLineEdit(panel.box), QStringLiteral("SetValue") + sp,
        name + QStringLiteral(": значение параметра, мс или число"));
    auto* apply = Button(QStringLiteral("Задать"), QStringLiteral("%1_set").arg(sp), panel.box);
    apply->setAccessibleName(name + QStringLiteral(" задать параметр"));
    QObject::connect(apply, &QPushButton::clicked, panel.box, [issue, &panel] {
        issue(QStringLiteral("set"),
            { panel.setName->currentText(), panel.setValue->text().trimmed() });
    });
    set->addWidget(panel.setName);
    set->addWidget(panel.setValue, 1);
    set->addWidget(apply);
    layout->addLayout(set);
    layout->addStretch(1);
    return panel.box;
}

} // namespace

StandWindow::StandWindow(QWidget* parent)
    : ui::Form(parent)
    , m_engine(std::make_unique<StandEngine>())
    , m_ui(std::make_unique<Ui>())
{
    setObjectName(QStringLiteral("FormStand"));
    setWindowTitle(QStringLiteral("Стенд звена сигнализации"));
    setSizeGripEnabled(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    // The bench wants about 1240 x 900; a smaller screen (1024 x 768, 1366 x 768) scrolls it
    // instead of pushing its top and its title bar off the screen.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("StandScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus); // not a stop of its own on the Tab road
    outer->addWidget(scroll);
    auto* content = new QWidget(scroll);
    auto* root = new QVBoxLayout(content);
    root->setContentsMargins(6, 6, 6, 6);
    root->setSpacing(4);

    // The situation and the files.
    auto* top = new QHBoxLayout;
    auto* situationCaption = new QLabel(QStringLiteral("Готовая ситуация:"), this);
    // A combo box is named by its label: a reader then says its current item, and the new one
    // when it changes.
    SituationBox = Named(new QComboBox(this), QStringLiteral("SituationBox"));
    for (const Situation& s : kSituations)
        SituationBox->addItem(SituationCaption(s));
    situationCaption->setBuddy(SituationBox);
    LoadButton
        = Button(QStringLiteral("Загрузить и начать заново"), QStringLiteral("LoadButton"), this);
    auto* free = Button(QStringLiteral("Пустой стенд"), QStringLiteral("EmptyButton"), this);
    free->setToolTip(QStringLiteral("Оба пункта выключены, все команды даёте вы"));
    auto* saveScenario
        = Button(QStringLiteral("Сохранить сценарий…"), QStringLiteral("SaveScenarioButton"), this);
    auto* saveCapture = Button(QStringLiteral("Сохранить запись для Wireshark…"),
        QStringLiteral("SaveCaptureButton"), this);
    top->addWidget(situationCaption);
    top->addWidget(SituationBox, 1);
    top->addWidget(LoadButton);
    top->addWidget(free);
    top->addSpacing(12);
    top->addWidget(saveScenario);
    top->addWidget(saveCapture);
    root->addLayout(top);

    // Time, the method and the rate.
    auto* time = new QHBoxLayout;
    PlayButton = Button(QStringLiteral("Пуск времени"), QStringLiteral("PlayButton"), this);
    StepButton = Button(QStringLiteral("Одна СЕ"), QStringLiteral("StepButton"), this);
    auto* speedCaption = new QLabel(QStringLiteral("Скорость:"), this);
    SpeedBox = Named(new QComboBox(this), QStringLiteral("SpeedBox"));
    for (const Speed& s : kSpeeds)
        SpeedBox->addItem(QString::fromUtf16(s.caption));
    SpeedBox->setCurrentIndex(1);
    speedCaption->setBuddy(SpeedBox);
    TimeLabel
        = Named(new QLabel(this), QStringLiteral("TimeLabel"), QStringLiteral("Время прогона"));
    // Labels that change while the time runs have fixed sizes: a new text repaints them alone.
    TimeLabel->setFixedSize(150, TimeLabel->sizeHint().height());
    auto* methodCaption = new QLabel(QStringLiteral("Метод защиты от ошибок:"), this);
    m_ui->method = Named(
        new QComboBox(this), QStringLiteral("MethodBox"), QStringLiteral("Метод защиты от ошибок"));
    m_ui->method->addItem(QStringLiteral("основной"), QStringLiteral("basic"));
    m_ui->method->addItem(QStringLiteral("ПЦП"), QStringLiteral("pcr"));
    methodCaption->setBuddy(m_ui->method);
    auto* method = Button(QStringLiteral("Задать"), QStringLiteral("MethodButton"), this);
    method->setAccessibleName(QStringLiteral("Задать метод обоим пунктам"));
    auto* rateCaption = new QLabel(QStringLiteral("Скорость звена:"), this);
    m_ui->rate
        = Named(new QComboBox(this), QStringLiteral("RateBox"), QStringLiteral("Скорость звена"));
    m_ui->rate->addItem(QStringLiteral("64 кбит/с"), QStringLiteral("64000"));
    m_ui->rate->addItem(QStringLiteral("4,8 кбит/с"), QStringLiteral("4800"));
    rateCaption->setBuddy(m_ui->rate);
    auto* rate = Button(QStringLiteral("Задать"), QStringLiteral("RateButton"), this);
    rate->setAccessibleName(QStringLiteral("Задать скорость звена"));
    time->addWidget(PlayButton);
    time->addWidget(StepButton);
    time->addWidget(speedCaption);
    time->addWidget(SpeedBox);
    time->addWidget(TimeLabel);
    time->addStretch(1);
    time->addWidget(methodCaption);
    time->addWidget(m_ui->method);
    time->addWidget(method);
    time->addSpacing(8);
    time->addWidget(rateCaption);
    time->addWidget(m_ui->rate);
    time->addWidget(rate);
    root->addLayout(time);

    // A's panel, the ladder, B's panel.
    auto* middle = new QHBoxLayout;
    const auto sideScroll = [this](QWidget* panel) {
        auto* scroll = new QScrollArea(this);
        scroll->setWidget(panel);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setFixedWidth(panel->sizeHint().width() + 18);
        scroll->setFocusPolicy(Qt::NoFocus);
        return scroll;
    };
    m_ui->points[0].sp = 'A';
    m_ui->points[1].sp = 'B';
    QGroupBox* panelA = BuildPointPanel(m_ui->points[0], this,
        [this](const QString& c, const QStringList& a) { Issue(int(siglink::Where::A), c, a); });
    middle->addWidget(sideScroll(panelA));
    auto* ladderBox = new QVBoxLayout;
    ladderBox->setSpacing(0);
    ladderBox->addWidget(new LadderHeader(this));
    m_model = new LadderModel(this);
    m_ladder = Named(new LadderView(this), QStringLiteral("Ladder"),
        QStringLiteral("Лестница сигнальных единиц"));
    m_ladder->setModel(m_model);
    m_ladder->setAccessibleDescription(
        QStringLiteral("Стрелками выберите единицу: её октеты и биты показаны ниже"));
    ladderBox->addWidget(m_ladder, 1);
    middle->addLayout(ladderBox, 1);
    QGroupBox* panelB = BuildPointPanel(m_ui->points[1], this,
        [this](const QString& c, const QStringList& a) { Issue(int(siglink::Where::B), c, a); });
    middle->addWidget(sideScroll(panelB));
    root->addLayout(middle, 1);

    // The link's faults.
    auto* linkBox = Named(new QGroupBox(QStringLiteral("Звено (линия между пунктами)"), this),
        QStringLiteral("LinkPanel"));
    auto* faults = new QHBoxLayout(linkBox);
    const auto direction = [linkBox](const QString& name, const QString& accessible) {
        auto* box = Named(new QComboBox(linkBox), name, accessible);
        box->addItem(QStringLiteral("ПСа → ПСb"), QStringLiteral("A>B"));
        box->addItem(QStringLiteral("ПСb → ПСа"), QStringLiteral("B>A"));
        return box;
    };
    m_ui->delay = Named(new QSpinBox(linkBox), QStringLiteral("DelayBox"),
        QStringLiteral("Задержка в одну сторону, мс"));
    m_ui->delay->setRange(0, 1000);
    m_ui->delay->setValue(5);
    m_ui->delay->setSuffix(QStringLiteral(" мс"));
    auto* delay = Button(QStringLiteral("Задержка"), QStringLiteral("DelayButton"), linkBox);
    delay->setAccessibleName(QStringLiteral("Задать задержку"));
    m_ui->ber = Named(new QComboBox(linkBox), QStringLiteral("BerBox"),
        QStringLiteral("Вероятность ошибки в бите"));
    for (const char* p : { "0", "1e-6", "1e-5", "1e-4", "1e-3", "1e-2" })
        m_ui->ber->addItem(QLatin1String(p));
    auto* ber = Button(QStringLiteral("Ошибки в битах"), QStringLiteral("BerButton"), linkBox);
    ber->setAccessibleName(QStringLiteral("Задать вероятность ошибки в бите"));
    m_ui->corruptDirection = direction(
        QStringLiteral("CorruptDirectionBox"), QStringLiteral("Направление искажаемой единицы"));
    m_ui->corruptKind = Named(new QComboBox(linkBox), QStringLiteral("CorruptKindBox"),
        QStringLiteral("Вид искажаемой единицы"));
    for (const auto& [shown, value] : { std::pair { "ЗНСЕ", "msu" }, std::pair { "СЕСЗ", "lssu" },
             std::pair { "ЗПСЕ", "fisu" }, std::pair { "любую", "any" } })
        m_ui->corruptKind->addItem(QString::fromUtf8(shown), QLatin1String(value));
    auto* corrupt
        = Button(QStringLiteral("Исказить следующую"), QStringLiteral("CorruptButton"), linkBox);
    m_ui->burstDirection = direction(
        QStringLiteral("BurstDirectionBox"), QStringLiteral("Направление пачки ошибок"));
    m_ui->burstMs = Named(new QSpinBox(linkBox), QStringLiteral("BurstBox"),
        QStringLiteral("Длина пачки ошибок, мс"));
    m_ui->burstMs->setRange(1, 10000);
    m_ui->burstMs->setValue(50);
    m_ui->burstMs->setSuffix(QStringLiteral(" мс"));
    auto* burst = Button(QStringLiteral("Пачка ошибок"), QStringLiteral("BurstButton"), linkBox);
    auto* breakLink = Button(QStringLiteral("Разрыв"), QStringLiteral("BreakButton"), linkBox);
    breakLink->setAccessibleName(QStringLiteral("Разорвать звено"));
    auto* restore
        = Button(QStringLiteral("Восстановить"), QStringLiteral("RestoreButton"), linkBox);
    restore->setAccessibleName(QStringLiteral("Восстановить звено"));
    for (QWidget* w : std::initializer_list<QWidget*> { m_ui->delay, delay, m_ui->ber, ber,
             m_ui->corruptDirection, m_ui->corruptKind, corrupt, m_ui->burstDirection,
             m_ui->burstMs, burst, breakLink, restore })
        faults->addWidget(w);
    faults->addStretch(1);
    root->addWidget(linkBox);

    // The unit chosen on the ladder, and what the bench last said.
    UnitDetail = Named(new QTextBrowser(this), QStringLiteral("UnitDetail"),
        QStringLiteral("Выбранная сигнальная единица"));
    UnitDetail->setMinimumHeight(120);
    UnitDetail->setMaximumHeight(150);
    UnitDetail->document()->setDefaultStyleSheet(
        QStringLiteral("p { margin-top: 0; margin-bottom: 4px; }"));
    UnitDetail->setHtml(
        QStringLiteral("<p>Выберите единицу на лестнице: здесь будут её поля, октеты "
                       "и биты на линии.</p>"));
    root->addWidget(UnitDetail);
    auto* bottom = new QHBoxLayout;
    StatusLine
        = Named(new QLabel(this), QStringLiteral("StatusLine"), QStringLiteral("Сообщение стенда"));
    StatusLine->setWordWrap(true);
    auto* close = Button(QStringLiteral("Закрыть"), QStringLiteral("CloseButton"), this);
    bottom->addWidget(StatusLine, 1);
    bottom->addWidget(close);
    root->addLayout(bottom);

    // Handlers, connected once.
    connect(LoadButton, &QPushButton::clicked, this, &StandWindow::LoadButtonClick);
    connect(free, &QPushButton::clicked, this, [this] {
        SetRunning(false);
        m_engine->Reset();
        m_model->Clear();
        m_ui->scenarioName.clear();
        Tell(QStringLiteral("Пустой стенд: оба пункта выключены. Включите их и дайте пуск звена."));
        Refresh();
    });
    connect(saveScenario, &QPushButton::clicked, this, &StandWindow::SaveScenarioClick);
    connect(saveCapture, &QPushButton::clicked, this, &StandWindow::SaveCaptureClick);
    connect(PlayButton, &QPushButton::clicked, this, &StandWindow::PlayButtonClick);
    connect(StepButton, &QPushButton::clicked, this, &StandWindow::StepUnit);
    // From anywhere in the window, the ladder's included: the time runs or stops, one unit.
    PlayButton->setToolTip(QStringLiteral("Время идёт или стоит (F5)"));
    StepButton->setToolTip(
        QStringLiteral("Время идёт до следующей переданной сигнальной единицы (F6)"));
    auto* play = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(play, &QShortcut::activated, this, &StandWindow::PlayButtonClick);
    auto* step = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(step, &QShortcut::activated, this, &StandWindow::StepUnit);
    connect(SpeedBox, &QComboBox::currentIndexChanged, this, [this] { SetRunning(m_running); });
    connect(method, &QPushButton::clicked, this, [this] {
        const QString value = m_ui->method->currentData().toString();
        Issue(int(siglink::Where::A), QStringLiteral("set"), { QStringLiteral("method"), value });
        Issue(int(siglink::Where::B), QStringLiteral("set"), { QStringLiteral("method"), value });
    });
    connect(rate, &QPushButton::clicked, this, [this] {
        Issue(int(siglink::Where::Link), QStringLiteral("set"),
            { QStringLiteral("rate"), m_ui->rate->currentData().toString() });
    });
    connect(delay, &QPushButton::clicked, this, [this] {
        Issue(int(siglink::Where::Link), QStringLiteral("delay"),
            { QString::number(m_ui->delay->value()) });
    });
    connect(ber, &QPushButton::clicked, this, [this] {
        Issue(int(siglink::Where::Link), QStringLiteral("ber"), { m_ui->ber->currentText() });
    });
    connect(corrupt, &QPushButton::clicked, this, [this] {
        Issue(int(siglink::Where::Link), QStringLiteral("corrupt"),
            { m_ui->corruptDirection->currentData().toString(), QStringLiteral("next"),
                m_ui->corruptKind->currentData().toString() });
    });
    connect(burst, &QPushButton::clicked, this, [this] {
        Issue(int(siglink::Where::Link), QStringLiteral("burst"),
            { m_ui->burstDirection->currentData().toString(),
                QString::number(m_ui->burstMs->value()) });
    });
    connect(breakLink, &QPushButton::clicked, this,
        [this] { Issue(int(siglink::Where::Link), QStringLiteral("break"), {}); });
    connect(restore, &QPushButton::clicked, this,
        [this] { Issue(int(siglink::Where::Link), QStringLiteral("restore"), {}); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_ladder->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& current) {
            if (current.isValid())
                UnitDetail->setHtml(DetailHtml(m_model->row(current.row())));
        });
    // A screen reader reads a combo box's current item from its description, and says the new
    // one when the description changes with it.
    for (QComboBox* box : findChildren<QComboBox*>()) {
        box->setAccessibleDescription(box->currentText());
        connect(box, &QComboBox::currentTextChanged, box,
            [box](const QString& text) { box->setAccessibleDescription(text); });
    }
    m_ui->clock.setInterval(kTickMs);
    connect(&m_ui->clock, &QTimer::timeout, this, &StandWindow::Tick);

    scroll->setWidget(content);
    QSize size(1240, 900);
    if (const QScreen* shown = screen()) // leave room for the window manager's frame
        size = size.boundedTo(shown->availableGeometry().size() - QSize(40, 80));
    resize(size);
    Tell(QStringLiteral("Выберите готовую ситуацию и нажмите «Загрузить и начать заново», или "
                        "дайте команды пунктам сами."));
    Refresh();
}

StandWindow::~StandWindow() = default;

void StandWindow::LoadSituation(int index)
{
    if (index < 0 || index >= int(kSituations.size()))
        return;
    SituationBox->setCurrentIndex(index);
    LoadScenario(SituationText(kSituations[std::size_t(index)]),
        SituationCaption(kSituations[std::size_t(index)]));
}

bool StandWindow::LoadScenario(const QString& text, const QString& name)
{
    siglink::Scenario scenario;
    if (const auto error = siglink::ParseScenario(text, scenario)) {
        Tell(QStringLiteral("Сценарий «%1» не загружен: %2").arg(name, error->text()));
        return false;
    }
    SetRunning(false);
    m_engine->Reset(&scenario);
    m_model->Clear();
    m_ui->scenarioName = name;
    UnitDetail->clear();
    Tell(QStringLiteral("Загружено: %1. Нажмите «Пуск времени» или «Одна СЕ».").arg(name));
    Refresh();
    return true;
}

QString StandWindow::ScenarioText() const
{
    return m_engine->ScenarioText();
}

namespace {

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

bool StandWindow::SaveScenario(const QString& path)
{
    const bool ok = WriteFile(path, ScenarioText().toUtf8());
    Tell(ok ? QStringLiteral("Сценарий сохранён: %1").arg(path)
            : QStringLiteral("Сценарий не сохранён: не удалось записать %1").arg(path));
    return ok;
}

bool StandWindow::SaveCapture(const QString& path)
{
    Refresh();
    const bool ok = WriteFile(path, m_engine->Capture());
    Tell(ok ? QStringLiteral("Запись сохранена: %1").arg(path)
            : QStringLiteral("Запись не сохранена: не удалось записать %1").arg(path));
    return ok;
}

void StandWindow::SaveScenarioClick()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить сценарий"),
        QStringLiteral("стенд.scn"), QStringLiteral("Сценарии (*.scn *.txt)"));
    if (!path.isEmpty())
        SaveScenario(path);
}

void StandWindow::SaveCaptureClick()
{
    const QString path
        = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить запись для Wireshark"),
            QStringLiteral("стенд.pcapng"), QStringLiteral("Записи pcapng (*.pcapng)"));
    if (!path.isEmpty())
        SaveCapture(path);
}

void StandWindow::LoadButtonClick()
{
    LoadSituation(SituationBox->currentIndex());
}

void StandWindow::PlayButtonClick()
{
    SetRunning(!m_running);
}

void StandWindow::SetRunning(bool running)
{
    m_running = running && !m_engine->sim().ended();
    PlayButton->setText(m_running ? QStringLiteral("Пауза") : QStringLiteral("Пуск времени"));
    if (m_running) {
        m_ui->wall.start();
        const bool fastest
            = kSpeeds[std::size_t(std::max(0, SpeedBox->currentIndex()))].factor == 0;
        m_ui->clock.start(fastest ? kFastTickMs : kTickMs);
    } else {
        m_ui->clock.stop();
    }
}

bool StandWindow::ended() const
{
    return m_engine->sim().ended();
}

void StandWindow::StepUnit()
{
    SetRunning(false);
    siglink::Simulation& sim = m_engine->sim();
    const qint64 before = m_engine->unitsSent();
    for (int i = 0; i < 1000000 && m_engine->unitsSent() == before; ++i) {
        if (!sim.Step())
            break;
    }
    Refresh();
}

void StandWindow::RunToEnd()
{
    SetRunning(false);
    if (std::isfinite(m_engine->sim().endMs()))
        m_engine->sim().Run();
    Refresh();
}

void StandWindow::Tick()
{
    siglink::Simulation& sim = m_engine->sim();
    const double wallMs = std::min<double>(double(m_ui->wall.restart()), 200.0);
    const double factor = kSpeeds[std::size_t(std::max(0, SpeedBox->currentIndex()))].factor;
    if (factor > 0) {
        sim.RunUntil(std::min(sim.now() + wallMs * factor, sim.endMs()));
    } else {
        QElapsedTimer budget;
        budget.start();
        while (!sim.ended() && budget.elapsed() < kFastBudgetMs)
            sim.RunUntil(std::min(sim.now() + 20.0, sim.endMs()));
    }
    if (sim.ended()) {
        SetRunning(false);
        Tell(QStringLiteral("Прогон закончился на %1.").arg(SecondsText(sim.now())));
    }
    // The ladder follows every beat; the panels' figures a few times a second are enough to read.
    Refresh(
        sim.ended() || !m_ui->panelsShown.isValid() || m_ui->panelsShown.elapsed() >= kPanelsMs);
}

void StandWindow::Issue(int where, const QString& command, const QStringList& args)
{
    const QString error = m_engine->Issue(siglink::Where(where), command, args);
    const QString who = where == int(siglink::Where::Link) ? QStringLiteral("звено")
                                                           : PointName(where == 0 ? 'A' : 'B');
    Tell(error.isEmpty()
            ? QStringLiteral("%1: %2 %3").arg(who, command, args.join(u' ')).trimmed()
            : QStringLiteral("%1: команда «%2» не выполнена: %3").arg(who, command, error));
    Refresh();
}

void StandWindow::Tell(const QString& text)
{
    StatusLine->setText(text);
    QAccessibleEvent event(StatusLine, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

QString StandWindow::ShownState(char sp, const QString& block) const
{
    const PointPanel& panel = m_ui->points[sp == 'B' ? 1 : 0];
    for (std::size_t i = 0; i < kBlocks.size(); ++i) {
        if (block == QStringView(kBlocks[i].block))
            return panel.states[i]->text();
    }
    return {};
}

// A reader says the ladder's current row when it changes: while the time runs no faster than
// real time and the student follows the ladder's end, the newest change of the link's state (LSC,
// IAC, POC, CC) or indication to level 3 becomes the current row, and so is told as it comes.
void StandWindow::AnnounceNews(int from)
{
    if (!m_running || !m_ladder->hasFocus() || !m_ladder->following()
        || kSpeeds[std::size_t(std::max(0, SpeedBox->currentIndex()))].factor == 0)
        return;
    for (int i = m_model->rowCount() - 1; i >= from; --i) {
        const LadderRow& r = m_model->row(i);
        const bool news = r.kind == RowKind::Indication
            || (r.kind == RowKind::State
                && (r.block == u"LSC" || r.block == u"IAC" || r.block == u"POC"
                    || r.block == u"CC"));
        if (news) {
            m_ladder->setCurrentIndex(m_model->index(i));
            return;
        }
    }
}

void StandWindow::Refresh(bool panels)
{
    const siglink::Simulation& sim = m_engine->sim();
    const int before = m_model->rowCount();
    m_model->Append(m_engine->TakeEvents());
    m_ladder->FollowEnd();
    AnnounceNews(before);
    const QString now = QStringLiteral("t = %1").arg(SecondsText(sim.now()));
    if (TimeLabel->text() != now)
        TimeLabel->setText(now);
    if (!panels)
        return;
    m_ui->panelsShown.start();
    // The method, the rate and the delay shown are the run's, whatever set them (a scenario's
    // line or a command), except in the control the student is changing.
    const siglink::LinkParameters line = sim.linkParameters();
    const auto show = [](QComboBox* box, const QString& value) {
        if (!box->hasFocus())
            box->setCurrentIndex(std::max(0, box->findData(value)));
    };
    show(m_ui->method,
        sim.parameters(siglink::Side::A).method == siglink::Method::Pcr ? QStringLiteral("pcr")
                                                                        : QStringLiteral("basic"));
    show(m_ui->rate, QString::number(line.rate));
    if (!m_ui->delay->hasFocus())
        m_ui->delay->setValue(int(std::lround(line.delayMs)));
    for (PointPanel& panel : m_ui->points) {
        const siglink::Side side = panel.sp == 'B' ? siglink::Side::B : siglink::Side::A;
        for (std::size_t i = 0; i < kBlocks.size(); ++i) {
            const QString state = sim.state(side, kBlocks[i].id);
            if (panel.states[i]->text() != state)
                panel.states[i]->setText(state);
        }
        const QList<siglink::TimerStatus> timers = sim.timers(side);
        const siglink::Parameters parameters = sim.parameters(side);
        for (std::size_t i = 0; i < panel.timers.size(); ++i) {
            QProgressBar* bar = panel.timers[i];
            if (i >= std::size_t(timers.size())) {
                bar->setVisible(false);
                continue;
            }
            const siglink::TimerStatus& t = timers[qsizetype(i)];
            const double full = std::max(FullTime(parameters, t.name), t.leftMs);
            bar->setRange(0, std::max(1, int(std::lround(full))));
            bar->setValue(int(std::lround(t.leftMs)));
            bar->setFormat(QStringLiteral("%1: %2 из %3")
                               .arg(t.name, SecondsText(t.leftMs), SecondsText(full)));
            bar->setVisible(true);
        }
        panel.timersBox->findChild<QLabel*>(QStringLiteral("NoTimer") + QChar::fromLatin1(panel.sp))
            ->setVisible(timers.isEmpty());
        QStringList rows;
        for (const siglink::BufferRow& b : sim.retransmissionBuffer(side)) {
            rows << QStringLiteral("ППН %1 · СИО %2 · ПСИ %3 · передана %4 раз")
                        .arg(b.fsn)
                        .arg(b.sio, 2, 16, QLatin1Char('0'))
                        .arg(QString::fromLatin1(b.sif.toHex(' ')))
                        .arg(b.transmissions);
        }
        if (rows != panel.lastBuffer) {
            panel.buffer->clear();
            panel.buffer->addItems(rows);
            panel.lastBuffer = rows;
        }
        const siglink::Counters c = sim.counters(side);
        const QString counters
            = QStringLiteral("AERM Ca = %1 (порог Ti = %2, Te = %3); попыток проверки Cp = %4\n"
                             "SUERM Cs = %5 (порог 64)\n"
                             "ЗНСЕ ждут передачи: %6; не подтверждены: %7 (N1 = %8, N2 = %9 окт.)\n"
                             "Передано: ЗПСЕ %10, СЕСЗ %11, ЗНСЕ %12, повторно %13\n"
                             "Принято: %14, с ошибкой %15; ЗНСЕ уровню 3: %16")
                  .arg(c.aerm)
                  .arg(parameters.Ti)
                  .arg(parameters.Te)
                  .arg(c.provingAttempts)
                  .arg(c.suerm)
                  .arg(c.transmitBuffer)
                  .arg(c.retransmissionBuffer)
                  .arg(parameters.N1)
                  .arg(parameters.N2)
                  .arg(c.fisuSent)
                  .arg(c.lssuSent)
                  .arg(c.msuSent)
                  .arg(c.msuRetransmitted)
                  .arg(c.unitsReceived)
                  .arg(c.unitsErrored)
                  .arg(c.msuAccepted);
        if (panel.counters->text() != counters)
            panel.counters->setText(counters);
    }
}

} // namespace stand
