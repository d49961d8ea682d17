#include "backend/x11/X11Backend.h"

#include <X11/Xatom.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <thread>

#include "backend/DisplayScale.h"
#include "backend/ScaledBackend.h"
#include "backend/StartupProbe.h"
#include "backend/x11/X11BackendImpl.h"
#include "backend/x11/XWait.h"
#include "core/Exceptions.h"
#include "graphics/Bitmap.h"

namespace ui {

std::unique_ptr<Backend> CreateX11Backend(const std::string& programClass,
                                          const std::vector<uint32_t>& icon) {
  // Ours, not Xlib's, from the first request on.
  x11::XErrorTrap::InstallHandlers();
  // A server that goes away must end the program with our message, not with the signal that a
  // write to its closed socket raises: ignored, the write fails, and Xlib reports the loss.
  std::signal(SIGPIPE, SIG_IGN);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::string name = XDisplayName(nullptr);
    std::string which = name.empty() ? "(DISPLAY is not set)" : "'" + name + "' (DISPLAY)";
    throw EDisplayLost("Cannot open the X display " + which +
                       ". Start the program inside an X session, or under a virtual display "
                       "such as xvfb-run.");
  }
  // The desktop's wish for high density, as the resource manager held it when we connected.
  const char* resources = XResourceManagerString(display);
  const int scale = ChooseDisplayScale(resources != nullptr ? resources : "");
  std::unique_ptr<Backend> backend;
  try {
    backend = std::make_unique<x11::X11Backend>(display, programClass,
                                                std::vector<long>(icon.begin(), icon.end()));
  } catch (...) {
    XCloseDisplay(display);
    throw;
  }
  if (scale == 1) return backend;
  return std::make_unique<ScaledBackend>(std::move(backend), scale);
}

}  // namespace ui

