// What the windows look like to a student: design texts readable over the program's pictures,
// pictures that show nothing that could pass for a result, and windows that cannot be shrunk into
// a broken layout.

#include "app/About.h"
#include "app/Labs_Hello.h"
#include "app/Menu_Teoria.h"
#include "app/Ozenka_SU.h"
#include "app/Startup.h"
#include "app/Test2.h"
#include "canvas/Pacer.h"
#include "ui/Colors.h"
#include "ui/Controls.h"

#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <cmath>
#include <optional>

namespace {

double Linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance and contrast ratio as WCAG 2 defines them.
double Luminance(QColor c)
{
    return 0.2126 * Linear(c.red()) + 0.7152 * Linear(c.green()) + 0.0722 * Linear(c.blue());
}

double Contrast(QColor a, QColor b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Reading
{
    int textPixels = 0;
    double worst = 0;
};

// The label's text is found as the pixels that change when it is drawn; each is judged by the
// contrast of the label's colour against the pixel behind it with the label away.
Reading Read(QLabel* label, QColor color)
{
    QWidget* window = label->window();
    const QRect area(label->mapTo(window, QPoint(0, 0)), label->size());
    const QImage with = window->grab(area).toImage();
    label->hide();
    const QImage without = window->grab(area).toImage();
    label->show();
    Reading r { 0, 1e9 };
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y))
                continue;
            ++r.textPixels;
            r.worst = std::min(r.worst, Contrast(color, without.pixelColor(x, y)));
        }
    }
    return r;
}

constexpr quint32 kTitle = 4227327;
constexpr quint32 kCaption = 8454143;
constexpr quint32 kCounter = 16777088;

} // namespace

class ScreensTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { DestroyWindowSet(); }
    void cleanup()
    {
        for (QWidget* w :
            std::initializer_list<QWidget*> { FormHello, FormMenu, FormTest2, FormOzenka })
            w->hide();
    }
    void textOverPictures_data();
    void textOverPictures();
    void windowPicturesCarryNoText_data();
    void windowPicturesCarryNoText();
    void windowsKeepTheirOpeningSize_data();
    void windowsKeepTheirOpeningSize();
    void testWindowKeepsTheTheorySize();
    void everythingShowsAtTheSmallestSize();
    void aboutTextsLieInsideTheWindow();

private:
    std::optional<canvas::ScopedPacer<canvas::InstantPacer>> m_pacer;
};

void ScreensTest::initTestCase()
{
    InitApplication();
    m_pacer.emplace();
    CreateWindowSet(false);
    FormTest2->Timer1->stop();
}

void ScreensTest::textOverPictures_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("label");
    QTest::addColumn<quint32>("color");
    QTest::addColumn<bool>("large");
    const struct
    {
        const char* window;
        const char* label;
        quint32 color;
    } rows[] = {
        { "FormHello", "Label3", kTitle },
        { "FormHello", "Label4", kTitle },
        { "FormHello", "Label5", kTitle },
        { "FormHello", "LabelNomer", kTitle },
        { "FormHello", "LabelCaption", kTitle },
        { "FormHello", "Label2", ui::bgr::Red },
        { "FormHello", "Label1", ui::bgr::Red },
        { "FormTest2", "Label1", kCaption },
        { "FormTest2", "Label2", kCaption },
        { "FormTest2", "LabelVerno", kCounter },
        { "FormTest2", "LabelNeverno", kCounter },
        { "FormTest2", "LabelMin", kCounter },
        { "FormTest2", "LabelTime", kCounter },
        { "FormTest2", "LabelVopros", ui::bgr::White },
        { "FormTest2", "LabelVopros2", ui::bgr::White },
    };
    for (const auto& row : rows) {
        for (bool large : { false, true }) {
            // The test window's picture is stretched over a larger window in the large layout.
            if (large && QLatin1String(row.window) != QLatin1String("FormTest2"))
                continue;
            QTest::addRow("%s %s%s", row.window, row.label, large ? " large" : "")
                << QString::fromLatin1(row.window) << QString::fromLatin1(row.label) << row.color
                << large;
        }
    }
}

void ScreensTest::textOverPictures()
{
    QFETCH(QString, window);
    QFETCH(QString, label);
    QFETCH(quint32, color);
    QFETCH(bool, large);
    ui::Form* form = nullptr;
    if (window == QLatin1String("FormHello")) {
        form = FormHello;
        // The lab titles stand over the panel's picture; the other texts over the lab choice.
        const bool onPanel = label != QLatin1String("Label3") && label != QLatin1String("Label4");
        FormHello->GroupBoxHello->setVisible(onPanel);
        if (onPanel)
            FormHello->ChooseLab(2); // the longest title, on two lines
    } else {
        form = FormTest2;
        // Opening the window presents a question; the texts measured are set after it.
        FormTest2->show();
        QVERIFY(QTest::qWaitForWindowExposed(FormTest2));
        for (QWidget* w : FormTest2->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!qobject_cast<QLabel*>(w) && !qobject_cast<ui::Picture*>(w)
                && !qobject_cast<ui::Bevel*>(w))
                w->hide();
        FormTest2->SetOuterSize(large ? 900 : 544, large ? 640 : 375);
        FormTest2->FormResize();
        // The widest question texts of the banks run over several lines.
        const QString question = QStringLiteral(
            "Какое значение принимает индикатор длины LI в значащей сигнальной единице, если поле "
            "сигнальной информации содержит 12 байтов? Ответ дайте числом.");
        // One question label at a time: the two overlap.
        for (QLabel* l : { FormTest2->LabelVopros, FormTest2->LabelVopros2 }) {
            ui::SetCaption(l, question);
            l->setVisible(l->objectName() == label);
        }
    }
    auto* l = form->findChild<QLabel*>(label);
    QVERIFY(l);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    const Reading r = Read(l, ui::ColorFromBgr(color));
    QVERIFY2(r.textPixels > 20, qPrintable(QString::number(r.textPixels)));
    QVERIFY2(r.worst >= 4.5, qPrintable(QStringLiteral("%1:1").arg(r.worst, 0, 'f', 2)));
}

