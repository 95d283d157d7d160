// Every text control of every window and page, in both layouts, against the design's fonts and the
// widths of the labels sized to their text.

#include "app/About.h"
#include "app/Labs_Hello.h"
#include "app/Menu_Teoria.h"
#include "app/Ozenka_SU.h"
#include "app/Startup.h"
#include "app/Test2.h"
#include "ui/Fonts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSet>
#include <QTest>
#include <QTimer>

namespace {

enum Style : unsigned { R = 0, B = 1, U = 4 };

// One control's design font. `px` is the character height as built (the compact layout), `largePx`
// that of the large layout where it differs; `width` is the design width of a label sized to its
// text (0: fixed box, or a text the design leaves free).
struct Face
{
    const char* place; // window, or page for the controls of a theory page
    const char* control;
    const char* face;
    int px;
    unsigned style;
    int width = 0;
    int largePx = 0;
};

constexpr const char* kArial = "Arial";
constexpr const char* kBlack = "Arial Black";
constexpr const char* kSans = "MS Sans Serif";

// Arial Black is a black weight by itself: its rows say bold.
const Face kFaces[] = {
    { "FormHello", "Label3", kArial, 23, B | U },
    { "FormHello", "Label4", kArial, 40, B },
    { "FormHello", "BitBtnLab1", kArial, 19, B },
    { "FormHello", "BitBtnLab2", kArial, 19, B },
    { "FormHello", "BitBtnLab3", kArial, 19, B },
    { "FormHello", "BitBtnLab4", kArial, 19, B },
    { "FormHello", "BitBtnLab5", kArial, 19, B },
    { "FormHello", "LabelCaption", kArial, 29, B | U },
    { "FormHello", "Label2", kArial, 19, R },
    { "FormHello", "Label1", kArial, 19, R },
    { "FormHello", "Label5", kArial, 21, B },
    { "FormHello", "LabelNomer", kArial, 21, B },
    { "FormHello", "EditSoname", kArial, 21, R },
    { "FormHello", "EditGroup", kArial, 21, R },
    { "FormHello", "BBStart", kBlack, 16, B },

    { "FormAbout", "Label1", kArial, 16, B },
    { "FormAbout", "Label2", kArial, 16, B },
    { "FormAbout", "Label3", kArial, 19, B, 78 },
    { "FormAbout", "Label5", kSans, 11, B },
    { "FormAbout", "Label6", kSans, 11, B },
    { "FormAbout", "Label4", kSans, 11, B, 166 },

    { "FormMenu", "ToolButton1", kArial, 13, B },
    { "FormMenu", "ToolButton2", kArial, 13, B },
    { "FormMenu", "ToolButton3", kArial, 13, B },
    { "FormMenu", "ToolButton4", kArial, 13, B },
    { "FormMenu", "ToolButton5", kArial, 13, B },
    { "FormMenu", "ToolButtonStand", kArial, 13, B },

    { "ScrollBoxSU", "Label1", kBlack, 15, B | U },
    { "ScrollBoxSU", "Memo1", kSans, 12, R, 0, 16 },
    { "ScrollBoxSU", "StaticText1", kSans, 12, R, 299, 16 },
    { "ScrollBoxSU", "Memo2", kSans, 12, R, 0, 16 },
    { "ScrollBoxSU", "Memo3", kSans, 12, R, 0, 16 },
    { "ScrollBoxSU", "Memo4", kSans, 12, R, 0, 16 },
    { "ScrollBoxSU", "Memo5", kSans, 12, R, 0, 16 },
    { "ScrollBoxSU", "Memo6", kSans, 12, R, 0, 16 },
    { "ScrollBoxSU", "Memo7", kSans, 12, R, 0, 16 },
    { "ScrollBoxSU", "Memo9", kSans, 12, R, 0, 16 },
    { "ScrollBoxSU", "Memo8", kSans, 12, R, 0, 16 },
    { "ScrollBoxSU", "Memo10", kSans, 12, R, 0, 16 },
    { "ScrollBoxSU", "Memo11", kSans, 12, R, 0, 16 },

    { "ScrollBoxFasir", "Label2", kArial, 19, B },
    { "ScrollBoxFasir", "Label3", kArial, 16, B },
    { "ScrollBoxFasir", "Memo12", kSans, 11, R, 0, 16 },
    { "ScrollBoxFasir", "Memo13", kSans, 11, R, 0, 16 },
    { "ScrollBoxFasir", "BBMSU", kSans, 11, B },
    { "ScrollBoxFasir", "BBLSSU", kSans, 11, B },
    { "ScrollBoxFasir", "BBFISU", kSans, 11, B },
    { "ScrollBoxFasir", "Edit1", kArial, 19, B },
    { "ScrollBoxFasir", "Edit2", kArial, 16, B },
    { "ScrollBoxFasir", "Edit3", kArial, 19, B },
    { "ScrollBoxFasir", "Edit4", kArial, 16, B },
    { "ScrollBoxFasir", "Edit5", kArial, 16, B },
    { "ScrollBoxFasir", "Edit6", kArial, 16, B },
    { "ScrollBoxFasir", "Edit7", kArial, 19, B },
    { "ScrollBoxFasir", "BBFas", kSans, 13, B },

    { "ScrollBoxPCP", "Label4", kArial, 21, B },
    { "ScrollBoxPCP", "Memo15", kSans, 11, R, 0, 16 },
    { "ScrollBoxPCP", "Edit8", kArial, 16, B },
    { "ScrollBoxPCP", "BBPCP", kArial, 13, B },

    { "ScrollBoxBase", "Label5", kArial, 21, B },
    { "ScrollBoxBase", "Memo16", kSans, 11, R, 0, 16 },
    { "ScrollBoxBase", "Edit9", kArial, 19, B },
    { "ScrollBoxBase", "BBBase", kArial, 13, B },

    { "FormTest2", "Label1", kArial, 11, B, 41 },
    { "FormTest2", "Label2", kArial, 11, B, 55 },
    { "FormTest2", "LabelVerno", kArial, 13, B, 7 },
    { "FormTest2", "LabelNeverno", kArial, 13, B, 7 },
    { "FormTest2", "LabelMin", kArial, 13, B, 14 },
    { "FormTest2", "LabelTime", kArial, 13, B, 14 },
    { "FormTest2", "LabelVopros", kArial, 13, B, 0, 16 },
    { "FormTest2", "LabelVopros2", kArial, 11, B, 0, 16 },
    { "FormTest2", "Dalee", kSans, 11, B },
    { "FormTest2", "Dalee1", kSans, 11, B },
    { "FormTest2", "EditOtvet", kArial, 19, R },
    { "FormTest2", "CheckListBox1", kArial, 12, R, 0, 15 },

    { "FormOzenka", "Label7", kArial, 13, B, 52 },
    { "FormOzenka", "LabelSoname", kArial, 13, B, 27 },
    { "FormOzenka", "Label8", kArial, 13, B, 47 },
    { "FormOzenka", "LabelGroup", kArial, 13, B, 27 },
    { "FormOzenka", "Label9", kArial, 13, B },
    { "FormOzenka", "Label10", kArial, 13, B, 112 },
    { "FormOzenka", "LabelVopros", kArial, 13, B, 7 },
    { "FormOzenka", "Label11", kArial, 13, B, 116 },
    { "FormOzenka", "LabelVerno", kArial, 13, B, 7 },
    { "FormOzenka", "Label12", kArial, 13, B, 65 },
    { "FormOzenka", "LabelTime", kArial, 13, B, 32 },
    { "FormOzenka", "Label1", kArial, 16, B, 68 },
    { "FormOzenka", "LabelResult", kArial, 21, B, 12 },
};

// The windows with two layouts, and an outer size that gives each of them.
constexpr QSize kDesignTheory { 539, 381 };
constexpr QSize kLargeTheory { 1000, 700 };

bool HasLayouts(const QString& place)
{
    return place == QLatin1String("FormTest2") || place.startsWith(QLatin1String("ScrollBox"));
}

// Controls that show text: labels, buttons, edits, lists and text blocks.
bool ShowsText(const QWidget* w)
{
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w)
        || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractItemView*>(w)
        || (qobject_cast<const QAbstractScrollArea*>(w) && !qobject_cast<const QScrollArea*>(w));
}

