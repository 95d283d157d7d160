// The pages' two layouts: geometry at the thresholds, the order of setting, the jump to the top,
// the return to the compact layout, headings on their empty lines, surfaces under their text,
// stacking, the pictures, and the handlers of surfaces and buttons.

#include "PagesWindow_test.h"
#include "canvas/Chart.h"
#include "canvas/Drawing.h"
#include "ui/Controls.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTest>
#include <QTextBlock>
#include <algorithm>

using namespace theory;
using namespace theory::testing;

namespace {

// Where a control stands in each layout; points 0 for controls whose font is not set.
struct Place
{
    // Serves both as the key for the widget on the page and as the key into the page's control
    // table, so a row has to be spelled as the control is there. A name missing from the table
    // ends the whole program in DesignOf.
    const char* name;
    // The compact layout: top and height in pixels of the page content, not of the visible part of
    // the scroll box, and the font in points.
    int top, height, points;
    // The same three values above the width threshold. Values equal to the compact ones mark
    // settings that do not change, and orderOfSetting relies on that to know which events cannot
    // appear.
    int largeTop, largeHeight, largePoints;
};

// clang-format off
constexpr Place kSU[] = {
    { "Label1", 0, 23, 0, 0, 23, 0 },
    { "Memo1", 32, 120, 9, 32, 193, 12 },       { "Memo2", 344, 40, 9, 432, 65, 12 },
    { "Memo3", 640, 369, 9, 842, 571, 12 },     { "Memo4", 464, 73, 9, 584, 113, 12 },
    { "Memo5", 528, 113, 9, 680, 169, 12 },     { "Memo6", 1098, 231, 9, 1514, 353, 12 },
    { "Memo7", 1328, 153, 9, 1856, 227, 12 },   { "Memo8", 1736, 71, 9, 2372, 107, 12 },
    { "Memo9", 1584, 72, 9, 2202, 111, 12 },    { "Memo10", 2129, 71, 9, 2801, 110, 12 },
    { "Memo11", 2509, 250, 9, 3221, 450, 12 },
    { "Image1", 152, 81, 0, 224, 81, 0 },       { "Image2", 256, 89, 0, 344, 89, 0 },
    { "Image3", 384, 86, 0, 496, 86, 0 },       { "Image4", 536, 65, 0, 704, 65, 0 },
    { "Image5", 1008, 99, 0, 1408, 99, 0 },     { "Image6", 1480, 97, 0, 2080, 97, 0 },
    { "Image7", 1656, 75, 0, 2302, 75, 0 },     { "Image8", 1800, 329, 0, 2474, 329, 0 },
    { "Image9", 2199, 295, 0, 2911, 295, 0 },
    { "StaticText1", 232, 17, 9, 312, 24, 12 },
};
constexpr Place kFasir[] = {
    { "Label2", 0, 22, 0, 0, 22, 0 },           { "Memo12", 32, 233, 8, 32, 353, 12 },
    { "Label3", 264, 19, 0, 392, 19, 0 },       { "Chart2", 304, 265, 0, 424, 265, 0 },
    { "BBMSU", 574, 25, 0, 702, 25, 0 },        { "BBLSSU", 574, 25, 0, 702, 25, 0 },
    { "BBFISU", 574, 25, 0, 702, 25, 0 },       { "Memo13", 612, 2164, 8, 740, 3275, 12 },
    { "Edit1", 717, 28, 0, 893, 28, 0 },        { "Edit2", 1087, 28, 0, 1471, 28, 0 },
    { "Edit3", 1460, 28, 0, 2052, 28, 0 },      { "Edit4", 1492, 21, 0, 2100, 21, 0 },
    { "Edit5", 1678, 21, 0, 2382, 21, 0 },      { "Edit6", 1798, 22, 0, 2558, 22, 0 },
    { "Edit7", 2078, 27, 0, 2990, 27, 0 },      { "Chart1", 2731, 266, 0, 4003, 266, 0 },
    { "BBFas", 3004, 21, 0, 4294, 21, 0 },
};
// ChartPCP starts at 499 although Memo15's box ends at 56 + 454 = 510: the box is taller than its
// text, and the surface covers the empty tail. surfacesJustBelowTheirText holds that overlap of
// 11.
constexpr Place kPCP[] = {
    { "Label4", 0, 49, 0, 0, 49, 0 },           { "Memo15", 56, 454, 8, 56, 703, 12 },
    { "Edit8", 172, 21, 0, 236, 21, 0 },        { "ChartPCP", 499, 223, 0, 747, 223, 0 },
    { "BBPCP", 733, 25, 0, 981, 25, 0 },
};
// Label5 starts at 8 and not at 0 like the other pages' first titles, in both layouts, so its top
// never shows up as a change.
constexpr Place kBase[] = {
    { "Label5", 8, 24, 0, 8, 24, 0 },           { "Memo16", 40, 671, 8, 40, 1016, 12 },
    { "Edit9", 160, 30, 0, 232, 30, 0 },        { "ChartBase", 697, 226, 0, 1049, 226, 0 },
    { "BBBase", 934, 25, 0, 1286, 25, 0 },
};
// clang-format on

std::span<const Place> Places(int lab)
{
    // Labs count from 1. Any number other than 1 to 3 falls through to lab 4's table, so a wrong
    // lab is not reported here.
    switch (lab) {
    case 1:
        return kSU;
    case 2:
        return kFasir;
    case 3:
        return kPCP;
    default:
        return kBase;
    }
}

// The order in which each handler sets its controls, as "control setting" items.
const char* const kOrder[] = {
    "Memo1 font, Memo1 height, Memo1 top, Memo2 font, Memo2 height, Memo2 top, "
    "Memo3 font, Memo3 height, Memo3 top, Memo4 font, Memo4 height, Memo4 top, "
    "Memo5 font, Memo5 height, Memo5 top, Memo6 font, Memo6 height, Memo6 top, "
    "Memo7 font, Memo7 height, Memo7 top, Memo8 font, Memo8 height, Memo8 top, "
    "Memo9 font, Memo9 height, Memo9 top, Memo10 font, Memo10 height, Memo10 top, "
    "Memo11 font, Memo11 height, Memo11 top, Image1 top, Image2 top, Image3 top, Image4 top, "
    "Image5 top, Image6 top, Image7 top, Image8 top, Image9 top, "
    "StaticText1 font, StaticText1 height, StaticText1 top",
    "Label2 top, Memo12 font, Memo12 top, Memo12 height, Label3 top, Chart2 top, BBMSU top, "
    "BBLSSU top, BBFISU top, Memo13 font, Memo13 top, Memo13 height, Edit1 top, Edit2 top, "
    "Edit3 top, Edit4 top, Edit5 top, Edit6 top, Edit7 top, Chart1 top, BBFas top",
    "Label4 top, Memo15 font, Memo15 top, Memo15 height, Edit8 top, ChartPCP top, BBPCP top",
    "Label5 top, Memo16 font, Memo16 top, Memo16 height, Edit9 top, ChartBase top, BBBase top",
};

// Searches the page's table in order and hands back a reference into it, so the result lives as
// long as the page design and must not outlive it.
const ControlDesign& DesignOf(const PageDesign& page, const QString& name)
{
    for (const ControlDesign& c : page.controls) {
        if (name == QLatin1String(c.name))
            return c;
    }
    // Aborts the program instead of failing one test: a missing name means that the tables of this
    // test and of the page disagree, and there is no control to return.
    qFatal("no control %s", qPrintable(name));
}

// The width a static text's line needs in its current font.
int LineWidth(const PagesWindow& window, int lab, const ControlDesign& c)
{
    // The cast is unchecked, so callers pass static texts only; both Created and CheckPlaces look
    // at the kind first. The font is read from the live label, so the result differs between the
    // two layouts and has to be taken after the layout is set.
    return ui::TextWidth(static_cast<const QLabel*>(window.Control(lab, c.name)));
}

// Where a control is created: its design bounds, but a static text as wide as its line.
QRect Created(const PagesWindow& window, int lab, const ControlDesign& c)
{
    // Position and height stay those of the design; only the width of a static text is replaced,
    // since it depends on the font and not on the table.
    QRect r = c.bounds;
    if (c.kind == Kind::StaticText)
        r.setWidth(LineWidth(window, lab, c));
    return r;
}

int PointsOf(QWidget* w)
{
    // Reads the size in pixels, so it suits fonts that were set in pixels; Qt reports -1 there for
    // a font set in points.
    return ui::PointsForPixels(w->font().pixelSize());
}

// Records what the layout changes, in the order it happens: fonts, tops and heights.
class SettingRecorder : public QObject
{
public:
    // Watches the controls that exist at this moment and nothing deeper than the content's own
    // children. It has to be created after the page is built, and after the starting layout is in
    // place, or that layout's settings would be recorded as well.
    explicit SettingRecorder(QWidget* content)
    {
        for (QWidget* w : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            w->installEventFilter(this);
    }
    QStringList settings;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The entries are put together from object names, which is why they can be compared with
        // the names in kOrder.
        const QString name = watched->objectName();
        if (event->type() == QEvent::FontChange)
            settings << name + QLatin1String(" font");
        else if (event->type() == QEvent::Move) {
            // A move sideways alone is ignored: centred controls shift with every change of width,
            // and that says nothing about the order of the tops.
            auto* move = static_cast<QMoveEvent*>(event);
            if (move->oldPos().y() != move->pos().y())
                settings << name + QLatin1String(" top");
        } else if (event->type() == QEvent::Resize) {
            // Likewise a change of width alone is ignored, as stretched controls get one from
            // their anchors whenever the page widens.
            auto* resize = static_cast<QResizeEvent*>(event);
            if (resize->oldSize().height() != resize->size().height())
                settings << name + QLatin1String(" height");
        }
        // Passes the event on, so that recording does not alter the layout it watches.
        return false;
    }
};

// The page as painted over `area` (content coordinates).
QImage PageArea(QWidget* content, const QRect& area, quint32 pageColor)
{
    // The image has no alpha channel and starts out in the page colour, so places that nothing
    // paints compare equal to the bare page. The top-left corner of the area lands on pixel 0, 0
    // of the image.
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(ui::ColorFromBgr(pageColor));
    content->render(&image, QPoint(), QRegion(area));
    return image;
}

// Whether `w` leaves the page over `area` as it would be without it.
bool HidesNothing(QWidget* w, const QRect& area, quint32 pageColor)
{
    // Compares two paintings of the same area, one with the control and one without, pixel for
    // pixel. A single different pixel gives false, also when it belongs to the control's own text,
    // so the area has to be one where the control shows nothing of its own.
    const QImage with = PageArea(w->parentWidget(), area, pageColor);
    w->hide();
    const QImage without = PageArea(w->parentWidget(), area, pageColor);
    // Puts the control back for the checks that follow. It ends up visible whatever it was before,
    // and its place in the stacking is not touched by hiding and showing.
    w->show();
    return with == without;
}

// The rows of the page on which a heading's own text shows: those holding any pixel not of the
// page colour.
std::pair<int, int> InkRows(QLineEdit* edit, quint32 pageColor)
{
    // Renders the heading alone and not the page, so that the lines of the text block beneath it
    // are not counted as its ink.
    QImage image(edit->size(), QImage::Format_RGB32);
    image.fill(ui::ColorFromBgr(pageColor));
    edit->render(&image);
    const QColor page = ui::ColorFromBgr(pageColor);
    // Both stay -1 when nothing is drawn. The result is then one row above the edit, which the
    // caller catches by requiring a top no smaller than the edit's own.
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != page) {
                // The first inked row fixes the top and later ones leave it alone, while the
                // bottom is overwritten by each inked row and so ends at the last.
                top = top < 0 ? y : top;
                bottom = y;
                // One pixel is enough to count the row, so the rest of it need not be read.
                break;
            }
        }
    }
    // Moves the rows from the edit's own coordinates to those of the page content, where the text
    // lines are measured.
    return { edit->y() + top, edit->y() + bottom };
}

