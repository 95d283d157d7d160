#include "Startup.h"
#include "TeacherCommands.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    if (const auto status = RunTeacherCommand(argc, argv))
        return *status;
    QApplication app(argc, argv);
    return RunProgram(app);
}
