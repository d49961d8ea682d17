#pragma once
// The backend on a Wayland compositor: a top-level or a popup per surface. Private to this
// folder, since it brings in the Wayland headers.
//
// No client knows where its windows are on the screen. The program's screen coordinates are
// kept as it set them: a top-level stays where the program believes it is (the compositor
// only gives its size), a popup lies where the compositor put it relative to its parent, and
// the pointer is where it was last seen over one of our surfaces.

#include <wayland-client.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/Backend.h"
#include "backend/wayland/KeyRouter.h"
#include "backend/wayland/ShmBuffers.h"
#include "backend/wayland/WaylandClipboard.h"
#include "backend/wayland/XkbKeyboard.h"
#include "graphics/Bitmap.h"
#include "xdg-activation-v1-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

struct wl_cursor_theme;

namespace ui::wl {

class WaylandBackend final : public Backend {
 public:
  // Takes over display, which must be connected. Throws EDisplayLost when the compositor lacks
  // what we need.
  WaylandBackend(wl_display* display, std::string programClass);
  ~WaylandBackend() override;

  // The largest scale of the compositor's outputs, once the globals are known.
  int OutputScale() const;
  // Device pixels per surface unit: what the logical-pixel layer above multiplies by. Set once,
  // before the first surface.
  void SetScale(int scale) { scale_ = scale; }

  SurfaceId CreateSurface(const SurfaceHints& hints, TRect content) override;
  void DestroySurface(SurfaceId surface) override;
  void SetHints(SurfaceId surface, const SurfaceHints& hints) override;
  void SetContent(SurfaceId surface, TRect content) override;
  void Show(SurfaceId surface, bool visible) override;
  void Raise(SurfaceId surface) override;
  int Scale() const override { return 1; }
  bool Maximized(SurfaceId surface) override;
  void Focus(SurfaceId surface, EventTime time) override;
  bool Presentable(SurfaceId surface) override;
  // The compositor fills nothing: a new window is mapped with a pixel of its colour instead.
  bool ShowsBackgroundOnly(SurfaceId) override { return false; }
  void Present(SurfaceId surface, const TBitmap& pixels,
               const std::vector<TRect>& areas) override;
  TSize ScreenSize() override;
  FrameExtents Extents(SurfaceKind kind) override;
  FrameExtents SurfaceExtents(SurfaceId surface) override;
  TPoint PointerPosition() override;
  SurfaceId SurfaceFramingPointer() override;
  void GrabPointer(SurfaceId) override {}
  void UngrabPointer() override {}
  void SetClipboardText(const std::string& text) override;
  std::string ClipboardText() override;
  int64_t NowMs() override;
  bool WaitEvents(BackendSink& sink, int timeoutMs) override;
  void AddWaitSource(WaitSource* source) override { sources_.push_back(source); }
  void RemoveWaitSource(WaitSource* source) override;
  // Keys go straight to the program: a screen reader's own keys are not asked for first here.
  void SetKeyGate(KeyGate*) override {}
  void DecideKey(uint64_t, bool) override {}
  // The start-up measurement's question (backend/StartupProbe.h).
  bool ShownSurfacesPainted();

 private:
  struct Surface {
    WaylandBackend* backend = nullptr;
    SurfaceId id = 0;
    SurfaceHints hints;
    Role role = Role::TopLevel;
    TRect content;  // device pixels, in the program's screen coordinates
    bool visible = false;
    wl_surface* surface = nullptr;
    xdg_surface* xdgSurface = nullptr;
    xdg_toplevel* toplevel = nullptr;
    xdg_popup* popup = nullptr;
    zxdg_toplevel_decoration_v1* decoration = nullptr;
    SurfaceId parent = 0;  // a popup's, while it is shown
    uint64_t mappedAt = 0;  // the order of showing
    bool configured = false;  // the compositor's first configure of this showing is acked
    bool presented = false;   // pixels committed since it was shown
    bool mappedForSize = false;  // mapped with one pixel, to be given its maximised size
    TSize offered;            // the last top-level configure's size in units, 0 for ours
    TRect placed;             // the last popup configure, in units relative to the parent
    std::unique_ptr<ShmBuffers> buffers;
    TBitmap framed;           // our frame with the program's pixels inside, where we draw one
    bool frameDrawn = false;  // the frame in it is up to date
  };
  struct Output {
    wl_output* output = nullptr;
    uint32_t name = 0;
    int scale = 1;
    TSize mode;  // the current mode in the output's pixels
  };

  // Globals (WaylandBackend.cpp).
  static void Global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                     uint32_t version);
  static void GlobalRemoved(void* data, wl_registry* registry, uint32_t name);
  // Destroys the globals and closes the connection.
  void Disconnect();
  void Roundtrip();
  void Flush();
  Surface& Get(SurfaceId surface);
  Surface* Find(SurfaceId surface);
  int Units(int devicePixels) const;

  // Roles (WaylandRoles.cpp): made when a surface is shown, destroyed when it is hidden.
  Role RoleOf(const SurfaceHints& hints) const;
  void Map(Surface& s);
  void Unmap(Surface& s);
  void MakeTopLevel(Surface& s);
  void MakePopup(Surface& s);
  xdg_positioner* PositionerFor(const Surface& s, const Surface& parent);
  SurfaceId PopupParent(const Surface& s) const;
  void ApplyTopLevelHints(Surface& s, const SurfaceHints* old);
  SurfaceId TopLevelOf(SurfaceId surface) const;
  void SurfaceConfigured(Surface& s);
  void MapWithOnePixel(Surface& s);
  void PopupDismissed(Surface& s);
  void Replace(Surface& s);

