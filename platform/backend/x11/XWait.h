#pragma once
// Bounded waits for one particular event, leaving every other event queued for the loop.

#include <X11/Xlib.h>

#include <functional>
#include <vector>

#include "backend/Backend.h"

namespace ui::x11 {

// Sends what is buffered and waits up to timeoutMs (-1: no limit) for more than the seen events
// in Xlib's queue: read into it meanwhile, or waiting on the connection. Returns whether they
// came.
bool WaitReadable(Display* display, int timeoutMs, int seen = 0);

// What a wait on the connection and the other sources found.
struct WaitOutcome {
  bool readable = false;     // the connection has something to read
  bool sourceActed = false;  // a source did something
};
// Waits as WaitReadable does, and also for the sources' descriptors and time limits; every
// source then hears what came for it.
WaitOutcome WaitWithSources(Display* display, const std::vector<WaitSource*>& sources,
                            int timeoutMs);

// Takes the first event that match accepts, waiting up to timeoutMs for it to arrive.
bool WaitForEvent(Display* display, const std::function<bool(const XEvent&)>& match,
                  XEvent& out, int timeoutMs);

}  // namespace ui::x11
