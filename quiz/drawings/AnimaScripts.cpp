#include "QuestionAnimas.h"

#include <array>

namespace quiz {

namespace {

constexpr AnimaStep Row(int y, std::u16string_view a, std::u16string_view b)
{
    return { AnimaStepKind::Row, y, a, b };
}

// A row overwritten with blanks as wide as its texts: cleared.
constexpr AnimaStep Clear(int y)
{
    return Row(y, u"    ", u"  ");
}

// The same with shorter blanks, which cover less of the old texts.
constexpr AnimaStep ClearShort(int y)
{
    return Row(y, u"  ", u" ");
}

constexpr AnimaStep Right(int stop, std::u16string_view label, std::u16string_view kind)
{
    return { AnimaStepKind::Right, stop, label, kind };
}

constexpr AnimaStep Left(int stop, std::u16string_view label, std::u16string_view kind)
{
    return { AnimaStepKind::Left, stop, label, kind };
}

constexpr AnimaStep Corrupted(int stop, std::u16string_view kind)
{
    return { AnimaStepKind::Corrupted, stop, {}, kind };
}

// One row per animation id: lab 3 (338 to 347), then lab 4 (422 to 433, 438 to 452).
constexpr std::array<AnimaScript, 37> kScripts { {
    { 338,
        { Row(89, u"51", u"1"), Row(101, u"50", u"1"), Row(113, u"49", u"1"),
            Right(435, u"49  1", ZNSE), Left(60, u"49  1", ZHSE), Clear(113),
            Right(390, u"50  1", ZNSE), Right(345, u"51  1", ZNSE), Left(105, u"51  1", ZHSE) } },
    { 339,
        { Row(89, u"83", u"1"), Row(101, u"82", u"1"), Row(113, u"81", u"1"),
            Right(445, u"81  1", ZNSE), Right(390, u"82  1", ZNSE), Right(345, u"83  1", ZNSE),
            Left(90, u"81  1", ZHSE) } },
    { 340,
        { Row(89, u"84", u"1"), Row(101, u"83", u"1"), Row(113, u"82", u"1"),
            Right(405, u"82  1", ZNSE), Right(360, u"83  1", ZNSE), Left(90, u"82  1", ZHSE) } },
    { 341,
        { Row(89, u"43", u"1"), Row(101, u"42", u"1"), Row(113, u"41", u"1"),
            Left(60, u"40  1", ZHSE), Right(445, u"41  1", ZNSE), Right(409, u"42  1", ZNSE),
            Right(373, u"43  1", ZNSE), Left(105, u"42  1", ZHSE) } },
    { 342,
        { Row(89, u"22", u"1"), Row(101, u"21", u"1"), Row(113, u"20", u"1"),
            Right(435, u"20  1", ZNSE), Left(60, u"20  1", ZHSE), ClearShort(113),
            Right(390, u"21  1", ZNSE), Right(345, u"22  1", ZNSE), Left(105, u"22  1", ZHSE) } },
    { 343,
        { Row(113, u"59", u"1"), Right(405, u"59  1", ZNSE), Left(60, u"59  1", ZHSE),
            Row(77, u"60", u"1"), Right(360, u"60  1", ZNSE), Left(105, u"60  1", ZHSE) } },
    { 344,
        { Row(89, u"43", u"1"), Row(101, u"42", u"1"), Row(113, u"41", u"1"),
            Left(60, u"40  1", ZHSE), Right(445, u"41  1", ZNSE), Right(409, u"42  1", ZNSE),
            Right(373, u"43  1", ZNSE), Row(77, u"44", u"1"), Right(337, u"44  1", ZNSE),
            Left(105, u"44  1", ZHSE) } },
    { 345,
        { Row(89, u"82", u"1"), Row(101, u"81", u"1"), Row(113, u"80", u"1"),
            Left(90, u"80  1", ZHSE), Clear(113), Right(445, u"81  1", ZNSE),
            Right(409, u"82  1", ZNSE), Right(373, u"81  1", ZNSE), Row(77, u"83", u"1") } },
    { 346,
        { Row(89, u"13", u"1"), Row(101, u"12", u"1"), Right(435, u"12  1", ZNSE),
            Left(60, u"12  1", ZHSE), Right(390, u"13  1", ZNSE), Row(77, u"14", u"1"),
            Right(345, u"14  1", ZNSE), Left(105, u"14  1", ZHSE) } },
    { 347,
        { Row(89, u"37", u"1"), Row(101, u"36", u"1"), Row(113, u"35", u"1"),
            Right(445, u"35  1", ZNSE), Left(60, u"35  1", ZHSE), Right(409, u"36  1", ZNSE),
            Right(373, u"37  1", ZNSE), Row(77, u"38", u"1"), Right(337, u"38  1", ZNSE),
            Left(105, u"38  1", ZHSE) } },
    { 422,
        { Row(89, u"12", u"1"), Row(77, u"13", u"1"), Right(435, u"11  1", ZHSE),
            Left(90, u"11  1", ZHSE), Corrupted(390, ZNSE), Right(270, u"13  1", ZNSE) } },
    { 423,
        { Row(89, u"11", u"1"), Right(435, u"11  1", ZHSE), Left(60, u"11  1", ZHSE),
            Corrupted(390, ZNSE) } },
    { 424,
        { Row(77, u"14", u"0"), Row(89, u"13", u"0"), Row(101, u"12", u"0"),
            Right(435, u"12  0", ZHSE), Left(60, u"12  0", ZHSE), Clear(101), Corrupted(390, ZNSE),
            Right(345, u"14  0", ZNSE) } },
    { 425,
        { Right(405, u"36  1", ZHSE), Left(60, u"36  1", ZHSE), Corrupted(360, ZHSE),
            Left(105, u"??  ?", ZNSE) } },
    { 426,
        { Row(113, u"20", u"1"), Right(435, u"20  1", ZNSE), Left(45, u"20  1", ZNSE), Clear(113),
            Row(101, u"21", u"1"), Right(390, u"21  1", ZNSE), Left(90, u"21  1", ZNSE), Clear(101),
            Row(89, u"XX", u"X"), Corrupted(345, ZNSE), Left(135, u"??  ?", ZNSE) } },
    { 427,
        { Row(89, u"15", u"1"), Right(435, u"15  1", ZNSE), Left(45, u"15  1", ZNSE), Clear(89),
            Row(101, u"16", u"1"), Right(390, u"16  1", ZNSE), Left(90, u"16  1", ZNSE), Clear(101),
            Row(113, u"17", u"1"), Corrupted(345, ZHSE), Left(135, u"??  ?", ZNSE) } },
    { 428,
        { Row(89, u"22", u"0"), Row(101, u"21", u"0"), Row(113, u"20", u"0"),
            Right(435, u"21  0", ZNSE), Left(90, u"21  0", ZNSE), Clear(101), Clear(113),
            Corrupted(390, ZNSE), Row(77, u"23", u"0"), Right(345, u"23  0", ZNSE),
            Left(135, u"??  ?", ZNSE) } },
    { 429,
        { Row(89, u"12", u"1"), Right(435, u"11  1", ZNSE), Left(60, u"11  1", ZHSE),
            Corrupted(390, ZNSE), Row(77, u"13", u"1"), Right(345, u"13  1", ZNSE),
            Left(105, u"??  ?", ZHSE) } },
    { 430,
        { Row(89, u"21", u"1"), Row(101, u"20", u"1"), Right(435, u"20  1", ZNSE),
            Left(60, u"20  1", ZNSE), Clear(101), Corrupted(390, ZNSE), Row(77, u"22", u"1"),
            Right(345, u"22  1", ZNSE), Left(105, u"??  ?", ZNSE) } },
    { 431,
        { Row(113, u"19", u"0"), Right(435, u"19  0", ZNSE), Left(45, u"19  0", ZNSE), Clear(113),
            Row(101, u"20", u"0"), Right(390, u"20  0", ZNSE), Left(90, u"20  0", ZNSE), Clear(101),
            Row(77, u"21", u"0"), Corrupted(345, ZNSE), Left(135, u"??  ?", ZNSE) } },
    { 432,
        { Row(77, u"08", u"0"), Right(405, u"08  0", ZNSE), Left(60, u"08  0", ZNSE), Clear(77),
            Row(89, u"09", u"0"), Corrupted(360, ZHSE), Left(105, u"??  ?", ZNSE) } },
    { 433,
        { Right(405, u"76  1", ZHSE), Left(60, u"76  1", ZHSE), Corrupted(360, ZHSE),
            Left(105, u"??  ?", ZNSE) } },
    { 438, { Row(77, u"11", u"1"), Right(405, u"11  1", ZNSE), Left(90, u"??  ?", ZHSE) } },
    { 439,
        { Row(89, u"22", u"1"), Row(77, u"21", u"1"), Right(390, u"21  1", ZNSE),
            Left(90, u"??  ?", ZHSE) } },
    { 440, { Right(390, u"36  1", ZpSE), Right(345, u"??  ?", ZpSE) } },
    { 441, { Right(445, u"26  0", ZHSE), Left(90, u"26  0", ZNSE), Right(390, u"??  ?", ZHSE) } },
    { 442,
        { Row(77, u"32", u"1"), Row(89, u"33", u"1"), Row(101, u"34", u"1"),
            Right(435, u"32  1", ZNSE), Left(45, u"32  1", ZNSE), Clear(77),
            Right(390, u"33  1", ZNSE), Left(90, u"33  1", ZNSE), Clear(89),
            Right(345, u"34  1", ZNSE), Left(135, u"34  1", ZNSE), Clear(101) } },
    { 443,
        { Row(77, u"44", u"1"), Row(89, u"43", u"1"), Row(101, u"42", u"1"),
            Right(435, u"42  1", ZNSE), Left(45, u"42  1", ZNSE), Clear(101),
            Right(390, u"43  1", ZNSE), Left(90, u"43  1", ZNSE), Clear(89),
            Right(345, u"44  1", ZNSE), Left(135, u"43  0", ZNSE), Clear(77) } },
    { 444,
        { Row(89, u"34", u"1"), Row(101, u"32", u"1"), Row(113, u"31", u"1"),
            Right(435, u"32  1", ZNSE), Left(60, u"32  1", ZNSE), Clear(113), Clear(101),
            Right(390, u"33  1", ZNSE), Right(345, u"34  1", ZNSE), Left(105, u"??  ?", ZNSE) } },
    { 445,
        { Row(77, u"34", u"1"), Row(89, u"33", u"1"), Row(101, u"32", u"1"),
            Right(435, u"32  1", ZNSE), Left(60, u"32  1", ZNSE), Clear(101),
            Right(390, u"33  1", ZNSE), Right(345, u"34  1", ZNSE), Left(105, u"32  0", ZNSE) } },
    { 446, { Right(405, u"36  1", ZNSE), Left(90, u"36  1", ZNSE), Right(360, u"??  ?", ZHSE) } },
    { 447, { Right(405, u"86  1", ZNSE), Left(105, u"86  0", ZNSE), Right(360, u"??  ?", ZHSE) } },
    { 448, { Right(390, u"36  1", ZHSE), Left(90, u"??  ?", ZNSE) } },
    { 449, { Right(390, u"96  0", ZHSE), Left(90, u"??  ?", ZNSE) } },
    { 450,
        { Row(89, u"22", u"1"), Row(101, u"21", u"1"), Right(435, u"21  1", ZNSE),
            Right(390, u"22  1", ZNSE), Row(101, u"??", u"?"), Right(345, u"??  ?", ZNSE) } },
    { 451,
        { Row(77, u"15", u"1"), Row(89, u"14", u"1"), Row(101, u"13", u"1"), Row(113, u"12", u"1"),
            Right(445, u"12  1", ZNSE), Left(60, u"12  1", ZHSE), Clear(113),
            Right(409, u"13  1", ZNSE), Right(373, u"14  1", ZNSE), Right(337, u"15  1", ZNSE),
            Left(105, u"15  1", ZHSE) } },
    { 452,
        { Row(77, u"15", u"1"), Row(89, u"14", u"1"), Row(101, u"13", u"1"), Row(113, u"12", u"1"),
            Right(405, u"14  1", ZNSE), Clear(101), Clear(113), Left(60, u"14  1", ZHSE), Clear(89),
            Right(360, u"15  1", ZNSE), Left(105, u"??  ?", ZHSE) } },
} };

} // namespace

std::span<const AnimaScript> AnimaScripts()
{
    return kScripts;
}

} // namespace quiz