// Top of line n (1-based) of a text block, in page coordinates, as the block lays it out.
int LineTop(TextBlock* block, int n)
{
    // Lines are counted from 1 and text blocks of a document from 0. Each line has to be a
    // paragraph of its own for the two to match. For a number past the end Qt gives an empty
    // rectangle, and the result is simply the block's top.
    const QTextBlock b = block->document()->findBlockByNumber(n - 1);
    return block->y() + qRound(block->document()->documentLayout()->blockBoundingRect(b).top());
}

// Bottom of the last line of a text block, in page coordinates.
int TextBottom(TextBlock* block)
{
    // Measures the document and not the widget, whose box may be taller than its text.
    return block->y() + qRound(block->document()->size().height());
}

int StackIndex(QWidget* w)
{
    // Qt paints the children of a widget in list order, so a higher index lies on top. The list
    // may also hold objects that are not widgets, so indexes are good for comparing siblings and
    // not as absolute positions.
    return int(w->parentWidget()->children().indexOf(w));
}

// The window size of a maximised window on a 1280 x 1024 screen, less its frame.
constexpr QSize kWide { 1272, 970 };

} // namespace

// Each test function builds its own window and shares no state with the others, so they can run
// alone or in any order. Functions ending in _data supply the rows for the function of the same
// name, which Qt Test calls once for each row.
class TheoryPagesTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test, so that all windows are created under the
    // same look as the program; text widths and line heights compared with fixed numbers rest on
    // it.
    void initTestCase() { ui::ApplyProgramLook(); }

    void compactAtCreation_data();
    void compactAtCreation();
    void geometryAtThreshold_data();
    void geometryAtThreshold();
    void contentEndsAtTheLastControl_data();
    void contentEndsAtTheLastControl();
    void staticTextSizedToItsText_data();
    void staticTextSizedToItsText();
    void orderOfSetting_data();
    void orderOfSetting();
    void topAfterEverySizeChange_data();
    void topAfterEverySizeChange();
    void sizeChangeWaitsForTheDrawing();
    void backToCompactWithoutDrift_data();
    void backToCompactWithoutDrift();
    void maximiseAndRestore();
    void headingsOverTheirEmptyLines_data();
    void headingsOverTheirEmptyLines();
    void overlappingBlockHidesNoText();
    void surfacesJustBelowTheirText_data();
    void surfacesJustBelowTheirText();
    void stacking_data();
    void stacking();
    void surfacesAndButtons();
    void picturesNaturalSize_data();
    void picturesNaturalSize();
    void pictureCutEquallyWhenNarrow();
    void pictureWholeAndCentredWhenWide();

