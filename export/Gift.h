#pragma once

#include "LmsBank.h"

#include <QByteArray>
#include <QString>

namespace lms {

// A lab's bank in GIFT, as UTF-8 text: a category line, then one question a paragraph, in bank
// order. Texts are marked plain so that the LMS keeps every space and line break; a question
// with a picture is written with its answers and says, above its text, that the picture comes
// with the Moodle XML export only.
QByteArray GiftText(const LabBank& lab);

// GIFT's escapes: a backslash before each of \ ~ = # { } :, and "\n" for a line break (CR LF
// or LF), so that a text stays on one line of the file.
QString GiftEscaped(const QString& text);

// The line put above the text of a question with a picture.
QString GiftPictureNote(Picture picture);

} // namespace lms
