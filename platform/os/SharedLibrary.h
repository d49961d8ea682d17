#pragma once
// Libraries loaded at run time by file name, the way the programs expect a driver library to
// be found: beside the program first, then in the system's library folders, and never in the
// current folder, where anybody could have put a file of that name.

#include <string>

namespace ui {

// Loads fileName, a bare file name without any folder, from the program's own folder, else from
// the folders the dynamic loader searches (the program's run path, absolute LD_LIBRARY_PATH
// entries, the system folders), in the loader's order. Relative entries, which would name the
// current folder, are skipped. The loader's cache is not consulted: it lists only lib*.so*
// names. Returns nullptr when no folder holds a loadable library of that name. A library
// stays loaded until the process ends.
void* LoadLibrary(const std::string& fileName);

// The address the library exports under name, nullptr when it has none.
void* GetProcAddress(void* library, const char* name);

}  // namespace ui