std::array<QWidget*, 5> Windows()
{
    return { FormHello, FormMenu, FormTest2, FormOzenka, &AboutWindow() };
}

QWidget* Window(const QString& name)
{
    for (QWidget* w : Windows())
        if (w->objectName() == name)
            return w;
    return nullptr;
}

// The window or page a control belongs to, as the table names it.
QString PlaceOf(QWidget* w)
{
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<QScrollArea*>(p) && p->objectName().startsWith(QLatin1String("ScrollBox")))
            return p->objectName();
        if (p->isWindow())
            return p->objectName();
    }
    return {};
}

QScrollArea* Page(const QString& place)
{
    for (QScrollArea* page : FormMenu->Pages())
        if (page->objectName() == place)
            return page;
    return nullptr;
}

} // namespace

class FacesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { DestroyWindowSet(); }
    void windowsKeepTheirDefaultFont();
    void designFonts_data();
    void designFonts();
    void everyTextControlHasADesignFont();

private:
    // Gives the window or page of `place` the compact or the large layout.
    void Lay(const QString& place, bool large);
    QWidget* Find(const QString& place, const char* control);
};

void FacesTest::initTestCase()
{
    InitApplication();
    CreateWindowSet(false);
    // Every page is looked at here; the program builds only its lab's.
    for (int lab = 1; lab <= kLabCount; ++lab)
        FormMenu->Theory->EnsurePage(lab);
    // The clock writes its labels every second; the design texts are what is measured here.
    FormTest2->Timer1->stop();
}

