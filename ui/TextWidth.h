#pragma once

#include <QFont>
#include <QString>

namespace ui {

// The width of a text as the design's toolkit measured it when it sized a control to its text: the
// sum of the glyphs' advances, each hinted to whole pixels by the face's own TrueType instructions
// (the classic, full hinting of the screens the design was made on), no kerning; the widest line
// where there are several. Qt draws with fractional advances, which add up to a pixel or two
// more or less. This only measures: the text is drawn as before. A face that cannot be measured
// so (no outline file, a character it lacks) gives Qt's own whole-pixel width.
int HintedTextWidth(const QFont& font, const QString& text);

} // namespace ui
