// From X events to the sink: input in content coordinates, crossing out of all our windows,
// focus, closing, exposure and the window manager's moves.

#include <algorithm>
#include <chrono>

#include "backend/x11/X11BackendImpl.h"
#include "backend/x11/XKeyboard.h"
#include "backend/x11/XWait.h"

namespace ui::x11 {

namespace {
using Clock = std::chrono::steady_clock;

std::optional<MouseButton> ButtonOf(unsigned int button) {
  switch (button) {
    case Button1: return MouseButton::Left;
    case Button2: return MouseButton::Middle;
    case Button3: return MouseButton::Right;
    default: return std::nullopt;  // the wheel and side buttons
  }
}

// X reports a notch of the wheel as a press and release of button 4 (up), 5 (down), 6 (left)
// or 7 (right).
std::optional<TPoint> WheelOf(unsigned int button) {
  switch (button) {
    case 4: return TPoint{0, -1};
    case 5: return TPoint{0, 1};
    case 6: return TPoint{-1, 0};
    case 7: return TPoint{1, 0};
    default: return std::nullopt;
  }
}

Time TimeOf(const XEvent& event) {
  switch (event.type) {
    case KeyPress: return event.xkey.time;
    case ButtonPress:
    case ButtonRelease: return event.xbutton.time;
    case MotionNotify: return event.xmotion.time;
    case EnterNotify:
    case LeaveNotify: return event.xcrossing.time;
    case PropertyNotify: return event.xproperty.time;
    default: return CurrentTime;
  }
}
}  // namespace

bool X11Backend::WaitEvents(BackendSink& sink, int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  for (;;) {
    bool delivered = DeliverPending(sink);
    trap_.ThrowIfError();
    if (delivered) return true;
    int wait = -1;
    if (timeoutMs >= 0) {
      auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return false;
      wait = static_cast<int>(left.count());
    }
    // Events that reach no sink (another program's, a destroyed window's) do not end the wait.
    // A source may add another while it is dispatched.
    WaitOutcome outcome = WaitWithSources(display_, std::vector<WaitSource*>(sources_), wait);
    if (outcome.sourceActed) return true;
    if (!outcome.readable && timeoutMs >= 0 && Clock::now() >= deadline) return false;
  }
}

void X11Backend::RemoveWaitSource(WaitSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

bool X11Backend::DeliverPending(BackendSink& sink) {
  bool delivered = false;
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (Time time = TimeOf(event); time != CurrentTime) NoteEventTime(time);
    if (event.type == KeyPress || event.type == ButtonPress) {
      NoteUserTime(lastEventTime_);
      bringBack_ = 0;
    }
    delivered = Deliver(event, sink) || delivered;
  }
  delivered = DeliverDecidedKeys(sink) || delivered;
  // The pointer left one of our windows and entered none of the others along with it.
  if (leavePending_) {
    leavePending_ = false;
    sink.PointerLeftSurfaces(leftFor_, eventTime_);
    delivered = true;
  }
  return delivered;
}

bool X11Backend::Deliver(XEvent& event, BackendSink& sink) {
  if (clipboard_.HandleEvent(event) || shared_.HandleEvent(event)) return false;
  if (event.type == MappingNotify) {
    XRefreshKeyboardMapping(&event.xmapping);
    return false;
  }
  if (std::optional<bool> delivered = WindowManagerEvent(event, sink)) return *delivered;
  auto found = byWindow_.find(event.xany.window);
  if (found == byWindow_.end()) return false;
  SurfaceId id = found->second;
  switch (event.type) {
    case MotionNotify:
    case EnterNotify:
    case LeaveNotify:
    case ButtonPress:
    case ButtonRelease:
      return DeliverPointer(event, id, sink);
    case KeyPress:
      if (keyGate_ != nullptr || !heldKeys_.empty()) {
        HoldKey(event.xkey);
        return false;
      }
      return DeliverKey(event.xkey, id, sink);
    case FocusIn:
    case FocusOut: {
      // Grabs (a window manager's key binding, a drop-down's pointer grab) do not move focus.
      const XFocusChangeEvent& focus = event.xfocus;
      if (focus.detail == NotifyPointer || focus.mode == NotifyGrab ||
          focus.mode == NotifyUngrab) {
        return false;
      }
      if (focus.type == FocusIn) {
        focusedWindow_ = focus.window;
        lastFocusedWindow_ = focus.window;
      } else if (focusedWindow_ == focus.window) {
        focusedWindow_ = None;
      }
      // X stamps no time on focus changes: they come after the newest event read.
      sink.FocusChanged(id, focus.type == FocusIn, eventTime_);
      return true;
    }
    case Expose: {
      const XExposeEvent& e = event.xexpose;
      sink.Exposed(id, Bounds(e.x, e.y, e.width, e.height));
      return true;
    }
    case ConfigureNotify:
      return DeliverConfigure(event, id, sink);
    case MapNotify:
      return DeliverMap(id, sink);
    case UnmapNotify:
      surfaces_.at(id).mapState = MapState::Unmapped;
      return false;
    case ReparentNotify:
      // Into a window manager's frame, or back onto the root when the manager has gone.
      if (event.xreparent.window != surfaces_.at(id).window) return false;
      surfaces_.at(id).reparented = event.xreparent.parent != root_;
      surfaces_.at(id).frame = None;
      return false;
    case PropertyNotify:
      return DeliverProperty(event.xproperty, id, sink);
    case ClientMessage:
      return DeliverClientMessage(event.xclient, id, sink);
    default:
      return false;
  }
}

bool X11Backend::DeliverClientMessage(const XClientMessageEvent& message, SurfaceId id,
                                      BackendSink& sink) {
  if (message.message_type != atoms_.WM_PROTOCOLS) return false;
  auto protocol = static_cast<Atom>(message.data.l[0]);
  if (protocol == atoms_.WM_DELETE_WINDOW) {
    sink.CloseRequested(id);
    return true;
  }
  if (protocol == atoms_.WM_TAKE_FOCUS && surfaces_.at(id).mapState == MapState::Mapped) {
    // The manager offers the focus with the time of what made it do so.
    auto time = static_cast<Time>(message.data.l[1]);
    if (time != CurrentTime) NoteEventTime(time);
    XSetInputFocus(display_, surfaces_.at(id).window, RevertToParent, time);
  }
  return false;
}

bool X11Backend::DeliverPointer(XEvent& event, SurfaceId id, BackendSink& sink) {
  switch (event.type) {
    case MotionNotify:
      if (MoreMotionQueued(event.xmotion.window)) return false;
      sink.PointerMoved(id, {event.xmotion.x, event.xmotion.y}, eventTime_);
      return true;
    case EnterNotify:
      leavePending_ = false;
      sink.PointerMoved(id, {event.xcrossing.x, event.xcrossing.y}, eventTime_);
      return true;
    case LeaveNotify:
      // While a drop-down holds the pointer, it has the pointer wherever that is; when it lets
      // go, the pointer may be over none of our windows.
      if (event.xcrossing.mode != NotifyGrab && grabbed_ == 0) {
        leavePending_ = true;
        leftFor_ = {event.xcrossing.x_root, event.xcrossing.y_root};
      }
      return false;
    default: {
      if (std::optional<TPoint> notch = WheelOf(event.xbutton.button)) {
        if (event.type != ButtonPress) return false;  // the press is the notch
        sink.WheelTurned(id, {event.xbutton.x, event.xbutton.y}, notch->X, notch->Y,
                         StateFromMask(event.xbutton.state), eventTime_);
        return true;
      }
      std::optional<MouseButton> button = ButtonOf(event.xbutton.button);
      if (!button) return false;
      sink.ButtonChanged(id, {event.xbutton.x, event.xbutton.y}, *button,
                         event.type == ButtonPress, StateFromMask(event.xbutton.state),
                         eventTime_);
      return true;
    }
  }
}

// X times are 32-bit milliseconds that wrap after 49 days; the sink's never wrap nor go back.
void X11Backend::NoteEventTime(Time time) {
  lastEventTime_ = time;
  const auto low = static_cast<uint32_t>(time);
  const EventTime next =
      eventTime_ == 0 ? low
                      : eventTime_ + static_cast<int32_t>(low - static_cast<uint32_t>(eventTime_));
  eventTime_ = std::max(eventTime_, next);
}

// Only the newest position matters when the pointer moves faster than the program paints.
bool X11Backend::MoreMotionQueued(Window window) {
  if (XEventsQueued(display_, QueuedAlready) == 0) return false;
  XEvent next;
  XPeekEvent(display_, &next);
  return next.type == MotionNotify && next.xmotion.window == window;
}

bool X11Backend::DeliverConfigure(XEvent& event, SurfaceId id, BackendSink& sink) {
  Window window = event.xconfigure.window;
  XEvent newest = event;
  while (XCheckTypedWindowEvent(display_, window, ConfigureNotify, &newest)) {
  }
  Surface& s = surfaces_.at(id);
  // A hidden window keeps the place the program gave it: what the manager does with it as it
  // lets go of it (moves it to its frame's corner, or in the frame's coordinates) is no move.
  if (!s.visible) return false;
  // Until a window manager has it in its frame, a window waits where the frame will go, not
  // where its content will be: the move is only our own request coming back. The server is
  // asked as it is now, since the events that were merged may have crossed a reparenting.
  if (s.hints.kind != SurfaceKind::Popup && HasWindowManager() && AwaitsFrame(window)) {
    return false;
  }
  // A reparenting window manager reports positions in its frame; the root's are what count.
  int x = 0, y = 0;
  Window child;
  if (!XTranslateCoordinates(display_, window, root_, 0, 0, &x, &y, &child)) return false;
  TRect content = Bounds(x, y, newest.xconfigure.width, newest.xconfigure.height);
  if (content == s.content) return false;
  s.content = content;
  sink.Configured(id, content);
  return true;
}

bool X11Backend::AwaitsFrame(Window window) {
  Window root = None, parent = None;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display_, window, &root, &parent, &children, &count)) return false;
  if (children != nullptr) XFree(children);
  XWindowAttributes attributes;
  return parent == root_ && XGetWindowAttributes(display_, window, &attributes) &&
         attributes.map_state == IsUnmapped;
}

