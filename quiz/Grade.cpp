#include "Grade.h"

Grade ComputeGrade(int right, int wrong)
{
    Grade result;
    // A run always has 30 answers; with none there is no share to grade, and it counts as 0 %.
    const int total = right + wrong;
    result.percentage = total == 0 ? 0.0 : double(right * 100) / total;
    const double p = result.percentage;
    // Four tests in this order, each later one overriding an earlier one.
    if (p >= 90)
        result.grade = QStringLiteral("5");
    if (p > 80 && p < 90)
        result.grade = QStringLiteral("4");
    if (p > 65 && p <= 80)
        result.grade = QStringLiteral("3");
    if (p < 66)
        result.grade = QStringLiteral("2");
    return result;
}