private:
    // Not a slot, so Qt Test does not take it for a test. A failed check inside it leaves only
    // this helper; the calling test is marked as failed but goes on with its next line.
    void CheckPlaces(PagesWindow& window, int lab, bool large);
};

// Also supplies the rows of backToCompactWithoutDrift and stacking. A column added here has to
// make sense for those as well.
void TheoryPagesTest::compactAtCreation_data()
{
    QTest::addColumn<int>("lab");
    QTest::newRow("lab 1") << 1;
    QTest::newRow("lab 2") << 2;
    QTest::newRow("lab 3") << 3;
    QTest::newRow("lab 4") << 4;
}

// At the initial window size every control stands exactly where it was created.
void TheoryPagesTest::compactAtCreation()
{
    QFETCH(int, lab);
    PagesWindow window;
    window.ShowLab(lab);
    // The design bounds are given for exactly this content width. Were the page a pixel wider or
    // narrower at the start, anchored controls would rightly stand elsewhere and the comparison
    // below would mean nothing.
    QCOMPARE(window.Pages().Content(lab)->width(), window.Pages().DesignWidth(lab));
    for (const ControlDesign& c : window.Design(lab).controls)
        QCOMPARE(window.Control(lab, c.name)->geometry(), Created(window, lab, c));
    // The loop above compares the page with its own control table, and this compares it with the
    // numbers written in this test, so that a wrong entry in the control table is noticed too.
    CheckPlaces(window, lab, false);
}

// Compares each listed control with its row for the given layout, vertically from the table and
// horizontally from the anchors. The page has to be built and laid out already; nothing here
// triggers a resize.
void TheoryPagesTest::CheckPlaces(PagesWindow& window, int lab, bool large)
{
    const PageDesign& design = window.Design(lab);
    QWidget* content = window.Pages().Content(lab);
    const int designWidth = window.Pages().DesignWidth(lab);
    // How far the page has widened against its design, negative when it is narrower. Stretched
    // controls have to take up exactly this difference.
    const int grown = content->width() - designWidth;
    // The page fills the visible width exactly, neither leaving a strip at the side nor needing to
    // scroll sideways.
    QCOMPARE(content->width(), window.Box(lab)->viewport()->width());
    for (const Place& p : Places(lab)) {
        QWidget* w = window.Control(lab, p.name);
        QVERIFY2(w, p.name);
        const QByteArray what = QByteArray(p.name) + (large ? " large" : " compact");
        QVERIFY2(
            w->y() == (large ? p.largeTop : p.top), what + " top " + QByteArray::number(w->y()));
        QVERIFY2(w->height() == (large ? p.largeHeight : p.height),
            what + " height " + QByteArray::number(w->height()));
        // Rows with 0 points have no font set by the layout, so there is nothing to compare them
        // with.
        if (p.points)
            QVERIFY2(PointsOf(w) == (large ? p.largePoints : p.points),
                what + " points " + QByteArray::number(PointsOf(w)));

        // Horizontally the anchors rule.
        const ControlDesign& c = DesignOf(design, QLatin1String(p.name));
        // Has to come before the anchors: a static text keeps its own width even on a page that
        // has grown, and would fail the checks for stretched or fixed controls.
        if (c.kind == Kind::StaticText) {
            // Sized to its text in its current font, however wide the page.
            QCOMPARE(w->x(), c.bounds.x());
            QCOMPARE(w->width(), LineWidth(window, lab, c));
            continue;
        }
        // Asked before the left anchor, because a control held at both sides carries both flags
        // and must be treated as stretching. Its left edge stays and its width takes the whole
        // growth: on a page 100 pixels wider than designed it is 100 wider.
        if (c.anchors & ui::Anchor::Right) {
            QCOMPARE(w->x(), c.bounds.x());
            QCOMPARE(w->width(), c.bounds.width() + grown);
        } else if (c.anchors & ui::Anchor::Left) {
            QCOMPARE(w->geometry().x(), c.bounds.x());
            QCOMPARE(w->width(), c.bounds.width());
        } else {
            // Without a left or right anchor the control keeps its width, and its centre keeps its
            // share of the page width. A centre at 200 on a 400 wide design belongs at 300 on a
            // 600 wide page.
            QCOMPARE(w->width(), c.bounds.width());
            const double designCentre = (c.bounds.x() + c.bounds.width() / 2.0) / designWidth;
            const double centre = (w->x() + w->width() / 2.0) / content->width();
            // The difference of the two shares is turned back into pixels by the content width.
            // One pixel is allowed, since positions are whole numbers while the exact centre may
            // fall between two of them.
            QVERIFY2(std::abs(centre - designCentre) * content->width() <= 1.0, what + " centre");
        }
    }
}

