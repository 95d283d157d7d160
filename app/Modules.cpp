#include "Modules.h"

#include <cstdio>
#include <dlfcn.h>
#include <limits.h>
#include <map>
#include <string>
#include <unistd.h>

namespace {

std::map<std::string, void*>& Loaded()
{
    static std::map<std::string, void*> loaded;
    return loaded;
}

// The folder of the running executable.
std::string ProgramFolder()
{
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    const std::string exe(path, std::size_t(n));
    return exe.substr(0, exe.rfind('/'));
}

} // namespace

void* LoadModule(const char* name)
{
    auto& loaded = Loaded();
    if (const auto it = loaded.find(name); it != loaded.end())
        return it->second;
    const std::string file = std::string("liboks7_") + name + ".so";
    void* handle = nullptr;
    std::string why;
    // Beside the executable (the build tree), else where the package puts modules beside its
    // bin folder; never on the library path or in the current folder.
    const std::string program = ProgramFolder();
    for (const std::string& folder : { program, program + "/../" OKS7_MODULE_DIR }) {
        if (program.empty() || program.front() != '/') {
            why = "папка программы неизвестна";
            break;
        }
        const std::string path = folder + '/' + file;
        if (::access(path.c_str(), F_OK) != 0)
            continue;
        handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle)
            break;
        why = ::dlerror();
    }
    if (!handle)
        std::fprintf(stderr, "oks7: модуль %s не загружен: %s\n", file.c_str(),
            why.empty() ? "файл не найден" : why.c_str());
    else
        loaded[name] = handle;
    return handle;
}

void* ModuleSymbol(const char* name, const char* symbol)
{
    void* handle = LoadModule(name);
    return handle ? ::dlsym(handle, symbol) : nullptr;
}
