#include "Modules.h"
#include "Platform.h"
#include "Startup.h"
#include "TeacherCommands.h"

#include <QApplication>
#include <cstdio>
#include <optional>

int main(int argc, char* argv[])
{
    // With no argument the student program starts, as designed; any argument may name one of
    // the teacher's modes, which the teacher's module tells.
    bool stand = false;
    if (argc > 1) {
        auto* command = ModuleFunction<int(int, char**)>("teacher", "oks7_teacher_command");
        if (!command)
            return 1;
        const int status = command(argc, argv);
        if (status >= 0)
            return status;
        stand = status == kStandRequested;
    }
    ChoosePlatform(argc, argv);
    // Qt aborts with a long text of its own when the display cannot be opened; say it in one line.
    std::optional<X11DisplayCheck> display;
    if (WillUseX11(argc, argv)) {
        display.emplace(DisplayArgument(argc, argv));
        if (const auto& problem = display->Problem()) {
            std::fprintf(stderr, "%s\n", problem->c_str());
            return 1;
        }
    }
    QApplication app(argc, argv);
    display.reset(); // Qt has its own connection now
    LogPlatformChoice();
    UseUtf8CharacterType();
    return stand ? RunStandProgram(app) : RunProgram(app);
}
