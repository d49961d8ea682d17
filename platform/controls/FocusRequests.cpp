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
  untimed_ = time == 0;
  confirmed_ = false;
  backend_.Focus(surface, time);
}

bool TFocusRequests::Settling(EventTime now) const {
  return pending_ != 0 && now - pendingTime_ < kSettleMs;
}

bool TFocusRequests::IsOwnWord(SurfaceId surface, bool focused, EventTime time) {
  // A request made before the window system had told any time is timed by its first report.
  if (pending_ != 0 && untimed_) {
    pendingTime_ = time;
    untimed_ = false;
  }
  if (!Settling(time)) {
    pending_ = 0;
    overtaken_ = 0;
    confirmed_ = false;
    return true;
  }
  if (surface == pending_) {
    // The focus arrived; until the request settles, the window losing it again is the window
    // system still carrying out an earlier request of ours.
    if (focused) confirmed_ = true;
    return false;
  }
  if (focused && surface == overtaken_) {
    // A window manager carried out our earlier request after the later one (one that judges a
    // request by the focus it last saw drops the later as done already), before or after the
    // later came true: ask again.
    overtaken_ = 0;
    backend_.Focus(pending_, pendingTime_);
    return false;
  }
  // Once the focus came where we asked, other windows taking it are the user's doing.
  return confirmed_;
}

}  // namespace ui
