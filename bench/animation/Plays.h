#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bench {

// One animation as the student starts it, on the program's own windows: `show` brings its window
// and surface on screen, `start` calls the handler that plays it (and returns at its end).
struct Play
{
    std::string name;
    std::function<void()> show;
    std::function<void()> start;
};

// The theory animations: the MSU, LSSU and FISU paths and the alignment on the lab 2 page, the
// PCR method on the lab 3 page, the basic method on the lab 4 page.
std::vector<Play> TheoryPlays();

// Ten question animations, every fourth script of the 37 (labs 3 and 4, every kind of step), on
// the test window.
std::vector<Play> QuestionPlays();

} // namespace bench