void TheoryPagesTest::geometryAtThreshold_data()
{
    QTest::addColumn<int>("lab");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("large");
    // Two neighbouring widths for each page fix the threshold to the pixel and show that the
    // threshold itself already belongs to the large layout: 500 for labs 1 and 2, 600 for labs 3
    // and 4.
    QTest::newRow("lab 1: Memo1 499 wide is compact") << 1 << 499 << false;
    QTest::newRow("lab 1: Memo1 500 wide is large") << 1 << 500 << true;
    QTest::newRow("lab 2: Memo12 499 wide is compact") << 2 << 499 << false;
    QTest::newRow("lab 2: Memo12 500 wide is large") << 2 << 500 << true;
    QTest::newRow("lab 3: Memo15 599 wide is compact") << 3 << 599 << false;
    QTest::newRow("lab 3: Memo15 600 wide is large") << 3 << 600 << true;
    QTest::newRow("lab 4: Memo16 599 wide is compact") << 4 << 599 << false;
    QTest::newRow("lab 4: Memo16 600 wide is large") << 4 << 600 << true;
}

void TheoryPagesTest::geometryAtThreshold()
{
    QFETCH(int, lab);
    QFETCH(int, width);
    QFETCH(bool, large);
    PagesWindow window;
    window.ShowLab(lab);
    // From the other layout, so that every control has to move.
    window.SetReferenceWidth(lab, large ? 450 : 900);
    // The starting widths 450 and 900 lie clear of both thresholds, 500 and 600, so one pair
    // serves all four pages.
    window.SetReferenceWidth(lab, width);
    // Makes sure that the reference block really has the wanted width before the layout is judged;
    // one pixel off would select the other layout and make the failure misleading.
    QCOMPARE(window.Control(lab, window.Design(lab).reference)->width(), width);
    CheckPlaces(window, lab, large);
}

// Lab 1's static text takes the width of its line, in the compact and the large layout alike: it
// neither keeps its design box nor stretches with the page.
void TheoryPagesTest::staticTextSizedToItsText_data()
{
    QTest::addColumn<int>("memo1Width"); // 0: the initial size
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("width"); // 0: that of its line at 12 pt, measured apart
    QTest::newRow("initial size: 299 px at 9 pt") << 0 << 9 << 299;
    // 499 is the last compact width of Memo1, so the font is still 9 points and the text has to be
    // as wide as at the start.
    QTest::newRow("compact at its widest") << 499 << 9 << 299;
    QTest::newRow("large at the threshold") << 500 << 12 << 0;
    QTest::newRow("large, nearly twice as wide") << 954 << 12 << 0;
}

void TheoryPagesTest::staticTextSizedToItsText()
{
    QFETCH(int, memo1Width);
    QFETCH(int, points);
    QFETCH(int, width);
    PagesWindow window;
    window.ShowLab(1);
    // With 0 the window stays at its initial size and the text is checked as it was created.
    if (memo1Width)
        window.SetReferenceWidth(1, memo1Width);
    auto* text = window.Control<QLabel>(1, "StaticText1");
    QCOMPARE(PointsOf(text), points);
    // No fixed number is given for 12 points, so a separate label with the same text and font is
    // measured. It stands outside the page, so the page's layout cannot influence the expected
    // width.
    if (!width) {
        QLabel alone(text->text());
        alone.setFont(ui::DesignFont(QStringLiteral("MS Sans Serif"), ui::PixelsForPoints(12)));
        width = alone.sizeHint().width();
        // Guards the comparison: if the larger font gave no wider line, a text left at its compact
        // width could pass.
        QVERIFY2(width > 299, QByteArray::number(width));
    }
    QCOMPARE(text->width(), width);
    // The left edge is the same in both layouts; the growth goes to the right only.
    QCOMPARE(text->x(), 16);
}

void TheoryPagesTest::contentEndsAtTheLastControl_data()
{
    QTest::addColumn<int>("lab");
    QTest::addColumn<bool>("large");
    QTest::addColumn<int>("bottom");
    // Each bottom is the last control's top plus its height: 3004 + 21 = 3025 and 4294 + 21 = 4315
    // for BBFas, 733 + 25 = 758 for BBPCP, 1286 + 25 = 1311 for BBBase.
    QTest::newRow("lab 2 compact: the bottom of BBFas") << 2 << false << 3025;
    QTest::newRow("lab 2 large") << 2 << true << 4315;
    QTest::newRow("lab 3 compact: the bottom of BBPCP") << 3 << false << 758;
    QTest::newRow("lab 4 large: the bottom of BBBase") << 4 << true << 1311;
}

void TheoryPagesTest::contentEndsAtTheLastControl()
{
    QFETCH(int, lab);
    QFETCH(bool, large);
    QFETCH(int, bottom);
    PagesWindow window;
    window.ShowLab(lab);
    if (large)
        window.resize(kWide);
    QCOMPARE(window.Pages().Content(lab)->height(), bottom);
    QScrollBar* bar = window.Box(lab)->verticalScrollBar();
    // The scroll range is what does not fit into the view, so scrolling to the end brings the last
    // control's bottom to the lower edge, with no empty page after it. This holds only for pages
    // taller than the view.
    QCOMPARE(bar->maximum(), bottom - window.Box(lab)->viewport()->height());
}

void TheoryPagesTest::orderOfSetting_data()
{
    QTest::addColumn<int>("lab");
    QTest::addColumn<bool>("large");
    for (int lab = 1; lab <= 4; ++lab) {
        QTest::addRow("lab %d, to large", lab) << lab << true;
        QTest::addRow("lab %d, back to compact", lab) << lab << false;
    }
}