namespace ui::x11 {

namespace {
constexpr long kSurfaceEvents = ExposureMask | StructureNotifyMask | KeyPressMask |
                                ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                                EnterWindowMask | LeaveWindowMask | FocusChangeMask |
                                PropertyChangeMask;
constexpr unsigned long kRed = 0xFF0000;
constexpr unsigned long kGreen = 0x00FF00;
constexpr unsigned long kBlue = 0x0000FF;
// A pointer grab that another program holds is tried this often, this far apart.
constexpr int kGrabAttempts = 10;
constexpr auto kGrabRetryDelay = std::chrono::milliseconds(20);
// How long a window manager is given to let go of a withdrawn window.
constexpr int kReleaseTimeoutMs = 200;

bool HasPixelsOf32Bits(Display* display, int depth) {
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  bool found = false;
  for (int i = 0; i < count; ++i) {
    if (formats[i].depth == depth) found = formats[i].bits_per_pixel == 32;
  }
  XFree(formats);
  return found;
}

// A true-colour visual whose pixels are our bitmap's bytes as they are: 0x00RRGGBB in 32 bits.
XVisualInfo ChooseVisual(Display* display, int screen) {
  for (int depth : {24, 32}) {
    XVisualInfo want{};
    want.screen = screen;
    want.depth = depth;
    want.c_class = TrueColor;
    want.red_mask = kRed;
    want.green_mask = kGreen;
    want.blue_mask = kBlue;
    long mask = VisualScreenMask | VisualDepthMask | VisualClassMask | VisualRedMaskMask |
                VisualGreenMaskMask | VisualBlueMaskMask;
    int count = 0;
    XVisualInfo* found = XGetVisualInfo(display, mask, &want, &count);
    if (found == nullptr) continue;
    XVisualInfo chosen = found[0];
    XFree(found);
    if (HasPixelsOf32Bits(display, depth)) return chosen;
  }
  throw Exception("The X display '" + std::string(XDisplayString(display)) +
                  "' offers no 24-bit true-colour visual with 32-bit pixels");
}

GC CreateGc(Display* display, Window root, int depth) {
  Pixmap pixmap = XCreatePixmap(display, root, 1, 1, static_cast<unsigned>(depth));
  XGCValues values{};
  values.graphics_exposures = False;
  GC gc = XCreateGC(display, pixmap, GCGraphicsExposures, &values);
  XFreePixmap(display, pixmap);
  return gc;
}

Window CreateUtilityWindow(Display* display, Window root) {
  Window window = XCreateSimpleWindow(display, root, -10, -10, 1, 1, 0, 0, 0);
  XSelectInput(display, window, PropertyChangeMask);
  return window;
}

unsigned Extent(int size) { return static_cast<unsigned>(std::max(1, size)); }
}  // namespace

X11Backend::X11Backend(Display* display, std::string programClass, std::vector<long> icon)
    : display_(display),
      programClass_(std::move(programClass)),
      icon_(std::move(icon)),
      screen_(XDefaultScreen(display)),
      root_(XRootWindow(display, screen_)),
      trap_(display,
            [this](const XErrorEvent& error) { return DropsHarmlessError(error); }),
      atoms_(display, screen_),
      utilityWindow_(CreateUtilityWindow(display, root_)),
      clipboard_(display, atoms_, utilityWindow_),
      shared_(display) {
  XVisualInfo visual = ChooseVisual(display_, screen_);
  visual_ = visual.visual;
  depth_ = visual.depth;
  colormap_ = XCreateColormap(display_, root_, visual_, AllocNone);
  gc_ = CreateGc(display_, root_, depth_);
  // The group leader names the program like its windows do.
  SetClass(display_, utilityWindow_, programClass_);
  SetOwnerProcess(display_, atoms_, utilityWindow_);
  // A window manager announces itself on the root (the manager selection's MANAGER message,
  // _NET_SUPPORTING_WM_CHECK); its going is seen on the windows HasWindowManager watches.
  XSelectInput(display_, root_, StructureNotifyMask | PropertyChangeMask);
  if (HasWindowManager()) RequestKindExtents(false);
  ShownSurfacesPaintedCheck() = [this] { return ShownSurfacesPainted(); };
  FlushAndThrowError();
}

X11Backend::~X11Backend() {
  ShownSurfacesPaintedCheck() = nullptr;
  for (auto& [id, s] : surfaces_) XDestroyWindow(display_, s.window);
  ForgetWindowManager();
  XDestroyWindow(display_, utilityWindow_);
  XFreeGC(display_, gc_);
  XFreeColormap(display_, colormap_);
  shared_.Release();
  XCloseDisplay(display_);
}

X11Backend::Surface& X11Backend::Get(SurfaceId surface) {
  auto it = surfaces_.find(surface);
  if (it == surfaces_.end()) {
    throw EInvalidOperation("No window for surface " + std::to_string(surface));
  }
  return it->second;
}

// Errors that come from the window system's timing rather than from a fault of ours.
bool X11Backend::DropsHarmlessError(const XErrorEvent& error) {
  if (shared_.HandleError(error)) return true;
  // A window we or the window manager destroyed while a request about it was on its way.
  bool gone = (error.error_code == BadWindow || error.error_code == BadDrawable) &&
              byWindow_.count(error.resourceid) == 0 && error.resourceid != utilityWindow_;
  if (gone) return true;
  // The window was unmapped between our look and the focus request, or a window manager took
  // it into its frame between our look and a restacking.
  bool focusRace = (error.error_code == BadMatch || error.error_code == BadWindow) &&
                   error.request_code == X_SetInputFocus;
  bool stackRace = error.error_code == BadMatch && error.request_code == X_ConfigureWindow;
  // A look at a window's present state (is it mapped, where is it) finds it destroyed by
  // another client; the caller takes the failed look as "not there".
  bool lookRace = error.error_code == BadWindow && (error.request_code == X_GetWindowAttributes ||
                                                    error.request_code == X_QueryTree ||
                                                    error.request_code == X_GetProperty);
  if (!focusRace && !stackRace && !lookRace) return false;
  const char* request = focusRace ? "focus" : stackRace ? "stacking" : "query";
  std::fprintf(stderr, "%s: the window system changed window 0x%lx before our %s request; "
               "dropped it\n", programClass_.c_str(), error.resourceid, request);
  return true;
}

void X11Backend::FlushAndThrowError() {
  XFlush(display_);
  trap_.ThrowIfError();
}

namespace {
// A $00BBGGRR colour as a pixel of the visual the windows are made with (kRed and the rest).
unsigned long PixelOf(uint32_t bbggrr) {
  return (bbggrr & 0xFF) << 16 | (bbggrr & 0xFF00) | (bbggrr >> 16 & 0xFF);
}
}  // namespace

Window X11Backend::NewWindow(SurfaceKind kind, TRect frame) {
  XSetWindowAttributes a{};
  a.background_pixmap = None;  // until it is shown (ShowBackground)
  a.border_pixel = 0;
  a.colormap = colormap_;
  a.event_mask = kSurfaceEvents;
  a.override_redirect = kind == SurfaceKind::Popup ? True : False;
  a.bit_gravity = NorthWestGravity;
  unsigned long mask = CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask |
                       CWOverrideRedirect | CWBitGravity;
  return XCreateWindow(display_, root_, frame.Left, frame.Top, Extent(frame.Width()),
                       Extent(frame.Height()), 0, depth_, InputOutput, visual_, mask, &a);
}

SurfaceId X11Backend::CreateSurface(const SurfaceHints& hints, TRect content) {
  SurfaceId id = nextId_++;
  Surface& s = surfaces_[id];
  s.hints = hints;
  s.content = content;
  // A maximised window starts at the place it is restored to; the window manager maximises it
  // from there, and remembers it.
  bool restorable = hints.maximized && !hints.restoredContent.IsEmpty() && HasWindowManager();
  TRect place = restorable ? hints.restoredContent : content;
  FrameExtents e = FrameOfSurface(s);
  s.frameWhenPlaced = e;
  s.window = NewWindow(hints.kind, {place.Left - e.left, place.Top - e.top,
                                    place.Right - e.left, place.Bottom - e.top});
  byWindow_[s.window] = id;
  order_.push_back(id);
  DescribeWindow(s);
  UpdateSizeHints(s, place);
  // Its own frame comes with the answer, before it is mapped.
  if (hints.kind != SurfaceKind::Popup && WmSupports(atoms_.NET_REQUEST_FRAME_EXTENTS)) {
    SendToWindowManager(display_, s.window, atoms_.NET_REQUEST_FRAME_EXTENTS);
  }
  FlushAndThrowError();
  return id;
}

// The properties a window manager reads once, when it takes the window on.
void X11Backend::DescribeWindow(const Surface& s) {
  SetClass(display_, s.window, programClass_);
  Atom protocols[] = {atoms_.WM_DELETE_WINDOW, atoms_.WM_TAKE_FOCUS};
  XSetWMProtocols(display_, s.window, protocols, 2);
  XWMHints wmHints{};
  wmHints.flags = InputHint | StateHint | WindowGroupHint;
  wmHints.input = True;
  wmHints.initial_state = NormalState;
  wmHints.window_group = utilityWindow_;
  XSetWMHints(display_, s.window, &wmHints);
  SetOwnerProcess(display_, atoms_, s.window);
  XChangeProperty(display_, s.window, atoms_.NET_WM_USER_TIME_WINDOW, XA_WINDOW, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&utilityWindow_), 1);
  if (!icon_.empty() && s.hints.kind != SurfaceKind::Popup) {
    SetCardinals(display_, s.window, atoms_.NET_WM_ICON, icon_);
  }
  SetTitle(display_, atoms_, s.window, s.hints.title);
  SetWindowType(display_, atoms_, s.window, s.hints.kind);
  SetFrameControls(display_, atoms_, s.window, s.hints.kind, s.hints.resizable);
  if (auto owner = surfaces_.find(s.hints.transientFor); owner != surfaces_.end()) {
    SetTransientFor(display_, s.window, owner->second.window);
  }
}

