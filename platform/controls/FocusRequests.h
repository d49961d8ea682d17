#pragma once
// Our requests for the keyboard focus on their way through the window system, and how its
// reports are read meanwhile: for a second of the window system's time, reports of other focus
// changes only echo the request until the focus arrives where we asked, and a window manager
// that carries out an earlier request of ours after it is asked again.

#include "backend/Backend.h"

namespace ui {

class TFocusRequests {
 public:
  explicit TFocusRequests(Backend& backend) : backend_(backend) {}

  // Asks for the focus on surface for the user's action at time.
  void Ask(SurfaceId surface, EventTime time);
  // Reads a report of the window system: true when it is the window system's own word, which
  // the program follows; false while it only answers a request of ours.
  bool IsOwnWord(SurfaceId surface, bool focused, EventTime time);

 private:
  bool Settling(EventTime now) const;

  Backend& backend_;
  SurfaceId pending_ = 0;
  EventTime pendingTime_ = 0;
  // The request pending_ took over from while that one was still settling.
  SurfaceId overtaken_ = 0;
  bool untimed_ = false;    // asked before the window system told any time
  bool confirmed_ = false;  // the focus has come where pending_ asked
};

}  // namespace ui
