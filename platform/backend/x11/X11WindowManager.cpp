// What the window manager is and does: whether there is one, what it supports and how thick
// its frames are, followed as managers come, go and replace each other while the program runs.

#include <X11/Xatom.h>

#include <algorithm>
#include <array>

#include "backend/x11/X11BackendImpl.h"
#include "backend/x11/XWait.h"

namespace ui::x11 {

namespace {
constexpr int kExtentsTimeoutMs = 200;
// A manager that is still starting may miss a question; it is asked again after this long.
constexpr int64_t kExtentsAskAgainMs = 250;

constexpr SurfaceKind kProbeKind[] = {SurfaceKind::Normal, SurfaceKind::Tool,
                                      SurfaceKind::Dialog, SurfaceKind::Normal};
constexpr int kMaximizedIndex = 3;
// A main window is laid out with the normal frame and shown maximised.
constexpr std::array<int, 2> kFirstKinds{0, kMaximizedIndex};

std::optional<FrameExtents> ReadExtents(Display* display, Window window, Atom property) {
  std::vector<long> items = ReadLongs(display, window, property, XA_CARDINAL);
  if (items.size() < 4) return std::nullopt;
  // The property lists left, right, top, bottom.
  return FrameExtents{static_cast<int>(items[0]), static_cast<int>(items[2]),
                      static_cast<int>(items[1]), static_cast<int>(items[3])};
}

bool NoFrame(const FrameExtents& e) {
  return e.left == 0 && e.top == 0 && e.right == 0 && e.bottom == 0;
}

bool operator!=(const FrameExtents& a, const FrameExtents& b) {
  return a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom;
}
}  // namespace

// A manager owns the WM_S<screen> selection (ICCCM) or names a live check window (EWMH); some
// do only one of the two. Both windows are watched, so that their destruction tells us the
// manager has gone.
bool X11Backend::HasWindowManager() {
  if (wm_) return *wm_;
  wmOwner_ = XGetSelectionOwner(display_, atoms_.WM_Sn);
  // A stale check window is gone (BadWindow, dropped as harmless) or names nothing.
  Window check = ReadWindow(display_, root_, atoms_.NET_SUPPORTING_WM_CHECK);
  if (check != None && ReadWindow(display_, check, atoms_.NET_SUPPORTING_WM_CHECK) != check) {
    check = None;
  }
  wmCheck_ = check;
  for (Window watched : {wmOwner_, wmCheck_}) {
    if (watched != None) XSelectInput(display_, watched, StructureNotifyMask);
  }
  wm_ = wmOwner_ != None || wmCheck_ != None;
  if (wmCheck_ != None) {
    for (long atom : ReadLongs(display_, root_, atoms_.NET_SUPPORTED, XA_ATOM)) {
      wmSupported_.insert(static_cast<Atom>(atom));
    }
  }
  return *wm_;
}

bool X11Backend::WmSupports(Atom atom) {
  return HasWindowManager() && wmSupported_.count(atom) != 0;
}

void X11Backend::ForgetWindowManager() {
  wm_.reset();
  wmOwner_ = None;
  wmCheck_ = None;
  wmSupported_.clear();
  for (int kind = 0; kind < kFrameKinds; ++kind) {
    extents_[kind].reset();
    if (probes_[kind].window != None) XDestroyWindow(display_, probes_[kind].window);
    probes_[kind] = {};
  }
  for (auto& [id, s] : surfaces_) s.extents.reset();
}

// Asks what frame the manager gives each kind of window, on windows that are never shown. The
// answers come as events; nothing waits for them. The manager answers each question with a
// frame made for it, before it takes on a window mapped after the question: at the start only
// the kinds the main window is laid out with are asked (kFirstKinds), the others once a window
// is on the screen.
void X11Backend::RequestKindExtents(bool allKinds) {
  for (int kind = 0; kind < kFrameKinds; ++kind) {
    if (allKinds || std::find(kFirstKinds.begin(), kFirstKinds.end(), kind) != kFirstKinds.end()) {
      AskKindExtents(kind);
    }
  }
}

void X11Backend::AskKindExtents(int kind) {
  if (extents_[kind] || probes_[kind].window != None) return;
  if (!WmSupports(atoms_.NET_REQUEST_FRAME_EXTENTS)) return;
  Window probe = NewWindow(kProbeKind[kind], {0, 0, 100, 100});
  SetWindowType(display_, atoms_, probe, kProbeKind[kind]);
  SetFrameControls(display_, atoms_, probe, kProbeKind[kind], true);
  // A manager answers for the state a window would start in: a maximised window's content
  // is known before it is shown, and painted at its size while the manager maps it.
  if (kind == kMaximizedIndex) SetStateProperty(display_, atoms_, probe, WmState{true});
  XSelectInput(display_, probe, PropertyChangeMask);
  probes_[kind] = {probe};
  AskForExtents(probes_[kind]);
}

int X11Backend::FrameKindOf(SurfaceKind kind) {
  switch (kind) {
    case SurfaceKind::Tool: return 1;
    case SurfaceKind::Dialog: return 2;
    default: return 0;
  }
}

int X11Backend::FrameKindOf(const SurfaceHints& hints) {
  return hints.maximized && hints.kind == SurfaceKind::Normal ? kMaximizedIndex
                                                              : FrameKindOf(hints.kind);
}

// The frame as far as the manager has told it. The question went out when the manager was
// found, and the program's own start-up work overlaps the answer; when a form needs the frame
// before the answer has been read, it is waited for, once and for a bounded time. A manager
// that was still starting may have missed the question: it is asked again now and then.
FrameExtents X11Backend::Extents(SurfaceKind kind) {
  if (kind == SurfaceKind::Popup) return {};
  return FrameOfKind(FrameKindOf(kind));
}

FrameExtents X11Backend::FrameOfKind(int frameKind) {
  if (!HasWindowManager()) return {};
  AskKindExtents(frameKind);
  Probe& probe = probes_[frameKind];
  if (extents_[frameKind] || probe.window == None) {
    return extents_[frameKind].value_or(FrameExtents{});
  }
  bool look = false;
  if (!probe.waited) {
    probe.waited = true;
    XEvent event;
    WaitForEvent(
        display_,
        [&](const XEvent& e) {
          return e.type == PropertyNotify && e.xproperty.window == probe.window &&
                 e.xproperty.atom == atoms_.NET_FRAME_EXTENTS;
        },
        event, kExtentsTimeoutMs);
    look = true;
  } else if (NowMs() - probe.askedMs >= kExtentsAskAgainMs) {
    look = true;
    AskForExtents(probe);
  }
  if (look) extents_[frameKind] = ReadExtents(display_, probe.window, atoms_.NET_FRAME_EXTENTS);
  return extents_[frameKind].value_or(FrameExtents{});
}

void X11Backend::AskForExtents(Probe& probe) {
  SendToWindowManager(display_, probe.window, atoms_.NET_REQUEST_FRAME_EXTENTS);
  XFlush(display_);
  probe.askedMs = NowMs();
}

// Events about the window manager rather than about one of our windows: nothing when the event
// is not one, else whether the sink heard of something.
std::optional<bool> X11Backend::WindowManagerEvent(const XEvent& event, BackendSink& sink) {
  switch (event.type) {
    case ClientMessage:
      if (event.xclient.window != root_ || event.xclient.message_type != atoms_.MANAGER ||
          static_cast<Atom>(event.xclient.data.l[1]) != atoms_.WM_Sn) {
        return std::nullopt;
      }
      return WindowManagerChanged(sink);
    case DestroyNotify: {
      Window gone = event.xdestroywindow.window;
      if (gone == None || (gone != wmOwner_ && gone != wmCheck_)) return std::nullopt;
      return WindowManagerChanged(sink);
    }
    case PropertyNotify: {
      const XPropertyEvent& p = event.xproperty;
      for (int kind = 0; kind < kFrameKinds; ++kind) {
        if (p.window != None && p.window == probes_[kind].window) {
          return p.atom == atoms_.NET_FRAME_EXTENTS && ProbeAnswered(kind, sink);
        }
      }
      if (p.window != root_) return std::nullopt;
      if (p.atom != atoms_.NET_SUPPORTING_WM_CHECK && p.atom != atoms_.NET_SUPPORTED) {
        return false;
      }
      return WindowManagerChanged(sink);
    }
    default:
      return std::nullopt;
  }
}

bool X11Backend::WindowManagerChanged(BackendSink& sink) {
  ForgetWindowManager();
  bool managed = HasWindowManager();
  if (managed) RequestKindExtents(true);
  TSize screen = ScreenSize();
  bool delivered = false;
  for (auto& [id, s] : surfaces_) {
    if (s.hints.kind == SurfaceKind::Popup || !s.visible) continue;
    // A map that went to the manager that has gone as a request is lost with it: a window
    // shown but not mapped asks again, of the server itself or of the manager that took over.
    // (Its state may read unmapped: the unmap of an earlier hiding can come after the showing.)
    if (s.mapState != MapState::Mapped) XMapWindow(display_, s.window);
    if (!managed && s.hints.maximized) {
      // Nobody keeps it maximised now: it fills the screen by itself.
      s.content = {0, 0, screen.cx, screen.cy};
      PlaceWindow(s, s.content);
    }
    // The frame around it has changed: its content is where it was, its outside is not.
    sink.Configured(id, s.content);
    delivered = true;
  }
  if (!managed) KeepLayers();
  return delivered;
}

bool X11Backend::ProbeAnswered(int kind, BackendSink& sink) {
  std::optional<FrameExtents> answer =
      ReadExtents(display_, probes_[kind].window, atoms_.NET_FRAME_EXTENTS);
  if (!answer) return false;
  bool changed = !extents_[kind] || *extents_[kind] != *answer;
  extents_[kind] = answer;
  XDestroyWindow(display_, probes_[kind].window);
  probes_[kind] = {};
  if (!changed) return false;
  bool delivered = false;
  for (auto& [id, s] : surfaces_) {
    if (s.hints.kind != SurfaceKind::Popup && FrameKindOf(s.hints) == kind &&
        !s.extents) {
      PlaceAgainIfFrameChanged(s);
      sink.Configured(id, s.content);
      delivered = true;
    }
  }
  return delivered;
}

bool X11Backend::SurfaceExtentsChanged(SurfaceId id, BackendSink& sink) {
  Surface& s = surfaces_.at(id);
  std::optional<FrameExtents> reported =
      ReadExtents(display_, s.window, atoms_.NET_FRAME_EXTENTS);
  // A manager that withdraws the window may take the property away. It may also set it to no
  // frame at all (openbox does). That mark can still be there after the window is mapped
  // again, even before its frame was first read. A manager that takes the window on again
  // tells the frame before it maps it, or DeliverMap looks again. Until then the frame it
  // had, or its kind's, is the best guess.
  if (!reported) return false;
  const FrameExtents kindFrame = FrameOfKind(FrameKindOf(s.hints));
  const bool framed = !NoFrame(kindFrame) || (s.extents && !NoFrame(*s.extents));
  if ((NoFrame(*reported) && framed) ||
      (s.extents && (s.mapState != MapState::Mapped || !(*s.extents != *reported)))) {
    return false;
  }
  s.extents = reported;
  PlaceAgainIfFrameChanged(s);
  sink.Configured(id, s.content);
  return true;
}

bool X11Backend::DeliverProperty(const XPropertyEvent& property, SurfaceId id,
                                 BackendSink& sink) {
  if (surfaces_.at(id).hints.kind == SurfaceKind::Popup) return false;
  if (property.atom == atoms_.NET_FRAME_EXTENTS) return SurfaceExtentsChanged(id, sink);
  if (property.atom == atoms_.NET_WM_STATE) return StateChanged(id, sink);
  if (property.atom == atoms_.WM_STATE) return IconStateChanged(id, sink);
  return false;
}

// The user restored a maximised window through the window manager. Managers differ in where
// they put it (openbox, given a window mapped maximised, runs it off the screen): it goes to
// the place it is restored to, at its normal frame, and is maximised no more.
bool X11Backend::StateChanged(SurfaceId id, BackendSink& sink) {
  Surface& s = surfaces_.at(id);
  // While the manager takes the window on (it maps it once it has it in its frame), the state
  // it writes is not yet the user's doing.
  if (!s.hints.maximized || !s.stateGivenToWm.maximized || s.mapState != MapState::Mapped ||
      !s.reparented || ShownMaximized(display_, atoms_, s.window)) {
    return false;
  }
  s.hints.maximized = false;
  s.stateGivenToWm.maximized = false;
  s.extents.reset();  // the manager tells the normal frame in its own time
  if (!s.hints.restoredContent.IsEmpty()) {
    s.content = s.hints.restoredContent;
    PlaceWindow(s, s.content);
  }
  sink.Configured(id, s.content);
  return true;
}

// A tool window the user iconified (a popup's minimise button, which some managers show
// whatever the hints say) is put away, as its close box would: there is no task bar entry to
// bring it back by. A manager that iconifies its owner along with it (openbox) would leave the
// user without the program; when the tool window had the focus, the owner comes back.
bool X11Backend::IconStateChanged(SurfaceId id, BackendSink& sink) {
  Surface& s = surfaces_.at(id);
  if (!s.visible || !Iconified(display_, atoms_, s.window)) return false;
  if (s.hints.kind != SurfaceKind::Tool) {
    if (bringBack_ == id) BringBack(s);
    return false;
  }
  // The manager takes the focus away as it iconifies: whether the popup had it is kept.
  if (lastFocusedWindow_ == s.window) {
    bringBack_ = s.hints.transientFor;
    auto owner = surfaces_.find(bringBack_);
    if (owner != surfaces_.end() && owner->second.visible &&
        Iconified(display_, atoms_, owner->second.window)) {
      BringBack(owner->second);
    }
  }
  sink.CloseRequested(id);
  return true;
}

// An iconic window that its client maps is normal again (ICCCM); the request to activate it
// brings it to the front and gives it the focus.
void X11Backend::BringBack(Surface& s) {
  bringBack_ = 0;
  XMapWindow(display_, s.window);
  s.mapState = MapState::Mapping;
  focusOnMap_ = byWindow_.at(s.window);
}

// The user's last input, where window managers look for it before they let a window of ours
// take the focus.
void X11Backend::NoteUserTime(Time time) {
  if (time == CurrentTime || time == userTime_) return;
  userTime_ = time;
  SetCardinals(display_, utilityWindow_, atoms_.NET_WM_USER_TIME, {static_cast<long>(time)});
}

}  // namespace ui::x11