// Only what changes can be seen changing, so the expected order leaves out the settings whose
// value is the same in both layouts.
void TheoryPagesTest::orderOfSetting()
{
    // The expected list comes from kOrder, thinned out with the tables; the actual one comes from
    // the events during a single change of layout.
    QFETCH(int, lab);
    QFETCH(bool, large);
    PagesWindow window;
    window.ShowLab(lab);
    const int threshold = window.Design(lab).threshold;
    // The way back starts at the narrowest large width, so that one pixel less is enough to
    // switch.
    if (!large)
        window.SetReferenceWidth(lab, threshold);

    QStringList expected;
    for (const QString& item : QString::fromLatin1(kOrder[lab - 1]).split(QStringLiteral(", "))) {
        // An item such as "Memo1 font" splits into the control's name and the setting.
        const QStringList parts = item.split(QLatin1Char(' '));
        for (const Place& p : Places(lab)) {
            if (parts[0] != QLatin1String(p.name))
                continue;
            // Chooses the pair of values for the setting named. Memo1 goes from 9 to 12 points and
            // from 120 to 193 high but keeps its top at 32, so "Memo1 font" and "Memo1 height"
            // stay in the list and "Memo1 top" is dropped.
            const bool changes = parts[1] == QLatin1String("font") ? p.points != p.largePoints
                : parts[1] == QLatin1String("top")                 ? p.top != p.largeTop
                                                                   : p.height != p.largeHeight;
            if (changes)
                expected << item;
        }
    }
    // Installed only now, after the starting layout, so that the list holds the events of the one
    // change below.
    SettingRecorder recorder(window.Pages().Content(lab));
    window.SetReferenceWidth(lab, large ? threshold : threshold - 1);
    // Compares order and number as well as content: a control moved to an intermediate place first
    // would leave an extra entry and fail.
    QCOMPARE(recorder.settings, expected);
}

void TheoryPagesTest::topAfterEverySizeChange_data()
{
    QTest::addColumn<int>("lab");
    QTest::addColumn<QSize>("change");
    for (int lab = 1; lab <= 4; ++lab) {
        // A change of height alone leaves the choice of layout as it was, so these rows show that
        // the jump to the top does not depend on the width or on a change of layout.
        QTest::addRow("lab %d, taller only", lab) << lab << QSize(0, 40);
        QTest::addRow("lab %d, shorter only", lab) << lab << QSize(0, -40);
        QTest::addRow("lab %d, a little wider", lab) << lab << QSize(3, 0);
        QTest::addRow("lab %d, into the large layout", lab) << lab << QSize(300, 100);
    }
}

void TheoryPagesTest::topAfterEverySizeChange()
{
    QFETCH(int, lab);
    QFETCH(QSize, change);
    PagesWindow window;
    window.ShowLab(lab);
    QScrollBar* bar = window.Box(lab)->verticalScrollBar();
    bar->setValue(250);
    // A scroll bar cuts values down to its range, so this makes sure the page really was scrolled;
    // otherwise the 0 expected later would prove nothing.
    QCOMPARE(bar->value(), 250);
    window.resize(window.size() + change);
    QCOMPARE(bar->value(), 0);
    // The layout is chosen again from the width alone.
    const int width = window.Control(lab, window.Design(lab).reference)->width();
    // The expected layout is worked out from the width reached and not from the row, so a small
    // widening is judged correctly on whichever side of the threshold it ends.
    CheckPlaces(window, lab, width >= window.Design(lab).threshold);
}

// While a drawing runs the page keeps its layout and its place; the size change is handled once
// the drawing has ended.
void TheoryPagesTest::sizeChangeWaitsForTheDrawing()
{
    PagesWindow window;
    window.ShowLab(2);
    QScrollBar* bar = window.Box(2)->verticalScrollBar();
    {
        // The drawing lasts as long as this object, that is, to the closing brace; the checks
        // between have to stay inside it.
        canvas::DrawingScope drawing;
        bar->setValue(300);
        window.resize(kWide);
        QCOMPARE(bar->value(), 300);
        // 8 points is the compact font, although the window is by now wide enough for the large
        // layout.
        QCOMPARE(window.Block(2, "Memo13")->FontSize(), 8);
        // The width of the content does follow the view during the drawing; only the jump to the
        // top and the change of layout are put off.
        QCOMPARE(window.Pages().Content(2)->width(), window.Box(2)->viewport()->width());
    }
    // No events are processed in between, so the waiting size change has to be carried out by the
    // time the scope has closed.
    QCOMPARE(bar->value(), 0);
    CheckPlaces(window, 2, true);
}

void TheoryPagesTest::backToCompactWithoutDrift_data()
{
    compactAtCreation_data();
}

// Controls centred on the page come back to their very pixel however often the width changes.
void TheoryPagesTest::backToCompactWithoutDrift()
{
    QFETCH(int, lab);
    PagesWindow window;
    window.ShowLab(lab);
    // Goes back and forth across the threshold with many odd widths, where centring has to round.
    // If a control were moved on from its last position instead of being placed from its design
    // bounds, these roundings would add up.
    for (const QSize size : { QSize(541, 360), QSize(401, 300), QSize(777, 500), kWide,
             QSize(453, 355), QSize(650, 421), QSize(317, 280), QSize(1001, 700), QSize(489, 380) })
        window.resize(size);
    window.resize(kInitialClient);
    // Compares exactly, where CheckPlaces would let a centred control be one pixel off.
    for (const ControlDesign& c : window.Design(lab).controls)
        QVERIFY2(window.Control(lab, c.name)->geometry() == Created(window, lab, c), c.name);
    CheckPlaces(window, lab, false);
}

void TheoryPagesTest::maximiseAndRestore()
{
    for (int lab = 1; lab <= 4; ++lab) {
        PagesWindow window;
        window.ShowLab(lab);
        window.showMaximized();
        // The window system may apply the new size later, so this waits for it. The margin of 200
        // pixels keeps an intermediate size from being taken for the maximised one.
        QTRY_VERIFY(window.width() > kInitialClient.width() + 200);
        QCOMPARE(window.Box(lab)->verticalScrollBar()->value(), 0);
        CheckPlaces(window, lab, true);
        window.showNormal();
        // Waits again, for the very size from before; only at that size do the compact numbers and
        // the design width apply.
        QTRY_COMPARE(window.size(), kInitialClient);
        CheckPlaces(window, lab, false);
    }
}

