#pragma once
// The entry of every program: open the window system, create the application and its forms,
// run the loop, and turn what cannot go on (no display, a broken description, a lost display)
// into a clear message and a non-zero exit status instead of a crash.

#include <functional>
#include <string>
#include <vector>

#include "graphics/FontSetUp.h"
#include "os/ShowRequest.h"

namespace ui {

class TApplication;

// programClass names the program to the window system (its windows' class). The command line
// is read first: --help and --version are answered without opening a window, other arguments
// are named on the error output and ignored. createForms makes the forms (the standard controls
// are registered already); the first becomes the main form. A request to show maximised from
// whoever started the program (os/ShowRequest.h) is taken from the environment before anything
// else and applied to the main form. Returns the process exit status.
//
// Work for the first window that can start on threads of its own: the font set-up
// (graphics/FontSetUp.h) for the forms' default font and those in fonts, before the display is
// opened, and the decoding of the compiled-in JPEG pictures named in pictures
// (graphics/Jpeg.h), once it is open: while the window manager answers the program's first
// questions and the forms are read. Started any earlier, the decoding slows the connection's
// own set-up as much as it gains.
struct TStartAhead {
  std::vector<FontRequest> fonts;
  std::vector<std::string> pictures;
};
int RunProgram(int argc, const char* const* argv, const std::string& programClass,
               const std::function<void(TApplication&)>& createForms,
               const TStartAhead& ahead = {});

// Makes the main form's first showing follow request: maximised when asked, whatever its
// description says; otherwise as designed.
void ApplyShowRequest(TApplication& app, TShowRequest request);

}  // namespace ui
