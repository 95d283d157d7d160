#pragma once

#include "ResultRecord.h"

#include <QString>
#include <optional>

namespace results {

// The longest text a record's fields may hold: a title, a host; a typed reply may be longer, up to
// kLongestReply. A surname and a group are held to what the registration takes (quiz/TestState.h).
inline constexpr int kLongestText = 200;
inline constexpr int kLongestReply = 1000;
// No real run takes a day: a time beyond it is forged or broken.
inline constexpr int kLongestRunSeconds = 24 * 3600;

// "4:7" (the result window's clock text) as seconds; none unless it is minutes, a colon and 0 to
// 59 seconds, in digits, within a day.
std::optional<int> ShownSeconds(const QString& clock);

// Why a record cannot be the result of a real run, or an empty string when it can: the grade
// follows from the counts by the program's own rule, 30 questions were asked, right and wrong add
// up and agree with the answers, no question twice, each in its lab's bank with the bank's kind,
// the times within a day and the start before the end, no text longer than a person types.
QString Inconsistency(const Record& record);

} // namespace results
