#include "TeacherCommands.h"

#include "LmsExportCommand.h"
#include "results/ResultsCommand.h"

#include <cstring>
#include <iterator>

namespace {

// One row per mode: the option that selects it (the first argument) and what runs it. Each mode
// makes its own application object, since some need none of the widgets and none needs a display.
struct TeacherCommand
{
    const char* option;
    int (*run)(int argc, char* argv[]);
};

constexpr TeacherCommand kCommands[] = {
    { "--export-moodle-xml", RunExportMoodleXml }, { "--export-gift", RunExportGift },
    { "--export-pcap", RunExportPcap }, { "--results", RunResultsCommand },
    { nullptr, nullptr }, // end of the table
};

} // namespace

std::optional<int> RunTeacherCommand(int argc, char* argv[])
{
    if (argc < 2)
        return std::nullopt;
    for (const TeacherCommand* c = std::begin(kCommands); c->option; ++c)
        if (std::strcmp(argv[1], c->option) == 0)
            return c->run(argc, argv);
    return std::nullopt;
}
