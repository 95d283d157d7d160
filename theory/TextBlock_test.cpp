// A text block: read-only but selectable and copyable, no frame or scroll bars, its lines on a
// fixed grid whatever the face, and the wheel scrolls the page it stands on.

#include "theory/PageDesign.h"
#include "theory/TextBlock.h"
#include "ui/Fonts.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest/qtestspontaneevent.h>

using theory::TextBlock;

namespace {

int LineCount(const TextBlock& block)
{
    // Counts lines as laid out, so a paragraph wrapped onto three lines adds three; the paragraphs
    // must have been laid out before the call.
    int n = 0;
    for (QTextBlock b = block.document()->begin(); b.isValid(); b = b.next())
        n += b.layout()->lineCount();
    return n;
}

} // namespace

class TextBlockTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the tests, so that the design faces they ask for by name go through the
    // substitutions.
    void initTestCase() { ui::InstallFontSubstitutions(); }

    void keepsItsLinesExactly();
    void readOnlyButSelectableAndCopyable();
    void plainLook();
    void lineGrid_data();
    void lineGrid();
    void tabsStopAtEightAverageCharacters();
    void wheelScrollsThePage();
};

void TextBlockTest::keepsItsLinesExactly()
{
    TextBlock block;
    // Each entry is one that trimming, dropping blanks or tab conversion would change: outer
    // spaces, an empty line, a leading tab, a lone space and quotes.
    const QStringList lines { QStringLiteral("  leading and trailing  "), QString(),
        QStringLiteral("\ttab"), QStringLiteral(" "), QStringLiteral("\"quoted\"") };
    block.SetLines(lines);
    QCOMPARE(block.Lines(), lines);
}

void TextBlockTest::readOnlyButSelectableAndCopyable()
{
    TextBlock block;
    block.resize(300, 100);
    const QStringList lines { QStringLiteral("первая строка"), QStringLiteral("вторая строка") };
    block.SetLines(lines);
    block.show();
    QVERIFY(QTest::qWaitForWindowExposed(&block));
    block.setFocus();

    // Typing and both delete keys must leave the text as it was; the comparison below covers all
    // three.
    QTest::keyClicks(&block, QStringLiteral("xyz"));
    QTest::keyClick(&block, Qt::Key_Delete);
    QTest::keyClick(&block, Qt::Key_Backspace);
    QCOMPARE(block.Lines(), lines);

    // Dragging the mouse over the first line selects part of it.
    QWidget* vp = block.viewport();
    // The text starts 2 pixels in (kSideMargin), so x = 3 falls at the start of the first letter.
    // The selection then begins at column 0, which the startsWith check below relies on.
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(3, 6));
    const QPoint to(60, 6);
    // Built by hand because the move has to report the left button as held; without it the text
    // would not take the move as a drag.
    QMouseEvent drag(
        QEvent::MouseMove, to, vp->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &drag);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
    QVERIFY(block.textCursor().hasSelection());
    QVERIFY(lines[0].startsWith(block.textCursor().selectedText()));

    QTest::keyClick(&block, Qt::Key_A, Qt::ControlModifier);
    // Qt separates paragraphs in selectedText with U+2029, so it is turned into a newline before
    // comparing.
    QCOMPARE(
        block.textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')),
        lines.join(QLatin1Char('\n')));
    // Emptied first, so that text left from earlier cannot make the copy check pass.
    QApplication::clipboard()->clear();
    QTest::keyClick(&block, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), lines.join(QLatin1Char('\n')));

    QCOMPARE(block.Lines(), lines);
}

