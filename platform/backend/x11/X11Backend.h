#pragma once
// The X11 window system. Only the factory is public, so that no Xlib header reaches the rest of
// the program.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backend/Backend.h"

namespace ui {

// Opens the display named by $DISPLAY. programClass names the program to the window manager
// (WM_CLASS); icon, in the layout of _NET_WM_ICON (width, height, then 0xAARRGGBB pixels, for
// each size), is shown for its windows. Throws EDisplayLost when the display cannot be opened.
std::unique_ptr<Backend> CreateX11Backend(const std::string& programClass,
                                          const std::vector<uint32_t>& icon = {});

}  // namespace ui
