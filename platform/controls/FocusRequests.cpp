#include "controls/FocusRequests.h"

namespace ui {

namespace {
// How long, by the window system's clock, a request of ours may take before the window
// system's own word counts again.
constexpr EventTime kSettleMs = 1000;
}  // namespace

// The request carries the time of the input that led to it: window managers judge by it
// whether the user asked for the window.
void TFocusRequests::Ask(SurfaceId surface, EventTime time) {
  overtaken_ = Settling(time) && pending_ != surface ? pending_ : 0;
  pending_ = surface;
  pendingTime_ = time;
  backend_.Focus(surface, time);
}

bool TFocusRequests::Settling(EventTime now) const {
  return pending_ != 0 && now - pendingTime_ < kSettleMs;
}

bool TFocusRequests::IsOwnWord(SurfaceId surface, bool focused, EventTime time) {
  // A request made before the window system had told any time is timed by its first report.
  if (pending_ != 0 && pendingTime_ == 0) pendingTime_ = time;
  if (!Settling(time)) {
    pending_ = 0;
    overtaken_ = 0;
    return true;
  }
  if (focused && surface == pending_) {
    pending_ = 0;
    overtaken_ = 0;
  } else if (focused && surface == overtaken_) {
    // A window manager carried out our earlier request after the later one (one that judges a
    // request by the focus it last saw drops the later as done already): ask again.
    overtaken_ = 0;
    backend_.Focus(pending_, pendingTime_);
  }
  return false;
}

}  // namespace ui
