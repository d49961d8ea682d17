#pragma once
// The Wayland window system. Only the factory is public, so that no Wayland header reaches the
// rest of the program.

#include <memory>
#include <string>

#include "backend/Backend.h"

namespace ui {

// Connects to the compositor named by $WAYLAND_DISPLAY. programClass names the program to it
// (the application id). Throws EDisplayLost when there is no compositor, or it lacks what the
// programs need; the message says which.
std::unique_ptr<Backend> CreateWaylandBackend(const std::string& programClass);

}  // namespace ui
