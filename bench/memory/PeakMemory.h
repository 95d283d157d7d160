#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {

// The process's peak resident memory (VmHWM) in kB, read from /proc/self/status; -1 if unknown.
inline long PeakMemoryKb()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    long kb = -1;
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            kb = std::strtol(line + 6, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return kb;
}

// The line the memory benchmark reads from its children.
inline void PrintPeakMemory(const char* what = "peak")
{
    std::printf("@%s %ld\n", what, PeakMemoryKb());
    std::fflush(stdout);
}

} // namespace bench