void X11Backend::DestroySurface(SurfaceId surface) {
  auto it = surfaces_.find(surface);
  if (it == surfaces_.end()) return;
  if (grabbed_ == surface) {
    XUngrabPointer(display_, CurrentTime);
    grabbed_ = 0;
  }
  if (focusOnMap_ == surface) focusOnMap_ = 0;
  if (focusedWindow_ == it->second.window) focusedWindow_ = None;
  if (lastFocusedWindow_ == it->second.window) lastFocusedWindow_ = None;
  shared_.Forget(it->second.window);
  XDestroyWindow(display_, it->second.window);
  byWindow_.erase(it->second.window);
  surfaces_.erase(it);
  order_.erase(std::remove(order_.begin(), order_.end(), surface), order_.end());
  // Events already queued for the window find no surface and are dropped.
  FlushAndThrowError();
}

void X11Backend::SetHints(SurfaceId surface, const SurfaceHints& hints) {
  Surface& s = Get(surface);
  SurfaceHints old = s.hints;
  s.hints = hints;
  ApplyHints(s, old);
  FlushAndThrowError();
}

// Writes what changed from old to the window's properties.
void X11Backend::ApplyHints(Surface& s, const SurfaceHints& old) {
  const SurfaceHints& now = s.hints;
  if (now.title != old.title) SetTitle(display_, atoms_, s.window, now.title);
  if (now.background != old.background && s.showsBackground) ShowBackground(s, true);
  if (now.kind != old.kind || now.resizable != old.resizable) {
    SetFrameControls(display_, atoms_, s.window, now.kind, now.resizable);
  }
  if (now.kind != old.kind) {
    SetWindowType(display_, atoms_, s.window, now.kind);
    XSetWindowAttributes a{};
    a.override_redirect = now.kind == SurfaceKind::Popup ? True : False;
    XChangeWindowAttributes(display_, s.window, CWOverrideRedirect, &a);
  }
  if (now.transientFor != old.transientFor) {
    auto owner = surfaces_.find(now.transientFor);
    SetTransientFor(display_, s.window, owner != surfaces_.end() ? owner->second.window : None);
  }
  if (now.minContentSize != old.minContentSize || now.resizable != old.resizable) {
    UpdateSizeHints(s, s.content);
  }
  if (now.kind != SurfaceKind::Popup && StateOf(now) != s.stateGivenToWm) {
    if (!HasWindowManager()) {
      // Nobody to ask: the property is the record a window manager that comes later reads.
      SetStateProperty(display_, atoms_, s.window, StateOf(now));
      s.stateGivenToWm = StateOf(now);
    } else if (s.mapState == MapState::Mapped) {
      RequestStateChange(display_, atoms_, s.window, s.stateGivenToWm, StateOf(now));
      s.stateGivenToWm = StateOf(now);
    }
  }
  if (now.stayOnTop != old.stayOnTop) KeepLayers();
}