void TheoryPagesTest::headingsOverTheirEmptyLines_data()
{
    QTest::addColumn<int>("lab");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("block");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<bool>("large");
    // Line numbers count from 1 and include both ends. Edit3 and Edit4 share the run 65 to 70, one
    // above the other. The numbers depend on the text of the blocks, so inserting a line there
    // moves all later runs.
    const struct
    {
        int lab;
        const char* heading;
        const char* block;
        int first, last;
    } kRuns[] = { { 2, "Edit1", "Memo13", 7, 10 }, { 2, "Edit2", "Memo13", 36, 39 },
        { 2, "Edit3", "Memo13", 65, 70 }, { 2, "Edit4", "Memo13", 65, 70 },
        { 2, "Edit5", "Memo13", 82, 84 }, { 2, "Edit6", "Memo13", 91, 93 },
        { 2, "Edit7", "Memo13", 112, 115 }, { 3, "Edit8", "Memo15", 9, 11 },
        { 4, "Edit9", "Memo16", 9, 12 } };
    for (const auto& r : kRuns) {
        // Doubles the nine runs to eighteen rows, since the line height and the tops differ
        // between the layouts and a heading could fit in one and miss in the other.
        for (bool large : { false, true }) {
            QTest::addRow("%s over %s lines %d-%d, %s", r.heading, r.block, r.first, r.last,
                large ? "large" : "compact")
                << r.lab << r.heading << r.block << r.first << r.last << large;
        }
    }
}

void TheoryPagesTest::headingsOverTheirEmptyLines()
{
    QFETCH(int, lab);
    QFETCH(QString, heading);
    QFETCH(QString, block);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(bool, large);
    PagesWindow window;
    window.ShowLab(lab);
    if (large)
        window.resize(kWide);
    auto* edit = window.Control<QLineEdit>(lab, heading.toLatin1());
    TextBlock* text = window.Block(lab, block.toLatin1());
    const int lineHeight = large ? 20 : 13;
    // Checked first because all positions below are worked out from it.
    QCOMPARE(text->LineHeight(), lineHeight);
    // The block stands its lines on the grid up to the run and through it.
    for (int n = 1; n <= last + 1; ++n)
        QCOMPARE(LineTop(text, n), text->y() + (n - 1) * lineHeight);
    const QStringList lines = text->Lines();
    // The list counts from 0, hence the minus one. Blanks count as empty, as they show nothing
    // under the heading.
    for (int n = first; n <= last; ++n)
        QVERIFY2(lines[n - 1].trimmed().isEmpty(), qPrintable(QStringLiteral("line %1").arg(n)));
    const auto [top, bottom] = InkRows(edit, window.Color(lab));
    // Fails for a heading that draws nothing, for which InkRows gives a row above the edit.
    QVERIFY(top >= edit->y());
    QVERIFY2(top >= text->y() + (first - 1) * lineHeight, qPrintable(QString::number(top)));
    QVERIFY2(bottom < text->y() + last * lineHeight, qPrintable(QString::number(bottom)));
    // The heading has to lie above the block, which would otherwise paint over it.
    QVERIFY(StackIndex(edit) > StackIndex(text));
    // Its box may reach into the line under the run, but hides nothing of it.
    const QRect next(edit->x(), text->y() + last * lineHeight, edit->width(), lineHeight);
    QVERIFY(HidesNothing(edit, next, window.Color(lab)));
}

// In the large layout Memo5 reaches 7 pixels into Memo3 and lies above it; Memo3's first line
// still shows whole.
void TheoryPagesTest::overlappingBlockHidesNoText()
{
    PagesWindow window;
    window.ShowLab(1);
    window.resize(kWide);
    TextBlock* memo3 = window.Block(1, "Memo3");
    TextBlock* memo5 = window.Block(1, "Memo5");
    // Qt's bottom() is the last row inside the rectangle, so one is added to get the edge: 680 +
    // 169 = 849, less Memo3's top at 842, gives 7.
    QCOMPARE(memo5->geometry().bottom() + 1 - memo3->y(), 7);
    QVERIFY(StackIndex(memo5) > StackIndex(memo3));
    const QRect firstLine(memo5->x(), memo3->y(), memo5->width(), memo3->LineHeight());
    const QImage shown = PageArea(window.Pages().Content(1), firstLine, window.Color(1));
    QImage blank(shown.size(), shown.format());
    blank.fill(ui::ColorFromBgr(window.Color(1)));
    // Without text in this area the last check would pass for nothing, so it is made certain first
    // that some shows there.
    QVERIFY2(shown != blank, "Memo3's first line shows there");
    QVERIFY(HidesNothing(memo5, firstLine, window.Color(1)));
}

void TheoryPagesTest::surfacesJustBelowTheirText_data()
{
    QTest::addColumn<int>("lab");
    QTest::addColumn<QString>("surface");
    QTest::addColumn<QString>("block");
    QTest::addColumn<bool>("large");
    QTest::addColumn<int>("overlap"); // into the block's box, compact; -1 when not fixed
    // The overlap is the box's end less the surface's top: 612 + 2164 - 2731 = 45 for Memo13, 56 +
    // 454 - 499 = 11 for Memo15 and 40 + 671 - 697 = 14 for Memo16.
    QTest::newRow("Chart1 under Memo13, compact") << 2 << "Chart1"
                                                  << "Memo13" << false << 45;
    QTest::newRow("Chart1 under Memo13, large") << 2 << "Chart1"
                                                << "Memo13" << true << -1;
    QTest::newRow("ChartPCP under Memo15, compact") << 3 << "ChartPCP"
                                                    << "Memo15" << false << 11;
    QTest::newRow("ChartPCP under Memo15, large") << 3 << "ChartPCP"
                                                  << "Memo15" << true << -1;
    QTest::newRow("ChartBase under Memo16, compact") << 4 << "ChartBase"
                                                     << "Memo16" << false << 14;
    QTest::newRow("ChartBase under Memo16, large") << 4 << "ChartBase"
                                                   << "Memo16" << true << -1;
}