void TextBlockTest::plainLook()
{
    // The block is never shown or given text, so what is checked here comes from the constructor
    // alone.
    TextBlock block;
    QCOMPARE(block.frameWidth(), 0);
    QCOMPARE(block.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(block.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(block.viewport()->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(block.isReadOnly());
}

// Qt Test runs lineGrid once for each row. The last two rows differ only in the face and expect
// the same height of 20, which shows that the face has no say in the grid.
void TextBlockTest::lineGrid_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("lineHeight");
    QTest::newRow("8 pt, the compact size of labs 2 to 4") << "MS Sans Serif" << 8 << 13;
    QTest::newRow("9 pt, the compact size of lab 1") << "MS Sans Serif" << 9 << 13;
    QTest::newRow("12 pt, the large size") << "MS Sans Serif" << 12 << 20;
    QTest::newRow("a face of other metrics keeps the grid") << "DejaVu Serif" << 12 << 20;
}

void TextBlockTest::lineGrid()
{
    QFETCH(QString, face);
    QFETCH(int, points);
    QFETCH(int, lineHeight);
    TextBlock block;
    block.resize(200, 400);
    block.show(); // a block lays its text out once shown
    QVERIFY(QTest::qWaitForWindowExposed(&block));
    // The face goes in before the size, so the line height checked below is the one that follows
    // from SetFontSize.
    block.setFont(ui::DesignFont(face, 11));
    block.SetFontSize(points);
    QCOMPARE(block.font().pixelSize(), ui::PixelsForPoints(points));
    QCOMPARE(block.FontSize(), points);
    QCOMPARE(block.LineHeight(), lineHeight);
    // Short lines, empty lines and one too long for the block, which wraps onto further lines.
    block.SetLines({ QStringLiteral("один"), QString(), QStringLiteral(" "),
        QStringLiteral("очень длинная строка, которая не помещается в узком блоке текста"),
        QStringLiteral("конец") });
    const int lines = LineCount(block);
    // Five paragraphs were set, so more than five lines means that one wrapped; otherwise the loop
    // below would not test wrapped lines at all.
    QVERIFY2(lines > 5, "the long line wraps");
    // Every line, wrapped or not, takes one cell of the grid (each paragraph starts where the lines
    // before it end), and its baseline sits at the same place in every cell, inside it.
    int cell = 0;
    // A negative value means not measured yet: the first line sets the baseline and the later ones
    // are compared with it.
    qreal baseline = -1;
    for (QTextBlock b = block.document()->begin(); b.isValid(); b = b.next()) {
        const QRectF rect = block.document()->documentLayout()->blockBoundingRect(b);
        // At a line height of 20, the three short paragraphs fill cells 0 to 2, so the long one
        // has to start at 60.
        QCOMPARE(rect.top(), qreal(cell * lineHeight));
        // The cell number runs on across paragraphs, while i starts again in each.
        for (int i = 0; i < b.layout()->lineCount(); ++i, ++cell) {
            const QTextLine line = b.layout()->lineAt(i);
            // A line's y counts from the top of its paragraph, so the paragraph's top is added and
            // the top of the cell taken away.
            const qreal inCell = rect.top() + line.y() + line.ascent() - cell * lineHeight;
            if (baseline < 0)
                baseline = inCell;
            QCOMPARE(inCell, baseline);
        }
    }
    QVERIFY(baseline > 0 && baseline < lineHeight);
    // With no document margin above or below, the height is the lines alone: 7 lines of 20 would
    // give 140.
    QCOMPARE(block.document()->size().height(), qreal(lines * lineHeight));
}

void TextBlockTest::tabsStopAtEightAverageCharacters()
{
    TextBlock block;
    block.resize(400, 40);
    block.show();
    QVERIFY(QTest::qWaitForWindowExposed(&block));
    // The font change alone has to reset the tab stops, as no SetFontSize call follows.
    block.setFont(ui::DesignFont(QStringLiteral("MS Sans Serif"), 11));
    block.SetLines({ QStringLiteral("\tслово") });
    const QFontMetrics metrics(block.font());
    QCOMPARE(block.TabStop(), 8 * metrics.averageCharWidth());
    const QTextLine line = block.document()->begin().layout()->lineAt(0);
    QVERIFY(line.isValid());
    // Character 0 is the tab, so position 1 is where the word begins. Rounding allows for a
    // fractional layout position.
    QCOMPARE(qRound(line.cursorToX(1)), block.TabStop());
}

void TextBlockTest::wheelScrollsThePage()
{
    QScrollArea page;
    page.resize(300, 200);
    auto* content = new QWidget;
    // Far taller than the 200 pixels of the page, so there is room to scroll.
    content->resize(280, 2000);
    page.setWidget(content);
    auto* block = new TextBlock(content);
    block->setGeometry(0, 0, 280, 100);
    block->SetLines({ QStringLiteral("строка") });
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(page.verticalScrollBar()->value(), 0);

    // Only a wheel event from the window system travels on to the parents.
    const QPoint at(20, 20);
    // A vertical angle of -120 is one notch towards the user, which scrolls down and so raises the
    // bar's value from 0.
    QWheelEvent wheel(at, block->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // Calls notify directly because sendEvent would clear the spontaneous mark set just above.
    QApplication::instance()->notify(block->viewport(), &wheel);
    QVERIFY(page.verticalScrollBar()->value() > 0);
    // The page has moved, and the block must not have scrolled its own text as well.
    QCOMPARE(block->verticalScrollBar()->value(), 0);
}

QTEST_MAIN(TextBlockTest)
#include "TextBlock_test.moc"
