#pragma once
// The backend on an X display: one top-level window per surface. Private to this folder, since
// it brings in Xlib.

#include <X11/Xlib.h>

#include <deque>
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
  // Takes over display, which must be open. icon is _NET_WM_ICON data, empty for none.
  X11Backend(Display* display, std::string programClass, std::vector<long> icon);
  ~X11Backend() override;

  int Scale() const override { return 1; }
  SurfaceId CreateSurface(const SurfaceHints& hints, TRect content) override;
  void DestroySurface(SurfaceId surface) override;
  void SetHints(SurfaceId surface, const SurfaceHints& hints) override;
  void SetContent(SurfaceId surface, TRect content) override;
  void Show(SurfaceId surface, bool visible) override;
  void Raise(SurfaceId surface) override;
  void Focus(SurfaceId surface, EventTime time) override;
  bool Presentable(SurfaceId surface) override;
  bool ShowsBackgroundOnly(SurfaceId surface) override;
  void Present(SurfaceId surface, const TBitmap& pixels,
               const std::vector<TRect>& areas) override;
  TSize ScreenSize() override;
  FrameExtents Extents(SurfaceKind kind) override;
  FrameExtents SurfaceExtents(SurfaceId surface) override;
  TPoint PointerPosition() override;
  SurfaceId SurfaceFramingPointer() override;
  void GrabPointer(SurfaceId surface) override;
  void UngrabPointer() override;
  void SetClipboardText(const std::string& text) override;
  std::string ClipboardText() override;
  int64_t NowMs() override;
  bool WaitEvents(BackendSink& sink, int timeoutMs) override;
  bool Maximized(SurfaceId surface) override;
  // The start-up measurement's question (backend/StartupProbe.h).
  bool ShownSurfacesPainted();
  void AddWaitSource(WaitSource* source) override { sources_.push_back(source); }
  void RemoveWaitSource(WaitSource* source) override;
  void SetKeyGate(KeyGate* gate) override;
  void DecideKey(uint64_t id, bool deliver) override;

 private:
  enum class MapState { Unmapped, Mapping, Mapped };
  struct Surface {
    Window window = None;
    SurfaceHints hints;
    TRect content;  // as last asked for or reported, in screen coordinates
    bool visible = false;
    MapState mapState = MapState::Unmapped;
    bool presentedSinceMap = false;  // pixels put into the window since it was last mapped
    bool showsBackground = false;  // the server fills it with its colour: mapped by us, unpainted
    bool reparented = false;  // in a window manager's frame, no longer a child of the root
    Window frame = None;      // the root's child that holds it, once looked up
    std::optional<FrameExtents> extents;  // its frame, once the window manager has told it
    FrameExtents frameWhenPlaced;  // the frame its place was worked out with
    WmState stateGivenToWm;  // the _NET_WM_STATE the window manager was last given
  };
  // Frame kinds whose extents are asked for and kept: Normal, Tool, Dialog, and Normal
  // maximised, which loses its borders with many managers.
  static constexpr int kFrameKinds = 4;

  // Surfaces (X11Backend.cpp).
  Surface& Get(SurfaceId surface);
  Window NewWindow(SurfaceKind kind, TRect frame);
  void DescribeWindow(const Surface& s);
  void ApplyHints(Surface& s, const SurfaceHints& old);
  void ShowBackground(Surface& s, bool shown);
  void UpdateSizeHints(const Surface& s, TRect content);
  // The frame a surface has, as far as the window manager has told it.
  FrameExtents FrameOfSurface(const Surface& s);
  void PlaceWindow(Surface& s, TRect content);
  void PlaceAgainIfFrameChanged(Surface& s);
  void AwaitRelease(Surface& s);
  // Maps a window being shown, with its state and place for this showing.
  void MapForShowing(Surface& s);
  void PlaceForShowing(Surface& s);
  Window TopLevelOf(Window window);
  void Activate(const Surface& s, EventTime time);
  // Whether one of our windows that is on the screen has the keyboard focus.
  bool HoldsFocus();
  bool Viewable(Window window);
  void KeepLayers();
  // Whether an error is an expected race, to be dropped.
  bool DropsHarmlessError(const XErrorEvent& error);
  // Sends what is buffered and throws an X error that has come back.
  void FlushAndThrowError();

  // The window manager (X11WindowManager.cpp).
  bool HasWindowManager();
  bool WmSupports(Atom atom);
  void ForgetWindowManager();
  void RequestKindExtents(bool allKinds);
  void AskKindExtents(int kind);
  // The frame kind (an index into extents_) a window of this kind, or with these hints, gets.
  static int FrameKindOf(SurfaceKind kind);
  static int FrameKindOf(const SurfaceHints& hints);
  FrameExtents FrameOfKind(int frameKind);
  struct Probe;
  void AskForExtents(Probe& probe);
  // These return whether the sink heard of something.
  std::optional<bool> WindowManagerEvent(const XEvent& event, BackendSink& sink);
  bool WindowManagerChanged(BackendSink& sink);
  bool SurfaceExtentsChanged(SurfaceId id, BackendSink& sink);
  bool DeliverProperty(const XPropertyEvent& property, SurfaceId id, BackendSink& sink);
  bool StateChanged(SurfaceId id, BackendSink& sink);
  bool IconStateChanged(SurfaceId id, BackendSink& sink);
  void BringBack(Surface& s);
  bool ProbeAnswered(int kind, BackendSink& sink);
  void NoteUserTime(Time time);

  // Events (X11Events.cpp).
  bool DeliverPending(BackendSink& sink);
  bool DeliverKey(XKeyEvent& event, SurfaceId id, BackendSink& sink);
  // Offers a press to the gate and holds it; the presses the gate let through go on in order.
  void HoldKey(const XKeyEvent& event);
  bool DeliverDecidedKeys(BackendSink& sink);
  bool Deliver(XEvent& event, BackendSink& sink);
  bool DeliverPointer(XEvent& event, SurfaceId id, BackendSink& sink);
  bool DeliverConfigure(XEvent& event, SurfaceId id, BackendSink& sink);
  // Whether the window is a child of the root and unmapped, as before a window manager frames it.
  bool AwaitsFrame(Window window);
  bool DeliverClientMessage(const XClientMessageEvent& message, SurfaceId id, BackendSink& sink);
  // A window became mapped. Returns whether the sink heard of a new frame.
  bool DeliverMap(SurfaceId id, BackendSink& sink);
  void NoteEventTime(Time time);
  bool MoreMotionQueued(Window window);

  Display* display_;
  std::vector<WaitSource*> sources_;  // other descriptors WaitEvents watches
  KeyGate* keyGate_ = nullptr;
  struct HeldKey {
    uint64_t id;
    XKeyEvent event;
    bool decided = false;
    bool deliver = true;
  };
  std::deque<HeldKey> heldKeys_;  // oldest first
  uint64_t nextKeyId_ = 1;
  std::string programClass_;
  std::vector<long> icon_;
  int screen_;
  Window root_;
  XErrorTrap trap_;  // before the first request, so that no error goes to Xlib's default
  XAtoms atoms_;
  Visual* visual_ = nullptr;
  int depth_ = 0;
  Colormap colormap_ = None;
  GC gc_ = nullptr;
  // Never shown: owns the clipboard, leads the window group and carries the user time.
  Window utilityWindow_ = None;
  XClipboard clipboard_;
  XSharedPixels shared_;

  std::map<SurfaceId, Surface> surfaces_;
  std::map<Window, SurfaceId> byWindow_;
  std::vector<SurfaceId> order_;  // bottom first, for stacking without a window manager
  SurfaceId nextId_ = 1;
  SurfaceId grabbed_ = 0;
  SurfaceId focusOnMap_ = 0;
  EventTime focusOnMapTime_ = 0;  // of the user's action that asked for it
  // The owner of a tool window the user iconified, brought back should the window manager
  // iconify it too before the user's next input.
  SurfaceId bringBack_ = 0;
  Window focusedWindow_ = None;  // ours with the keyboard focus now, or None
  Window lastFocusedWindow_ = None;  // ours that had it last, kept when it goes elsewhere
  Time lastEventTime_ = CurrentTime;
  EventTime eventTime_ = 0;  // lastEventTime_, unwrapped
  Time userTime_ = CurrentTime;  // of the last key or button press
  bool leavePending_ = false;
  TPoint leftFor_;  // where the pointer went when it left our windows

  // What is known of the window manager; forgotten when it comes, goes or is replaced.
  std::optional<bool> wm_;
  Window wmOwner_ = None;  // owner of the manager selection
  Window wmCheck_ = None;  // the _NET_SUPPORTING_WM_CHECK window
  std::set<Atom> wmSupported_;
  std::optional<FrameExtents> extents_[kFrameKinds];
  struct Probe {
    Window window = None;  // unmapped, asking for its kind's extents
    bool waited = false;   // the answer was waited for
    int64_t askedMs = 0;   // when the question went out
  };
  Probe probes_[kFrameKinds];
};

}  // namespace ui::x11