// The windows' own pictures: nothing in them may read as a grade, a count, a name or a time. The
// splash screen alone carries lettering, the program's name and a signal unit's fields.
void ScreensTest::windowPicturesCarryNoText_data()
{
    QTest::addColumn<QString>("resource");
    QDirIterator it(QStringLiteral(":/pictures"));
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.endsWith(QLatin1String("splash.svg")))
            QTest::newRow(qPrintable(path)) << path;
    }
    QDirIterator icons(QStringLiteral(":/icons"));
    while (icons.hasNext()) {
        const QString path = icons.next();
        QTest::newRow(qPrintable(path)) << path;
    }
}

void ScreensTest::windowPicturesCarryNoText()
{
    QFETCH(QString, resource);
    QFile file(resource);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray svg = file.readAll();
    QVERIFY(svg.contains("<svg"));
    QVERIFY(!svg.contains("<text"));
}

void ScreensTest::windowsKeepTheirOpeningSize_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QSize>("outer");
    QTest::newRow("lab selection") << "FormHello" << QSize(544, 375);
    QTest::newRow("theory") << "FormMenu" << QSize(539, 381);
    QTest::newRow("result") << "FormOzenka" << QSize(531, 375);
}

void ScreensTest::windowsKeepTheirOpeningSize()
{
    QFETCH(QString, window);
    QFETCH(QSize, outer);
    ui::Form* form = nullptr;
    for (ui::Form* w : std::initializer_list<ui::Form*> { FormHello, FormMenu, FormOzenka })
        if (w->objectName() == window)
            form = w;
    QVERIFY(form);
    const QSize client = outer - ui::kFrame;
    form->resize(360 - ui::kFrame.width(), 300 - ui::kFrame.height());
    QCOMPARE(form->size(), client);
    form->resize(client.width() + 1, client.height() - 1);
    QCOMPARE(form->size(), QSize(client.width() + 1, client.height()));
    form->resize(client.width() + 200, client.height() + 100);
    QCOMPARE(form->size(), client + QSize(200, 100));
    form->resize(client);
}

void ScreensTest::testWindowKeepsTheTheorySize()
{
    ui::Form theory;
    theory.SetOuterSize(539, 381);
    theory.SetMinimumOuterSize(539, 381);
    theory.resize(800, 500);
    const QPointer<QWidget> before = FormTest2->TheoryWindow;
    FormTest2->TheoryWindow = &theory;
    FormTest2->show();
    QVERIFY(QTest::qWaitForWindowExposed(FormTest2));
    QCOMPARE(FormTest2->size(), QSize(800, 500));
    FormTest2->resize(360, 300);
    QCOMPARE(FormTest2->size(), theory.minimumSize());
    FormTest2->TheoryWindow = before;
}

// At the smallest sizes the tool bar shows all five buttons, and the test window's buttons and
// answer lie inside the window.
void ScreensTest::everythingShowsAtTheSmallestSize()
{
    FormMenu->resize(10, 10);
    FormMenu->show();
    QVERIFY(QTest::qWaitForWindowExposed(FormMenu));
    for (QToolButton* b : { FormMenu->ToolButton1, FormMenu->ToolButton2, FormMenu->ToolButton3,
             FormMenu->ToolButton4, FormMenu->ToolButton5 }) {
        QVERIFY2(b->isVisible(), qPrintable(b->text()));
        QVERIFY(FormMenu->ToolBar1->rect().contains(b->geometry()));
    }

    FormTest2->setMinimumSize(FormMenu->minimumSize());
    FormTest2->resize(10, 10);
    FormTest2->FormResize();
    for (QWidget* w : { static_cast<QWidget*>(FormTest2->Dalee),
             static_cast<QWidget*>(FormTest2->Dalee1), static_cast<QWidget*>(FormTest2->EditOtvet),
             static_cast<QWidget*>(FormTest2->CheckListBox1) })
        QVERIFY2(FormTest2->rect().contains(w->geometry()), qPrintable(w->objectName()));
}

// The credit lines are sized to their texts, which are the program's own: none may run out of the
// fixed window.
void ScreensTest::aboutTextsLieInsideTheWindow()
{
    TFormAbout& about = AboutWindow();
    const QList<QLabel*> labels = about.findChildren<QLabel*>();
    QCOMPARE(labels.size(), 6);
    for (QLabel* label : labels)
        QVERIFY2(about.rect().contains(label->geometry()), qPrintable(label->objectName()));
}

QTEST_MAIN(ScreensTest)
#include "screens_test.moc"
