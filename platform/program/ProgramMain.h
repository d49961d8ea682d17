#pragma once
// The entry of every program: open the window system, create the application and its forms,
// run the loop, and turn what cannot go on (no display, a broken description, a lost display)
// into a clear message and a non-zero exit status instead of a crash.

#include <functional>
#include <string>

namespace ui {

class TApplication;

// programClass names the program to the window system (its windows' class). createForms makes
// the forms; the first becomes the main form. Returns the process exit status.
int RunProgram(const std::string& programClass,
               const std::function<void(TApplication&)>& createForms);

}  // namespace ui
