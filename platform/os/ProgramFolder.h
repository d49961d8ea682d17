#pragma once
// Where the running program's executable lies. Companion files (a driver library, the sibling
// programs) are looked for there; neither the current folder nor argv[0], which whoever starts
// the program chooses freely, says where that is.

#include <string>

namespace ui {

// The absolute folder of the running executable, from the kernel's record of it; empty when
// the system does not tell.
std::string ProgramFolder();

}  // namespace ui