void X11Backend::UpdateSizeHints(const Surface& s, TRect content) {
  SetSizeHints(display_, s.window, s.hints.minContentSize, !s.hints.resizable,
               {content.Width(), content.Height()});
}

FrameExtents X11Backend::FrameOfSurface(const Surface& s) {
  if (s.hints.kind == SurfaceKind::Popup || !HasWindowManager()) return {};
  return s.extents ? *s.extents : FrameOfKind(FrameKindOf(s.hints));
}

FrameExtents X11Backend::SurfaceExtents(SurfaceId surface) { return FrameOfSurface(Get(surface)); }

// A window manager places the frame where the window asks to be (north-west gravity). It hears
// of it as a configure request, whether or not the window is in its frame yet.
void X11Backend::PlaceWindow(Surface& s, TRect content) {
  FrameExtents e = FrameOfSurface(s);
  s.frameWhenPlaced = e;
  XMoveResizeWindow(display_, s.window, content.Left - e.left, content.Top - e.top,
                    Extent(content.Width()), Extent(content.Height()));
}

// A window placed before its frame was known goes where its content was meant to be.
void X11Backend::PlaceAgainIfFrameChanged(Surface& s) {
  FrameExtents e = FrameOfSurface(s);
  const FrameExtents& was = s.frameWhenPlaced;
  if (s.hints.maximized || s.mapState == MapState::Mapped ||
      (e.left == was.left && e.top == was.top)) {
    return;
  }
  PlaceWindow(s, s.content);
}

void X11Backend::SetContent(SurfaceId surface, TRect content) {
  Surface& s = Get(surface);
  if (content == s.content) return;
  // A maximised window's place is the window manager's to choose.
  if (s.hints.maximized && s.hints.kind != SurfaceKind::Popup && HasWindowManager()) return;
  bool resized = content.Width() != s.content.Width() || content.Height() != s.content.Height();
  s.content = content;
  if (resized && !s.hints.resizable) UpdateSizeHints(s, content);
  PlaceWindow(s, content);
  FlushAndThrowError();
}