void TheoryPagesTest::surfacesJustBelowTheirText()
{
    QFETCH(int, lab);
    QFETCH(QString, surface);
    QFETCH(QString, block);
    QFETCH(bool, large);
    QFETCH(int, overlap);
    PagesWindow window;
    window.ShowLab(lab);
    if (large)
        window.resize(kWide);
    QWidget* chart = window.Control(lab, surface.toLatin1());
    TextBlock* text = window.Block(lab, block.toLatin1());
    const int lineHeight = text->LineHeight();
    // The text is exactly its lines times the line height, so no line wraps and no margin is
    // added. The two checks that follow can then count in lines.
    QCOMPARE(TextBottom(text), text->y() + int(text->Lines().size()) * lineHeight);
    // The surface must not touch the last line, and must start less than two line heights below
    // it, so that it still reads as belonging to the text.
    QVERIFY2(chart->y() >= TextBottom(text), qPrintable(QString::number(TextBottom(text))));
    QVERIFY2(chart->y() < TextBottom(text) + 2 * lineHeight,
        qPrintable(QString::number(TextBottom(text))));
    if (overlap >= 0)
        QCOMPARE(text->geometry().bottom() + 1 - chart->y(), overlap);
    // The surface has to be on top, because the empty end of the block's box reaches under it.
    QVERIFY(StackIndex(chart) > StackIndex(text));
}

void TheoryPagesTest::stacking_data()
{
    compactAtCreation_data();
}

// Titles and pictures lie underneath; everything else lies in creation order above them.
void TheoryPagesTest::stacking()
{
    QFETCH(int, lab);
    PagesWindow window;
    QStringList expected, under;
    // The condition picks the list that the name is appended to, so both lists keep the order of
    // the control table.
    for (const ControlDesign& c : window.Design(lab).controls)
        (c.kind == Kind::Title || c.kind == Kind::Picture ? under : expected)
            << QLatin1String(c.name);
    expected = under + expected;
    QStringList actual;
    for (QObject* child : window.Pages().Content(lab)->children()) {
        // The content may have children that are not widgets; they take no part in the stacking.
        if (child->isWidgetType())
            actual << child->objectName();
    }
    QCOMPARE(actual, expected);
}

void TheoryPagesTest::surfacesAndButtons()
{
    PagesWindow window;
    TheoryPages& pages = window.Pages();
    QCOMPARE(pages.Chart2, window.Control(2, "Chart2"));
    QCOMPARE(pages.Chart1, window.Control(2, "Chart1"));
    QCOMPARE(pages.ChartPCP, window.Control(3, "ChartPCP"));
    QCOMPARE(pages.ChartBase, window.Control(4, "ChartBase"));

    // Each handler is connected to its own control: disconnecting finds the connection.
    const auto chart = [&](canvas::Chart* c, void (TheoryPages::*handler)()) {
        // Disconnecting returns true only if there was such a connection, which proves it without
        // starting a drawing. It also removes it, so each pair can be asked for once, and these
        // controls no longer react in this window.
        return QObject::disconnect(c, &canvas::Chart::clicked, &pages, handler);
    };
    const auto button = [&](QPushButton* b, void (TheoryPages::*handler)()) {
        return QObject::disconnect(b, &QPushButton::clicked, &pages, handler);
    };
    QVERIFY(chart(pages.Chart2, &TheoryPages::Chart2Click));
    QVERIFY(chart(pages.Chart1, &TheoryPages::Chart1Click));
    QVERIFY(chart(pages.ChartPCP, &TheoryPages::ChartPCPClick));
    QVERIFY(chart(pages.ChartBase, &TheoryPages::ChartBaseClick));
    QVERIFY(button(pages.BBMSU, &TheoryPages::BBMSUClick));
    QVERIFY(button(pages.BBLSSU, &TheoryPages::BBLSSUClick));
    QVERIFY(button(pages.BBFISU, &TheoryPages::BBFISUClick));
    QVERIFY(button(pages.BBFas, &TheoryPages::BBFasClick));
    QVERIFY(button(pages.BBPCP, &TheoryPages::BBPCPClick));
    QVERIFY(button(pages.BBBase, &TheoryPages::BBBaseClick));

    // The backdrops.
    QCOMPARE(pages.Chart2->Backdrop().backWallColor, std::optional<quint32>(15461355));
    QCOMPARE(pages.Chart2->Backdrop().borderWidth, 1);
    QCOMPARE(pages.Chart1->Backdrop().panelColor, 15658734u);
    QVERIFY(!pages.Chart1->Backdrop().backWallColor);
    QCOMPARE(pages.ChartPCP->Backdrop().panelColor, 15658734u);
    QVERIFY(!pages.ChartPCP->Backdrop().backWallColor);
    QCOMPARE(pages.ChartBase->Backdrop().panelColor, 15263976u);
    QVERIFY(!pages.ChartBase->Backdrop().backWallColor);
    for (canvas::Chart* c : { pages.Chart2, pages.Chart1, pages.ChartPCP, pages.ChartBase })
        QCOMPARE(c->Backdrop().sideWallColor, ui::bgr::Silver);

    for (QPushButton* b :
        { pages.BBMSU, pages.BBLSSU, pages.BBFISU, pages.BBFas, pages.BBPCP, pages.BBBase }) {
        QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(b->palette().color(QPalette::ButtonText), ui::ColorFromBgr(ui::bgr::Blue));
        QVERIFY(b->font().bold());
    }
}

void TheoryPagesTest::picturesNaturalSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("natural");
    // The sizes belong to the picture files and not to the control boxes: Image1 is 88 high in a
    // box of 81. Replacing a picture by one of another size fails here before it shows as a
    // changed cut.
    QTest::newRow("Image1, MSU") << "Image1" << QSize(523, 88);
    QTest::newRow("Image2, FISU") << "Image2" << QSize(497, 88);
    QTest::newRow("Image3, LSSU") << "Image3" << QSize(507, 86);
    QTest::newRow("Image4, status field") << "Image4" << QSize(157, 59);
    QTest::newRow("Image5, SIO") << "Image5" << QSize(522, 95);
    QTest::newRow("Image6, routing label") << "Image6" << QSize(461, 92);
    QTest::newRow("Image7, load sharing") << "Image7" << QSize(457, 61);
    QTest::newRow("Image8, label types") << "Image8" << QSize(496, 324);
    QTest::newRow("Image9, MSU broken down") << "Image9" << QSize(523, 304);
}

