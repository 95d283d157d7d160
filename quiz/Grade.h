#pragma once

#include <QString>

struct Grade
{
    double percentage = 0;
    QString grade; // "2" to "5"
};

// The share of right answers and its grade: 90 % and above "5", above 80 "4", above 65 up to 80
// "3", below 66 "2" - the last test wins, so 65.5 % is a "2".
Grade ComputeGrade(int right, int wrong);
