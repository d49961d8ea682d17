#pragma once
// The X11 window system. Only the factory is public, so that no Xlib header reaches the rest of
// the program.

#include <memory>
#include <string>

#include "backend/Backend.h"

namespace ui {

// Opens the display named by $DISPLAY. programClass names the program to the window manager
// (WM_CLASS). Throws EDisplayLost when the display cannot be opened.
std::unique_ptr<Backend> CreateX11Backend(const std::string& programClass);

}  // namespace ui