void X11Backend::Show(SurfaceId surface, bool visible) {
  Surface& s = Get(surface);
  if (s.visible == visible) return;
  s.visible = visible;
  if (visible) {
    if (s.hints.kind != SurfaceKind::Popup && s.reparented && HasWindowManager()) {
      AwaitRelease(s);
    }
    MapForShowing(s);
  } else {
    XWithdrawWindow(display_, s.window, screen_);
    ShowBackground(s, false);
    s.mapState = MapState::Unmapped;
    if (focusOnMap_ == surface) focusOnMap_ = 0;
  }
  FlushAndThrowError();
}

// A window withdrawn a moment ago may still be in the frame of its last showing. Placed now,
// it would be placed in that frame's coordinates, and the manager, as it lets go, would drop
// the state the window is given for its next showing. Its letting go is waited for, shortly: a
// manager may also keep a withdrawn window in its frame (icewm now and then).
void X11Backend::AwaitRelease(Surface& s) {
  XEvent event;
  const Window window = s.window;
  if (WaitForEvent(
          display_,
          [&](const XEvent& e) {
            return e.type == ReparentNotify && e.xreparent.window == window &&
                   e.xreparent.parent == root_;
          },
          event, kReleaseTimeoutMs)) {
    s.reparented = false;
    s.frame = None;
  }
}

void X11Backend::MapForShowing(Surface& s) {
  // A window manager drops the state of a withdrawn window; it starts afresh at each map.
  if (s.hints.kind != SurfaceKind::Popup) {
    s.stateGivenToWm = StateOf(s.hints);
    SetStateProperty(display_, atoms_, s.window, s.stateGivenToWm);
    PlaceForShowing(s);
  }
  ShowBackground(s, true);
  XMapWindow(display_, s.window);
  s.mapState = MapState::Mapping;
  // A window manager gives a newly shown window the focus; without one, nobody else will,
  // and a shown window is the active one, as it is on the class library's desktop.
  if (s.hints.kind != SurfaceKind::Popup && !HasWindowManager()) {
    focusOnMap_ = byWindow_.at(s.window);
  }
  KeepLayers();
}

// Where a manager leaves a withdrawn window differs: at its frame's corner (ICCCM), at its
// content's place, or, killed, wherever the server's save-set puts it; and openbox reports a
// withdrawn window's frame as none. Each showing starts from the window's own place, worked
// out with the frame it had; a manager that never tells the frame (i3) is left to take the
// window on where it is.
void X11Backend::PlaceForShowing(Surface& s) {
  if (!HasWindowManager() || s.hints.maximized || s.reparented) return;
  const FrameExtents e = FrameOfSurface(s);
  if (e.left == 0 && e.top == 0 && e.right == 0 && e.bottom == 0) return;
  PlaceWindow(s, s.content);
}

void X11Backend::Raise(SurfaceId surface) {
  Surface& s = Get(surface);
  order_.erase(std::remove(order_.begin(), order_.end(), surface), order_.end());
  order_.push_back(surface);
  if (s.reparented || HasWindowManager()) {
    // A request to the window manager, which stacks its frame (ICCCM's way of restacking).
    XWindowChanges changes{};
    changes.stack_mode = Above;
    XReconfigureWMWindow(display_, s.window, screen_, CWStackMode, &changes);
  } else {
    XRaiseWindow(display_, s.window);
  }
  KeepLayers();
  FlushAndThrowError();
}

// Popups, which no window manager takes on, stay above everything. Without a window manager,
// which would keep _NET_WM_STATE_ABOVE, stay-on-top windows stay above the others; only
// windows that are children of the root are restacked, never one in a frame.
void X11Backend::KeepLayers() {
  std::vector<Window> topFirst;
  int lowest = HasWindowManager() ? 2 : 0;
  for (int layer = 2; layer >= lowest; --layer) {
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
      const Surface& s = surfaces_.at(*it);
      if (s.visible && !s.reparented && StackingLayer(s.hints) == layer) {
        topFirst.push_back(s.window);
      }
    }
  }
  if (topFirst.empty()) return;
  XRaiseWindow(display_, topFirst.front());
  XRestackWindows(display_, topFirst.data(), static_cast<int>(topFirst.size()));
}

