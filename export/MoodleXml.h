#pragma once

#include "LmsBank.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

namespace lms {

// A picture embedded in a question: a file of the question's text.
struct QuestionPicture
{
    QString fileName;
    QByteArray data;
    QSize size; // in pixels, as the test window shows it
};

// The picture of a question at a bank position, if it has one.
using PictureFn = std::function<std::optional<QuestionPicture>(int lab, int position, const vopr&)>;

// The program's own diagrams and animations, each drawn once per id.
PictureFn DrawnPictures();

// A lab's bank as a Moodle XML quiz file: one category named by the lab's title, then every
// question in bank order. A typed question is a short-answer question (every accepted answer
// 100 %, case-insensitive), a choice question a multiple-choice one with several answers allowed.
// Every <text> is one CDATA section. Texts without a picture are plain text, kept character for
// character (an XML reader takes each line break as LF); a question with a picture is HTML: the
// picture, then the text, as the test window shows them.
QByteArray MoodleXml(const LabBank& lab, const PictureFn& pictures);

// The question text as HTML that a browser shows as the text: markup characters escaped, line
// breaks as <br>, and the spaces that HTML would fold as no-break spaces.
QString HtmlText(const QString& text);

} // namespace lms
