#pragma once
// The backend on an X display: one top-level window per surface. Private to this folder, since
// it brings in Xlib.

#include <X11/Xlib.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "backend/Backend.h"
#include "backend/x11/XAtoms.h"
#include "backend/x11/XClipboard.h"
#include "backend/x11/XErrorTrap.h"
#include "backend/x11/XProperties.h"
#include "backend/x11/XSharedPixels.h"

namespace ui::x11 {

class X11Backend final : public Backend {
 public:
  // Takes over display, which must be open.
  X11Backend(Display* display, std::string programClass);
  ~X11Backend() override;

  SurfaceId CreateSurface(const SurfaceHints& hints, TRect content) override;
  void DestroySurface(SurfaceId surface) override;
  void SetHints(SurfaceId surface, const SurfaceHints& hints) override;
  void SetContent(SurfaceId surface, TRect content) override;
  void Show(SurfaceId surface, bool visible) override;
  void Raise(SurfaceId surface) override;
  void Focus(SurfaceId surface) override;
  bool Presentable(SurfaceId surface) override;
  void Present(SurfaceId surface, const TBitmap& pixels,
               const std::vector<TRect>& areas) override;
  TSize ScreenSize() override;
  FrameExtents Extents(SurfaceKind kind) override;
  TPoint PointerPosition() override;
  void GrabPointer(SurfaceId surface) override;
  void UngrabPointer() override;
  void SetClipboardText(const std::string& text) override;
  std::string ClipboardText() override;
  int64_t NowMs() override;
  bool WaitEvents(BackendSink& sink, int timeoutMs) override;
  bool ShownSurfacesPainted() override;

 private:
  enum class MapState { Unmapped, Mapping, Mapped };
  struct Surface {
    Window window = None;
    SurfaceHints hints;
    TRect content;  // as last asked for or reported, in screen coordinates
    bool visible = false;
    MapState mapState = MapState::Unmapped;
    bool presentedSinceMap = false;  // pixels put into the window since it was last mapped
    WmState told;  // the _NET_WM_STATE the window manager was last given
  };

  // Surfaces (X11Backend.cpp).
  Surface& Get(SurfaceId surface);
  Window NewWindow(SurfaceKind kind, TRect frame);
  void ApplyHints(Surface& s, const SurfaceHints& old);
  void UpdateSizeHints(const Surface& s);
  FrameExtents FrameOf(const Surface& s);
  void Activate(const Surface& s);
  void KeepLayers();
  int Layer(const Surface& s) const;
  bool Harmless(const XErrorEvent& error);
  // Sends what is buffered and raises an X error that has come back.
  void Done();

  // The window manager (X11WindowManager.cpp).
  bool HasWindowManager();
  bool WmSupports(Atom atom);
  FrameExtents ProbeExtents(SurfaceKind kind);

  // Events (X11Events.cpp).
  bool DeliverPending(BackendSink& sink);
  bool Deliver(XEvent& event, BackendSink& sink);
  bool DeliverPointer(XEvent& event, SurfaceId id, BackendSink& sink);
  bool DeliverConfigure(XEvent& event, SurfaceId id, BackendSink& sink);
  void Mapped(SurfaceId id);
  bool MoreMotionQueued(Window window);

  Display* display_;
  std::string programClass_;
  int screen_;
  Window root_;
  XAtoms atoms_;
  XErrorTrap trap_;
  Visual* visual_ = nullptr;
  int depth_ = 0;
  Colormap colormap_ = None;
  GC gc_ = nullptr;
  Window utilityWindow_ = None;  // owns the clipboard; never shown
  XClipboard clipboard_;
  XSharedPixels shared_;

  std::map<SurfaceId, Surface> surfaces_;
  std::map<Window, SurfaceId> byWindow_;
  std::vector<SurfaceId> order_;  // bottom first, for stacking without a window manager
  SurfaceId nextId_ = 1;
  SurfaceId grabbed_ = 0;
  SurfaceId focusOnMap_ = 0;
  Window focusedWindow_ = None;
  Time lastEventTime_ = CurrentTime;
  bool leavePending_ = false;

  std::optional<bool> wm_;
  std::set<Atom> wmSupported_;
  std::optional<FrameExtents> extents_[2];  // Normal, Tool
};

}  // namespace ui::x11