void TheoryPagesTest::picturesNaturalSize()
{
    QFETCH(QString, name);
    QFETCH(QSize, natural);
    PagesWindow window;
    window.ShowLab(1);
    auto* picture = window.Control<ui::Picture>(1, name.toLatin1());
    // Asks first whether the resource can be read as a drawing at all, so that a missing file is
    // told apart from a wrong size.
    QVERIFY(QSvgRenderer(picture->Resource()).isValid());
    QCOMPARE(picture->NaturalSize(), natural);
    const QSize box = DesignOf(window.Design(1), name).bounds.size();
    window.resize(kWide);
    const QSize wide = picture->size();
    // Widening the page changes no picture's height; only the width may follow.
    QCOMPARE(wide.height(), box.height());
    // Image4 is the one picture required here to keep its width on the wide page. For the others
    // only the height is compared.
    if (name == QLatin1String("Image4"))
        QCOMPARE(wide.width(), box.width());
}

namespace {

// A picture control as it paints itself over the page colour (the controls that may lie over it
// left out), and the picture as drawn at its natural size on the page colour.
QImage Shown(QWidget* w, quint32 pageColor)
{
    // Renders this control alone, so neighbours overlapping it on the page cannot disturb the
    // comparison.
    QImage image(w->size(), QImage::Format_RGB32);
    image.fill(ui::ColorFromBgr(pageColor));
    w->render(&image);
    return image;
}

QImage Natural(const ui::Picture* picture, quint32 pageColor)
{
    QImage image(picture->NaturalSize(), QImage::Format_RGB32);
    image.fill(ui::ColorFromBgr(pageColor));
    QPainter p(&image);
    // Draws into a rectangle of exactly the natural size, so the result is the unscaled reference
    // that Matches looks for.
    QSvgRenderer(picture->Resource()).render(&p, QRectF(QPointF(0, 0), picture->NaturalSize()));
    return image;
}

// Glyph edges may be smoothed a shade differently when drawn through another transform.
bool Near(QRgb a, QRgb b)
{
    // The largest difference allowed in each colour channel by itself: 100 against 108 passes, 100
    // against 109 does not.
    constexpr int kShade = 8;
    return std::abs(qRed(a) - qRed(b)) <= kShade && std::abs(qGreen(a) - qGreen(b)) <= kShade
        && std::abs(qBlue(a) - qBlue(b)) <= kShade;
}

// Whether `shown` holds `natural` unscaled with its top-left corner at `origin`, and the page
// colour wherever the picture does not reach.
bool Matches(const QImage& shown, const QImage& natural, QPoint origin, QColor page, QString* where)
{
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            // Turns a pixel of the control into one of the picture. With the origin at -19, column
            // 0 of the control shows column 19 of the picture.
            const QPoint at(x - origin.x(), y - origin.y());
            // Outside the picture the page colour is expected. Parts of the picture beyond the
            // control are never visited, so a picture that is cut off can still match.
            const QRgb expected = natural.rect().contains(at) ? natural.pixel(at) : page.rgb();
            if (!Near(shown.pixel(x, y), expected)) {
                *where = QStringLiteral("differs at %1, %2: %3 vs %4")
                             .arg(x)
                             .arg(y)
                             .arg(shown.pixel(x, y), 0, 16)
                             .arg(expected, 0, 16);
                return false;
            }
        }
    }
    return true;
}

} // namespace

void TheoryPagesTest::pictureCutEquallyWhenNarrow()
{
    PagesWindow window;
    window.ShowLab(1);
    for (const char* name : { "Image1", "Image9" }) {
        auto* picture = window.Control<ui::Picture>(1, name);
        window.Box(1)->ensureWidgetVisible(picture, 0, 0);
        const QSize natural = picture->NaturalSize();
        // The test is about cutting, so both directions have to be too small for the picture.
        // Image9 is 304 high in a box of 295.
        QVERIFY(natural.width() > picture->width() && natural.height() > picture->height());
        // 523 wide in a 485 box: 19 pixels cut at each side; 88 high in 81: 3 above, 4 below.
        const QPoint origin(
            (picture->width() - natural.width()) / 2, (picture->height() - natural.height()) / 2);
        // What is cut at the left and at the right may differ by one pixel at most. For 523 in 485
        // it is -38 + 523 - 485 = 0, an equal cut.
        QVERIFY(std::abs(origin.x() * 2 + natural.width() - picture->width()) <= 1);
        QString where;
        QVERIFY2(Matches(Shown(picture, window.Color(1)), Natural(picture, window.Color(1)), origin,
                     ui::ColorFromBgr(window.Color(1)), &where),
            qPrintable(QLatin1String(name) + QLatin1Char(' ') + where));
    }
}

void TheoryPagesTest::pictureWholeAndCentredWhenWide()
{
    PagesWindow window;
    window.ShowLab(1);
    window.resize(kWide);
    auto* picture = window.Control<ui::Picture>(1, "Image2");
    const QSize natural = picture->NaturalSize();
    // Makes sure there is room to spare, the opposite case of the test above.
    QVERIFY(picture->width() > natural.width());
    const QPoint origin(
        (picture->width() - natural.width()) / 2, (picture->height() - natural.height()) / 2);
    // Requires a clear margin at the left, so that a picture placed at the left edge or stretched
    // over the box cannot pass for a centred one.
    QVERIFY(origin.x() > 100);
    QString where;
    QVERIFY2(Matches(Shown(picture, window.Color(1)), Natural(picture, window.Color(1)), origin,
                 ui::ColorFromBgr(window.Color(1)), &where),
        qPrintable(where));
}

// Supplies main() with an application object, which widgets need, and runs the private slots. The
// include after it is needed because the class with Q_OBJECT is defined in a source file and not
// in a header.
QTEST_MAIN(TheoryPagesTest)
#include "TheoryPages_test.moc"
