// The teacher's modes as a module of the program (see Modules.h).

#include "Modules.h"
#include "TeacherCommands.h"

// The exit status of the mode the command line names, or -1 when it names none and the student
// program is to start, kStandRequested when the link bench is.
OKS7_MODULE_ENTRY int oks7_teacher_command(int argc, char** argv)
{
    const std::optional<int> status = RunTeacherCommand(argc, argv);
    return status ? *status : -1;
}