void FacesTest::Lay(const QString& place, bool large)
{
    if (QScrollArea* page = Page(place)) {
        for (QScrollArea* other : FormMenu->Pages())
            other->setVisible(other == page);
        FormMenu->show();
        FormMenu->SetOuterSize(large ? kLargeTheory.width() : kDesignTheory.width(),
            large ? kLargeTheory.height() : kDesignTheory.height());
        QTest::qWait(50); // the page lays itself out after its resize
        return;
    }
    if (place == QLatin1String("FormTest2")) {
        FormTest2->SetOuterSize(large ? 700 : 544, large ? 500 : 375);
        FormTest2->FormResize();
    }
}

QWidget* FacesTest::Find(const QString& place, const char* control)
{
    if (QScrollArea* page = Page(place))
        return page->widget()->findChild<QWidget*>(
            QLatin1String(control), Qt::FindDirectChildrenOnly);
    QWidget* window = Window(place);
    return window ? window->findChild<QWidget*>(QLatin1String(control)) : nullptr;
}

void FacesTest::windowsKeepTheirDefaultFont()
{
    for (QWidget* w : Windows()) {
        QCOMPARE(w->font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(w->font().pixelSize(), 11);
        QVERIFY(!w->font().bold());
    }
}

void FacesTest::designFonts_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("large");
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("px");
    QTest::addColumn<unsigned>("style");
    QTest::addColumn<int>("width");
    for (const Face& f : kFaces) {
        const QString place = QLatin1String(f.place);
        for (bool large : { false, true }) {
            if (large && !HasLayouts(place))
                continue;
            const int px = large && f.largePx ? f.largePx : f.px;
            // A label sized to its text has its design width with the design's text and size.
            const int width = large && f.largePx ? 0 : f.width;
            QTest::addRow("%s %s %s", f.place, f.control, large ? "large" : "as built")
                << place << QString::fromLatin1(f.control) << large << QString::fromLatin1(f.face)
                << px << f.style << width;
        }
    }
}

void FacesTest::designFonts()
{
    QFETCH(QString, place);
    QFETCH(QString, control);
    QFETCH(bool, large);
    QFETCH(QString, face);
    QFETCH(int, px);
    QFETCH(unsigned, style);
    QFETCH(int, width);
    Lay(place, large);
    QWidget* w = Find(place, control.toLatin1().constData());
    QVERIFY2(w, qPrintable(control));
    const QFont font = w->font();
    QCOMPARE(font.family(), face);
    QCOMPARE(font.pixelSize(), px);
    QCOMPARE(font.bold(), bool(style & B));
    QCOMPARE(font.underline(), bool(style & U));
    QVERIFY(!font.italic());
    // The narrow stretch belongs to "MS Sans Serif" alone; Arial and Arial Black are full width.
    const int stretch = face == QLatin1String(kSans)
        ? ui::DesignFont(face, px, (style & B) ? ui::Bold : ui::Regular).stretch()
        : 100;
    QCOMPARE(font.stretch(), stretch);
    if (face == QLatin1String(kSans))
        QVERIFY(stretch != 100);
    if (width > 0) {
        QVERIFY2(qAbs(w->width() - width) <= 1,
            qPrintable(QStringLiteral("%1 px wide, designed %2").arg(w->width()).arg(width)));
        // Measured as the design did, the text's ink must still lie within the box.
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            const QRectF ink = QFontMetricsF(label->font()).tightBoundingRect(label->text());
            QVERIFY2(ink.left() >= 0 && ink.right() <= label->width(),
                qPrintable(
                    QStringLiteral("ink to %1 px in %2").arg(ink.right()).arg(label->width())));
        }
    }
}

// A control missing from the table would get whatever font it inherits: none may be missing.
void FacesTest::everyTextControlHasADesignFont()
{
    QSet<QString> known;
    for (const Face& f : kFaces)
        known.insert(QLatin1String(f.place) + QLatin1Char('/') + QLatin1String(f.control));
    int checked = 0;
    for (QWidget* window : Windows()) {
        for (QWidget* w : window->findChildren<QWidget*>()) {
            // Qt's own parts of a control (a tool bar's overflow button, a scroll bar) carry
            // names of their own or none.
            if (!ShowsText(w) || w->objectName().isEmpty()
                || w->objectName().startsWith(QLatin1String("qt_")))
                continue;
            const QString key = PlaceOf(w) + QLatin1Char('/') + w->objectName();
            QVERIFY2(known.contains(key), qPrintable(key));
            ++checked;
        }
    }
    QCOMPARE(checked, int(std::size(kFaces)));
}

QTEST_MAIN(FacesTest)
#include "faces_test.moc"
