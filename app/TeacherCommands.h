#pragma once

#include <optional>

// The command-line modes for teachers (results, exports): they run without a window and need no
// display. Returns the exit status when the arguments name one of them, nothing when the program
// is to start as usual.
std::optional<int> RunTeacherCommand(int argc, char* argv[]);