void X11Backend::Focus(SurfaceId surface, EventTime time) {
  auto it = surfaces_.find(surface);
  if (it == surfaces_.end() || !it->second.visible) return;
  // The latest request decides: a window still waiting for its map to take the focus no
  // longer takes it.
  if (it->second.mapState != MapState::Mapped) {
    focusOnMap_ = surface;
    focusOnMapTime_ = time;
    return;
  }
  focusOnMap_ = 0;
  Activate(it->second, time);
  FlushAndThrowError();
}

// A window just mapped in a window manager's frame is not viewable until the frame is mapped
// too, and cannot take the focus before.
bool X11Backend::Viewable(Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display_, window, &attributes) &&
         attributes.map_state == IsViewable;
}

bool X11Backend::HoldsFocus() {
  auto found = byWindow_.find(focusedWindow_);
  return found != byWindow_.end() && surfaces_.at(found->second).mapState == MapState::Mapped;
}

// Window managers that prevent focus stealing want the time of the user's action behind the
// request. They activate the window only if that time is no older than the user's last input
// to the window that has the focus.
void X11Backend::Activate(const Surface& s, EventTime time) {
  const Time userTime = time != 0 ? static_cast<Time>(static_cast<uint32_t>(time)) : lastEventTime_;
  if (s.hints.kind != SurfaceKind::Popup && WmSupports(atoms_.NET_ACTIVE_WINDOW)) {
    // ICCCM lets the client that has the focus hand it on itself. The window manager takes its
    // time, and keys typed meanwhile would go where the focus falls back to; it still hears of
    // the change.
    if (HoldsFocus() && focusedWindow_ != s.window && Viewable(s.window)) {
      XSetInputFocus(display_, s.window, RevertToParent, userTime);
    }
    constexpr long kFromApplication = 1;
    NoteUserTime(userTime);
    SendToWindowManager(display_, s.window, atoms_.NET_ACTIVE_WINDOW, kFromApplication,
                        static_cast<long>(userTime), static_cast<long>(focusedWindow_));
    return;
  }
  if (!Viewable(s.window)) return;
  // Without a window manager nobody competes for the focus, and the server would drop a
  // request timed before the focus was last set with CurrentTime.
  XSetInputFocus(display_, s.window, RevertToParent, HasWindowManager() ? userTime : CurrentTime);
}

bool X11Backend::Presentable(SurfaceId surface) {
  return Get(surface).mapState == MapState::Mapped;
}

bool X11Backend::ShowsBackgroundOnly(SurfaceId surface) { return Get(surface).showsBackground; }

// A window we map is filled with its colour by the server, and needs only what differs sent.
// Once its pixels are there, a background would only flash over them wherever the window is
// uncovered before they are sent again: the server leaves what it shows there instead.
void X11Backend::ShowBackground(Surface& s, bool shown) {
  s.showsBackground = shown;
  if (shown) {
    XSetWindowBackground(display_, s.window, PixelOf(s.hints.background));
  } else {
    XSetWindowBackgroundPixmap(display_, s.window, None);
  }
}

void X11Backend::Present(SurfaceId surface, const TBitmap& pixels,
                         const std::vector<TRect>& areas) {
  Surface& s = Get(surface);
  TRect whole{0, 0, pixels.Width(), pixels.Height()};
  std::vector<TRect> cut;
  for (const TRect& area : areas) {
    TRect r = area.Intersect(whole);
    if (!r.IsEmpty()) cut.push_back(r);
  }
  // Nothing to send can be all the window needs: what it shows already is right.
  if (s.mapState == MapState::Mapped) {
    s.presentedSinceMap = true;
    if (s.showsBackground) ShowBackground(s, false);
  }
  if (cut.empty()) {
    FlushAndThrowError();
    return;
  }
  // The bitmap's rows of B, G, R, unused bytes are a little-endian 32-bit ZPixmap as they are.
  XImage image{};
  image.width = pixels.Width();
  image.height = pixels.Height();
  image.format = ZPixmap;
  image.data = const_cast<char*>(reinterpret_cast<const char*>(pixels.ScanLine(0)));
  image.byte_order = LSBFirst;
  image.bitmap_unit = 32;
  image.bitmap_bit_order = LSBFirst;
  image.bitmap_pad = 32;
  image.depth = depth_;
  image.bytes_per_line = pixels.Width() * 4;
  image.bits_per_pixel = 32;
  image.red_mask = kRed;
  image.green_mask = kGreen;
  image.blue_mask = kBlue;
  XInitImage(&image);
  if (shared_.Suits(s.window, pixels, cut)) {
    shared_.Put(s.window, gc_, image, cut);
  } else {
    for (const TRect& r : cut) {
      XPutImage(display_, s.window, gc_, &image, r.Left, r.Top, r.Left, r.Top,
                static_cast<unsigned>(r.Width()), static_cast<unsigned>(r.Height()));
    }
  }
  FlushAndThrowError();
}

