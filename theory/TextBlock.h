#pragma once

#include <QStringList>
#include <QTextEdit>

namespace theory {

// A text block of a theory page: stored lines shown read-only on a fixed line grid, selectable and
// copyable, with no border and no scroll bars; a line wider than the block wraps. The grid is
// fixed whatever the installed face measures, because headings and surfaces are placed on it.
class TextBlock : public QTextEdit
{
    Q_OBJECT
public:
    explicit TextBlock(QWidget* parent = nullptr);

    void SetLines(const QStringList& lines);
    // The lines as the document holds them, one per paragraph.
    QStringList Lines() const;

    // The font size in points; the line height follows the font.
    void SetFontSize(int points);
    int FontSize() const;
    int LineHeight() const { return m_lineHeight; }

    // The inset of the text from the block's left and right edges.
    static constexpr int kSideMargin = 2;
    // The width a line may take before it wraps.
    int TextWidth() const { return width() - 2 * kSideMargin; }
    // The distance between tab stops for the current font.
    int TabStop() const;

protected:
    // The caret keys move the caret here (a reader reads line by line); elsewhere on the page
    // they scroll it.
    bool event(QEvent* event) override;
    // The page scrolls, not the block.
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ApplyGrid();
    // Scrolls the page so that the caret's line shows.
    void ShowCaret();

    int m_lineHeight = 0;
};

} // namespace theory
