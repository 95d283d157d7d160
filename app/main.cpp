#include "Platform.h"
#include "Startup.h"
#include "TeacherCommands.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (const auto status = RunTeacherCommand(argc, argv))
        return *status;
    ChoosePlatform(argc, argv);
    // Qt aborts with a long text of its own when the display cannot be opened; say it in one line.
    if (WillUseX11(argc, argv)) {
        if (const auto problem = X11DisplayProblem(DisplayArgument(argc, argv))) {
            std::fprintf(stderr, "%s\n", problem->c_str());
            return 1;
        }
    }
    QApplication app(argc, argv);
    UseUtf8CharacterType();
    return RunProgram(app);
}