bool X11Backend::ShownSurfacesPainted() {
  bool any = false;
  for (const auto& [id, s] : surfaces_) {
    if (!s.visible) continue;
    if (s.mapState != MapState::Mapped || !s.presentedSinceMap) return false;
    any = true;
  }
  // The server has drawn what was sent once it answers.
  if (any) XSync(display_, False);
  return any;
}

TSize X11Backend::ScreenSize() {
  // The whole screen, not the work area: the window manager keeps maximised windows off its
  // panels by itself.
  Window root;
  int x, y;
  unsigned width, height, border, depth;
  XGetGeometry(display_, root_, &root, &x, &y, &width, &height, &border, &depth);
  return {static_cast<int>(width), static_cast<int>(height)};
}

TPoint X11Backend::PointerPosition() {
  Window root, child;
  int rootX = 0, rootY = 0, x, y;
  unsigned mask;
  XQueryPointer(display_, root_, &root, &child, &rootX, &rootY, &x, &y, &mask);
  return {rootX, rootY};
}

SurfaceId X11Backend::SurfaceFramingPointer() {
  Window root, child = None;
  int rootX, rootY, x, y;
  unsigned mask;
  if (!XQueryPointer(display_, root_, &root, &child, &rootX, &rootY, &x, &y, &mask) ||
      child == None) {
    return 0;
  }
  for (auto& [id, s] : surfaces_) {
    if (!s.visible || !s.reparented) continue;
    if (s.frame == None) s.frame = TopLevelOf(s.window);
    if (s.frame == child) return id;
  }
  return 0;
}

// The root's child that holds window: the frame a window manager put it in.
Window X11Backend::TopLevelOf(Window window) {
  for (;;) {
    Window root, parent;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, window, &root, &parent, &children, &count)) return None;
    if (children != nullptr) XFree(children);
    if (parent == root_ || parent == None) return window;
    window = parent;
  }
}

void X11Backend::GrabPointer(SurfaceId surface) {
  Surface& s = Get(surface);
  constexpr unsigned kPointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                                      EnterWindowMask | LeaveWindowMask;
  // The time of the click that opened the drop-down; another program's grab (a window
  // manager's on the click, a panel's menu) usually ends a moment later.
  Time time = lastEventTime_;
  int result = GrabSuccess;
  for (int attempt = 0; attempt < kGrabAttempts; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(kGrabRetryDelay);
    // Not owner events: a press over any of our other windows is the drop-down's too, which
    // closes it there as anywhere else outside it.
    result = XGrabPointer(display_, s.window, False, kPointerEvents, GrabModeAsync,
                          GrabModeAsync, None, None, time);
    if (result == GrabSuccess) {
      grabbed_ = surface;
      FlushAndThrowError();
      return;
    }
    // The event is older than another program's grab: only the present time can follow it.
    if (result == GrabInvalidTime) time = CurrentTime;
  }
  std::fprintf(stderr, "%s: another program holds the pointer (X grab status %d); the drop-down "
               "works without holding it\n", programClass_.c_str(), result);
  FlushAndThrowError();
}

bool X11Backend::Maximized(SurfaceId surface) { return Get(surface).hints.maximized; }

void X11Backend::UngrabPointer() {
  XUngrabPointer(display_, CurrentTime);
  grabbed_ = 0;
  FlushAndThrowError();
}

void X11Backend::SetClipboardText(const std::string& text) {
  clipboard_.SetText(text, lastEventTime_);
  FlushAndThrowError();
}

std::string X11Backend::ClipboardText() {
  std::string text = clipboard_.Text(lastEventTime_);
  FlushAndThrowError();
  return text;
}

int64_t X11Backend::NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace ui::x11
