#pragma once
// A deterministic window system in memory, for tests: surfaces with places, stacking and
// focus; a pointer and keyboard driven by the test; a clock the test owns; and the last
// presented pixels of every surface.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "backend/Backend.h"
#include "graphics/Bitmap.h"

namespace ui {

class HeadlessBackend : public Backend {
 public:
  struct Surface {
    SurfaceHints hints;
    TRect content;
    bool visible = false;
    bool mapped = false;  // shown and taken on by the window manager
    bool showsBackground = false;  // shown and filled with its colour, nothing presented since
    TBitmap pixels;  // what reached the screen: each present copies only its areas
    int presents = 0;
    std::vector<TRect> lastAreas;  // the areas of the last present
    int64_t pixelsSent = 0;  // how many pixels all presents together copied
  };

  // What reached the screen, in order: a surface shown, or pixels presented (area is the
  // smallest rectangle around them).
  struct Happening {
    enum Kind { Shown, Presented };
    SurfaceId surface;
    Kind kind;
    TRect area;
  };

  HeadlessBackend();

  // Test controls. Input is queued, stamped with the clock's time, and reaches the program
  // when its loop next runs.
  void SetScreenSize(TSize size) { screen_ = size; }
  void MovePointer(TPoint screen);
  void Press(MouseButton button = MouseButton::Left);
  void Release(MouseButton button = MouseButton::Left);
  // Turns the wheel under the pointer by notches (positive: down, or right).
  void TurnWheel(int notchesY, int notchesX = 0);
  void PressKey(Key key, const std::string& character = {}, InputState state = {});
  void TypeText(const std::string& text);
  void RequestClose(SurfaceId surface);
  void AdvanceClock(int64_t ms) { now_ += ms; }
  // Gives the keyboard focus to another surface, as a user clicking on its frame would.
  void FocusSurface(SurfaceId surface);
  // While held, surfaces shown are not yet on the screen, as with a window manager still busy
  // taking them on; letting go puts them there and exposes them.
  void HoldMapping(bool held);
  // Frames reach this far past the extents reported, undrawn, as a margin to grab for
  // resizing; the pointer there is on the frame.
  void SetFrameMargin(int pixels) { frameMargin_ = pixels; }
  // The window system lost area (content coordinates) of a shown surface, as when a window
  // that lay over it goes away, and asks the program for those pixels. Until then the area
  // shows black, or the surface's background while it shows nothing else.
  void Expose(SurfaceId surface, TRect area);

  const Surface* Find(SurfaceId surface) const;
  // Visible surfaces, bottom first.
  std::vector<SurfaceId> Stacking() const;
  SurfaceId Focused() const { return focused_; }
  // The surfaces the program asked to focus, in order.
  const std::vector<SurfaceId>& FocusRequests() const { return focusRequests_; }
  // While held, focus requests are noted and not carried out, as by a window manager busy
  // elsewhere; the test moves the focus with FocusSurface as that manager would.
  void HoldFocusRequests(bool held) { focusHeld_ = held; }
  // The surface whose inside is under a screen point, or 0: also 0 where the topmost window
  // there shows its frame, which the window manager owns.
  SurfaceId SurfaceAt(TPoint screen) const;
  // The presented pixel at a screen point of the topmost visible surface, as $00BBGGRR.
  uint32_t ScreenPixel(TPoint screen) const;
  const std::vector<Happening>& History() const { return history_; }
  bool Grabbed() const { return grab_ != 0; }

  // Backend.
  int Scale() const override { return 1; }
  SurfaceId CreateSurface(const SurfaceHints& hints, TRect content) override;
  void DestroySurface(SurfaceId surface) override;
  void SetHints(SurfaceId surface, const SurfaceHints& hints) override;
  bool Maximized(SurfaceId surface) override { return surfaces_.at(surface).hints.maximized; }
  void SetContent(SurfaceId surface, TRect content) override;
  void Show(SurfaceId surface, bool visible) override;
  void Raise(SurfaceId surface) override;
  void Focus(SurfaceId surface, EventTime time) override;
  bool Presentable(SurfaceId surface) override { return surfaces_.at(surface).mapped; }
  bool ShowsBackgroundOnly(SurfaceId surface) override;
  void Present(SurfaceId surface, const TBitmap& pixels,
               const std::vector<TRect>& areas) override;
  TSize ScreenSize() override { return screen_; }
  FrameExtents Extents(SurfaceKind kind) override;
  FrameExtents SurfaceExtents(SurfaceId surface) override;
  TPoint PointerPosition() override { return pointer_; }
  SurfaceId SurfaceFramingPointer() override;
  // A grab moves the pointer's crossing to the grab surface, and letting go moves it back to
  // whatever lies under the pointer, as X reports it.
  void GrabPointer(SurfaceId surface) override;
  void UngrabPointer() override;
  void SetClipboardText(const std::string& text) override { clipboard_ = text; }
  std::string ClipboardText() override { return clipboard_; }
  int64_t NowMs() override { return now_; }
  bool WaitEvents(BackendSink& sink, int timeoutMs) override;
  // Nothing here waits on descriptors, and keys go straight to the program.
  void AddWaitSource(WaitSource*) override {}
  void RemoveWaitSource(WaitSource*) override {}
  void SetKeyGate(KeyGate*) override {}
  void DecideKey(uint64_t, bool) override {}

 private:
  using Event = std::function<void(BackendSink&)>;
  void Restack(SurfaceId surface);
  SurfaceId PointerTarget() const;
  TRect FrameRect(const Surface& s) const;  // all of its frame, margin included
  TPoint PointerIn(SurfaceId surface) const;  // the pointer in the surface's content
  // Reports where the pointer is, as the window system does: a move over one of our surfaces,
  // or one report of its leaving them all.
  void QueuePointerPosition();
  // The surface is on the screen now, filled with its background as a window system does.
  void PutOnScreen(Surface& s);

  std::map<SurfaceId, Surface> surfaces_;
  std::vector<SurfaceId> order_;  // bottom first
  std::deque<Event> events_;
  SurfaceId nextId_ = 1;
  SurfaceId focused_ = 0;
  std::vector<SurfaceId> focusRequests_;
  bool focusHeld_ = false;
  SurfaceId grab_ = 0;
  TSize screen_{1024, 768};
  TPoint pointer_{-1, -1};
  SurfaceId reported_ = 0;  // the surface the pointer was last reported over
  std::string clipboard_;
  int64_t now_ = 0;
  bool mappingHeld_ = false;
  int frameMargin_ = 0;
  std::vector<Happening> history_;
};

}  // namespace ui
