#pragma once

#include "Anchors.h"

#include <QImage>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <optional>
#include <utility>

class QLineEdit;

namespace ui {

// A frame drawn as two-tone lines, lowered (shadow top and left) or raised.
class Bevel : public QWidget
{
    Q_OBJECT
public:
    enum Kind { Lowered, Raised };
    Bevel(QWidget* parent, Kind kind);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind m_kind;
};

// A picture from the program's resources (SVG). Stretched fills the control; otherwise the
// picture keeps its natural size, centred, and is cut where the control is smaller.
class Picture : public QWidget
{
    Q_OBJECT
public:
    enum Mode { Stretched, Natural };
    Picture(QWidget* parent, const QString& resource, Mode mode = Stretched);

    QSize NaturalSize() const;
    QString Resource() const { return m_resource; }
    // The picture's own <title> and <desc>: what it shows, for a screen reader.
    QString Title() const;
    QString Description() const;
    // For a window shown again and again: its rendering, if in few colours (a quarter of the
    // window's size), is kept while hidden, since rendering it again needs the full size for a
    // while. Other windows' pictures keep no rendering while hidden.
    void SetKeptWhileHidden(bool kept) { m_keptWhileHidden = kept; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QString m_resource;
    Mode m_mode;
    void ReadTexts() const;

    QString m_prerendered; // the picture rendered at build time, if it was
    bool m_valid = false;
    bool m_keptWhileHidden = false;
    QSize m_naturalSize;
    mutable std::optional<std::pair<QString, QString>> m_texts; // title and description
    QImage m_rendered; // the picture at the control's size and pixel ratio, maybe in few colours
};

enum LabelFlag : unsigned {
    AutoSize = 0, // sized to its text: the bounds' size is replaced by the text's extent
    FixedSize = 1,
    Centred = 2,
    WordWrap = 4,
};

// A transparent label with the design's name, text, bounds, font, text colour and anchors.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& bounds,
    const QFont& font, quint32 colorBgr, unsigned flags = AutoSize, Anchors anchors = kLeftTop);

// The width a label sized to its text takes for its current text and font.
int TextWidth(const QLabel* label);

// Sets a label's caption; a label sized to its text is fitted to the new one.
void SetCaption(QLabel* label, const QString& text);

// Makes an edit turn every letter into upper case as it is typed, Cyrillic included.
void SetUpperCase(QLineEdit* edit);
// Upper case, and every character that is not printable text dropped: control characters (ESC,
// BEL, TAB, NUL), format marks (the bidirectional ones, zero-width joiners), line and paragraph
// separators, private use and unassigned code points.
void SetPrintableUpperCase(QLineEdit* edit);

// While `cover` is shown, the sibling controls it lies over (those under it in the stacking order
// whose bounds it overlaps) are disabled: out of the tab order and deaf to keys, as they cannot be
// seen. They come back when it is hidden.
void DisableCoveredWhileShown(QWidget* cover);

void SetTextColor(QWidget* w, quint32 bgr);
void SetBackgroundColor(QWidget* w, quint32 bgr);

// The colour of window text (black in the classic scheme).
inline constexpr quint32 kWindowText = 0;

} // namespace ui