  // Input (WaylandInput.cpp).
  void SetUpSeat(uint32_t capabilities);
  void PointerEntered(wl_surface* surface, uint32_t serial, wl_fixed_t x, wl_fixed_t y);
  void PointerLeft(wl_surface* surface);
  void PointerMotion(uint32_t time, wl_fixed_t x, wl_fixed_t y);
  void PointerButton(uint32_t serial, uint32_t time, uint32_t button, uint32_t state);
  void PointerAxis(uint32_t time, uint32_t axis, wl_fixed_t value);
  void PointerAxisDiscrete(uint32_t axis, int32_t discrete);
  void PointerFrame();
  void KeyboardKeymap(uint32_t format, int32_t fd, uint32_t size);
  void KeyboardEntered(wl_surface* surface, uint32_t serial);
  void KeyboardLeft(wl_surface* surface);
  void KeyboardKey(uint32_t serial, uint32_t time, uint32_t key, uint32_t state);
  void DeliverKey(uint32_t key);
  void QueueFocus(const FocusReports& reports);
  // Asks the compositor to give s the keyboard, on the strength of the user's last input.
  void RequestActivation(const Surface& s);
  void ActivationTokenDone(const char* token);
  SurfaceId SurfaceOf(wl_surface* surface) const;
  void SetCursor(uint32_t serial);
  TPoint DevicePoint(wl_fixed_t x, wl_fixed_t y) const;
  void PointerAt(SurfaceId surface, TPoint local);

  // Our own frames (WaylandFrames.cpp).
  bool DrawsFrame(SurfaceKind kind) const;
  FrameExtents FrameOf(const Surface& s) const;
  // The whole surface, frame and all, and the content within such a rectangle.
  TRect Outer(const Surface& s) const;
  TRect ContentIn(const Surface& s, const TRect& outer) const;
  TSize LogicalSize(const TRect& device) const;
  void FrameButton(bool down, uint32_t serial);
  void EndDrag();
  const TBitmap& Framed(Surface& s, const TBitmap& pixels, std::vector<TRect>& areas);
  // Sends source's areas to the surface in a free buffer.
  void Commit(Surface& s, const TBitmap& source, const std::vector<TRect>& areas);

  // Events (WaylandEvents.cpp).
  void Queue(std::function<void(BackendSink&)> event);
  void FlushMotion();
  bool DeliverQueued(BackendSink& sink);
  // Reads and dispatches what the compositor sent, waiting up to timeoutMs (-1: no limit) for
  // it or for the wait sources; false when the compositor sent nothing. sourceActed, if given,
  // tells whether a source did anything the loop should look at.
  bool ReadEvents(int timeoutMs, bool* sourceActed = nullptr);
  void ThrowIfLost();

  wl_display* display_;
  std::string programClass_;
  int scale_ = 1;
  wl_registry* registry_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  uint32_t compositorVersion_ = 0;
  wl_shm* shm_ = nullptr;
  xdg_wm_base* wmBase_ = nullptr;
  uint32_t wmBaseVersion_ = 0;
  zxdg_decoration_manager_v1* decorations_ = nullptr;
  xdg_activation_v1* activation_ = nullptr;
  xdg_activation_token_v1* activationToken_ = nullptr;  // asked for, not yet given
  SurfaceId activationTarget_ = 0;
  wl_seat* seat_ = nullptr;
  wl_pointer* pointer_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;
  wl_data_device_manager* dataDeviceManager_ = nullptr;
  std::vector<Output> outputs_;
  std::unique_ptr<WaylandClipboard> clipboard_;

  wl_cursor_theme* cursorTheme_ = nullptr;
  wl_surface* cursorSurface_ = nullptr;

  std::map<SurfaceId, Surface> surfaces_;
  SurfaceId nextId_ = 1;
  uint64_t mappings_ = 0;
  uint32_t repositions_ = 0;
  KeyRouter router_;
  XkbKeyboard xkb_;
  KeyRepeat repeat_;
  std::deque<std::function<void(BackendSink&)>> events_;

  // The pointer as last seen: over which surface, where (device pixels in it).
  SurfaceId entered_ = 0;  // the surface the compositor says the pointer is in
  SurfaceId pointerSurface_ = 0;  // whose content holds it
  TPoint pointerLocal_;
  SurfaceId frameSurface_ = 0;  // whose frame of ours holds it
  TPoint frameLocal_;           // where in that surface, frame and all
  struct Drag {
    SurfaceId surface = 0;  // a popup being moved by its caption
    TPoint start;
  } drag_;
  SurfaceId closePressed_ = 0;  // a close box held down
  TPoint pointerScreen_{-1, -1};
  bool leavePending_ = false;
  bool motion_ = false;  // a move not yet queued
  int axisDiscrete_[2] = {0, 0};  // notches in this pointer frame, vertical and horizontal
  double axisValue_[2] = {0, 0};  // and the continuous amount, for wheels that send no notches
  double axisRemainder_[2] = {0, 0};  // of that amount, short of a notch
  uint32_t lastSerial_ = 0;  // of the user's last press or key, for grabs and the clipboard
  // The compositor's time of the last input, for the sink's calls once they carry times.
  // The compositor's time of the newest input, unwrapped: 32-bit milliseconds wrap after 49
  // days, the sink's times never do.
  EventTime eventTime_ = 0;
  std::vector<WaitSource*> sources_;  // more to wait on than the compositor's socket
  void NoteEventTime(uint32_t time);
};

}  // namespace ui::wl