bool X11Backend::DeliverMap(SurfaceId id, BackendSink& sink) {
  Surface& s = surfaces_.at(id);
  // A window the program has hidden stays hidden: a manager that brings an owner back from
  // its icon may bring back its transient windows with it, one withdrawn meanwhile too.
  if (!s.visible) {
    XWithdrawWindow(display_, s.window, screen_);
    return false;
  }
  s.mapState = MapState::Mapped;
  s.presentedSinceMap = false;
  // What changed while the window manager took the window on, it hears about now; so too the
  // task-bar state, should a manager still letting go of the window's last showing have taken
  // it off the property. (Whether it is maximised yet is the manager's to say, in its time.)
  if (s.hints.kind != SurfaceKind::Popup && HasWindowManager()) {
    RequestKindExtents(true);
    WmState kept = s.stateGivenToWm;
    kept.offTaskbar = ShownState(display_, atoms_, s.window).offTaskbar;
    RequestStateChange(display_, atoms_, s.window, kept, StateOf(s.hints));
    s.stateGivenToWm = StateOf(s.hints);
  }
  if (focusOnMap_ == id) {
    focusOnMap_ = 0;
    Activate(s, focusOnMapTime_);
  }
  return s.hints.kind != SurfaceKind::Popup && SurfaceExtentsChanged(id, sink);
}

}  // namespace ui::x11
