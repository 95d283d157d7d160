/*
 * Shows stored lines as read-only text on a fixed line grid and leaves all scrolling to the page
 * around it. SetLines and every font change end in ApplyGrid, which derives the tab stops and line
 * height from the current font and stamps them on the document. Wheel events are passed up, and
 * caret moves reach the enclosing scroll area through ShowCaret, while the block's own scroll
 * position is held at zero.
 */
#include "TextBlock.h"

#include "PageDesign.h"
#include "ui/Fonts.h"

#include <QEvent>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QWheelEvent>

namespace theory {

TextBlock::TextBlock(QWidget* parent)
    : QTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setAcceptRichText(false);
    setUndoRedoEnabled(false);
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setTabChangesFocus(true);
    // Set after the interaction flags, which choose a text cursor of their own.
    viewport()->setCursor(Qt::ArrowCursor);

    QTextDocument* doc = document();
    doc->setDocumentMargin(0);
    QTextFrameFormat frame = doc->rootFrame()->frameFormat();
    frame.setLeftMargin(kSideMargin);
    frame.setRightMargin(kSideMargin);
    doc->rootFrame()->setFrameFormat(frame);

    // Without scroll bars the text stays where it is, also when a selection runs past the bottom.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // Setting 0 emits valueChanged again; the test ends that second call.
        if (value != 0)
            verticalScrollBar()->setValue(0);
    });
    connect(this, &QTextEdit::cursorPositionChanged, this, &TextBlock::ShowCaret);
    ApplyGrid();
}

bool TextBlock::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Arrow keys can carry the keypad modifier, which must not count as a real one.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        const bool caretKey = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down
            || key->key() == Qt::Key_Left || key->key() == Qt::Key_Right
            || key->key() == Qt::Key_Home || key->key() == Qt::Key_End;
        // Shift and Ctrl select or jump by word, so they stay with the caret; a combination with
        // Alt or Meta is left to the base class.
        if (caretKey && !(mods & ~(Qt::ShiftModifier | Qt::ControlModifier))) {
            event->accept(); // taken from the page's shortcuts
            return true;
        }
    }
    return QTextEdit::event(event);
}

void TextBlock::ShowCaret()
{
    // The caret also moves when text is set by code; without focus that must not scroll the page.
    if (!hasFocus())
        return;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* page = qobject_cast<QScrollArea*>(w)) {
            const QRect caret = cursorRect();
            const QPoint at = viewport()->mapTo(page->widget(), caret.center());
            // The margin is measured from the caret's centre: a caret 16 high gets 16 pixels above
            // and below, so its whole line shows with 8 to spare.
            page->ensureVisible(at.x(), at.y(), 0, caret.height());
            return;
        }
    }
}

void TextBlock::SetLines(const QStringList& lines)
{
    setPlainText(lines.join(QLatin1Char('\n')));
    // The new paragraphs need the grid's line height set on them.
    ApplyGrid();
}

QStringList TextBlock::Lines() const
{
    QStringList lines;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        lines << b.text();
    return lines;
}

void TextBlock::SetFontSize(int points)
{
    ui::SetFontPoints(this, points); // the font change lays the grid again
}

int TextBlock::FontSize() const
{
    // Derived from the font rather than stored, so a size set through setFont counts too.
    return ui::PointsForPixels(font().pixelSize());
}

int TextBlock::TabStop() const
{
    // A memo's tab stops are 32 dialog units apart: eight average characters of its font.
    return 8 * QFontMetrics(font()).averageCharWidth();
}

void TextBlock::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

void TextBlock::changeEvent(QEvent* event)
{
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        ApplyGrid();
}

void TextBlock::ApplyGrid()
{
    QTextDocument* doc = document();
    // Changing a copy of the current option keeps its other settings, such as the wrap mode.
    QTextOption option = doc->defaultTextOption();
    option.setTabStopDistance(TabStop());
    doc->setDefaultTextOption(option);

    m_lineHeight = LineHeightForPoints(FontSize());
    QTextBlockFormat grid;
    grid.setLineHeight(m_lineHeight, QTextBlockFormat::FixedHeight);
    QTextCursor all(doc);
    all.select(QTextCursor::Document);
    // Merging sets the line height alone and keeps the paragraphs' other formatting.
    all.mergeBlockFormat(grid);
}

} // namespace theory
