// What the window manager is and does: whether there is one (EWMH's check window), what it
// supports, and how thick its frames are.

#include <X11/Xatom.h>

#include "backend/x11/X11BackendImpl.h"
#include "backend/x11/XWait.h"

namespace ui::x11 {

namespace {
constexpr int kExtentsTimeoutMs = 500;

FrameExtents ParseExtents(const std::vector<long>& items) {
  if (items.size() < 4) return {};
  // The property lists left, right, top, bottom.
  return {static_cast<int>(items[0]), static_cast<int>(items[2]), static_cast<int>(items[1]),
          static_cast<int>(items[3])};
}
}  // namespace

bool X11Backend::HasWindowManager() {
  if (wm_) return *wm_;
  // The check window names itself when the manager that made it still runs; a stale one is
  // gone (BadWindow, dropped as harmless) or names nothing.
  Window check = ReadWindow(display_, root_, atoms_.NET_SUPPORTING_WM_CHECK);
  wm_ = check != None &&
        ReadWindow(display_, check, atoms_.NET_SUPPORTING_WM_CHECK) == check;
  if (*wm_) {
    for (long atom : ReadLongs(display_, root_, atoms_.NET_SUPPORTED, XA_ATOM)) {
      wmSupported_.insert(static_cast<Atom>(atom));
    }
  }
  return *wm_;
}

bool X11Backend::WmSupports(Atom atom) {
  return HasWindowManager() && wmSupported_.count(atom) != 0;
}

FrameExtents X11Backend::Extents(SurfaceKind kind) {
  if (kind == SurfaceKind::Popup || !HasWindowManager()) return {};
  std::optional<FrameExtents>& cached = extents_[kind == SurfaceKind::Tool ? 1 : 0];
  if (!cached) cached = ProbeExtents(kind);
  return *cached;
}

// Asks the window manager what frame it would give a window of this kind, on a window that is
// never shown. Managers that cannot tell are taken to draw none.
FrameExtents X11Backend::ProbeExtents(SurfaceKind kind) {
  if (!WmSupports(atoms_.NET_REQUEST_FRAME_EXTENTS)) return {};
  Window probe = NewWindow(kind, {0, 0, 100, 100});
  SetWindowType(display_, atoms_, probe, kind);
  SendToWindowManager(display_, probe, atoms_.NET_REQUEST_FRAME_EXTENTS);
  XEvent event;
  auto isAnswer = [&](const XEvent& e) {
    return e.type == PropertyNotify && e.xproperty.window == probe &&
           e.xproperty.atom == atoms_.NET_FRAME_EXTENTS;
  };
  WaitForEvent(display_, isAnswer, event, kExtentsTimeoutMs);
  FrameExtents extents =
      ParseExtents(ReadLongs(display_, probe, atoms_.NET_FRAME_EXTENTS, XA_CARDINAL));
  XDestroyWindow(display_, probe);
  return extents;
}

}  // namespace ui::x11
