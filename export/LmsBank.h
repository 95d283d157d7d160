#pragma once

#include "banks/banks.h"

#include <QString>
#include <cstddef>

// What the two LMS formats share: how a lab and its questions are named there, how a choice
// question is scored, and which questions carry a picture.
namespace lms {

struct LabBank
{
    int number = 0; // the lab's number
    QString title; // the lab's title, as the program shows it
    const Bank* bank = nullptr;
};

// "Лаб. 1, № 05" for position 4: numbered from 1 as the teacher's item analysis numbers them, with
// two digits, so that the LMS's list sorted by name keeps the bank's order.
QString QuestionName(int lab, int position);
// The quiz category of a lab below the course's top category; a "/" in the title is doubled,
// since the LMS reads a single one as a subcategory.
QString CategoryPath(const QString& title);

// Scoring of a choice question in the LMS, where several variants may be ticked: the right
// variants share +100 %, and every wrong one takes away 100 %, so ticking any wrong variant
// gives nothing, as in the program. Percentages are from the LMS's own list of grades (100 / k
// for up to 7 right variants).
QString VariantPercent(const vopr& question, std::size_t variant);
int RightVariants(const vopr& question);
int Variants(const vopr& question);

// A typed answer as a short-answer pattern: "*" is the LMS's wildcard, so a literal one is escaped.
QString ShortAnswerPattern(const QString& answer);

enum class Picture { None, Diagram, Anima };
// The picture a question is shown with in the program: a diagram or an animation that its id
// has a drawing for.
Picture PictureOf(const vopr& question);
// "lab1-35.png" for position 34, "lab4-48.gif" for 47: numbered from 1, as the question's name.
QString PictureFileName(int lab, int position, Picture picture);

} // namespace lms
