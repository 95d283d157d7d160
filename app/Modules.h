#pragma once

// Parts of the program that a student's run never needs (the teacher's modes with their
// spreadsheet, archive and picture libraries; the print dialog with Qt Print Support) are
// modules of their own, loaded only when they are used, so that the student program neither
// maps nor relocates them.

// The handle of module `name` (liboks7_<name>.so), loaded once: from the program's own folder
// (the build tree) or else from lib/oks7 beside the program's bin folder, where it is installed;
// null when it is in neither, with the reason on standard error.
void* LoadModule(const char* name);

// The function `symbol` of module `name`, or null. A module stays loaded for the rest of the run.
void* ModuleSymbol(const char* name, const char* symbol);

template <class Function> Function* ModuleFunction(const char* name, const char* symbol)
{
    return reinterpret_cast<Function*>(ModuleSymbol(name, symbol));
}

// How a module exports its entry.
#define OKS7_MODULE_ENTRY extern "C" __attribute__((visibility("default")))
