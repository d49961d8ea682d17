#pragma once
// The window system behind the forms: the one seam that every backend (headless, X11, Wayland)
// implements. A backend creates, places, shows and raises top-level surfaces with their hints,
// presents their pixels, answers a few questions, and reports what happens through a
// BackendSink. Everything the programs rely on (dispatch, crossing, focus, menus, timers,
// painting order) lives above it.
//
// The contract:
// - One thread. Every call comes from the loop; the sink is called only from inside
//   WaitEvents, never from another call.
// - Logical pixels throughout (ScaledBackend turns them into device pixels). Content
//   rectangles are in screen coordinates, local points in a surface's content.
// - Input comes one event at a time, in the order the user gave it, each with the window
//   system's own time. The core judges double clicks, focus reports and the user's time by
//   those times, never by when it reads them. Key presses a screen reader is asked about first
//   (SetKeyGate) keep their order among themselves.
// - The first frame: a surface shown is filled with its hints' background colour until pixels
//   are presented (ShowsBackgroundOnly); the core sends only what differs from it.
// - Calls return at once, but for these, which may wait at most as long as said: WaitEvents
//   (its timeout); the first question for a kind of frame (200 ms for the window manager's
//   answer, asked once); showing a window withdrawn a moment ago (200 ms for the window
//   manager to let go of it); Present (1 s for the previous put of pixels to be done);
//   GrabPointer (about 200 ms while another program holds the pointer); ClipboardText (500 ms
//   for the owner's answer). Questions about the present (ScreenSize, PointerPosition,
//   SurfaceFramingPointer) may cost a round trip to the window system.
// - A display that goes away throws EDisplayLost; a request the window system refuses comes
//   back as an Exception from that call or from WaitEvents.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Types.h"

namespace ui {

class TBitmap;

using SurfaceId = uint32_t;

enum class SurfaceKind {
  Normal,   // an ordinary window with a frame
  Tool,     // a utility window with a small frame and only a close box
  Dialog,   // a dialog box: a frame with only a close box, above its owner
  Popup,    // a frameless override-redirect window: drop-down menus and lists
};

struct SurfaceHints {
  std::string title;
  SurfaceKind kind = SurfaceKind::Normal;
  bool stayOnTop = false;
  bool maximized = false;
  bool resizable = true;
  bool modal = false;  // the rest of the program waits for this window
  SurfaceId transientFor = 0;
  TSize minContentSize;  // the smallest content size the user may drag the window to
  // Where a maximised window's content goes when the user restores it; empty: where it is.
  TRect restoredContent;
  // The colour ($00BBGGRR) the window system fills the content with when it puts the surface
  // on the screen, until pixels are first presented: the form's colour, which the form then
  // need not paint nor send (controls/FirstFrame.h).
  uint32_t background = 0xFFFFFF;
};

// Stacking layers, lowest first: popups stay above stay-on-top windows, which stay above the
// rest. Each backend keeps them where no window manager does.
inline int StackingLayer(const SurfaceHints& hints) {
  if (hints.kind == SurfaceKind::Popup) return 2;
  return hints.stayOnTop ? 1 : 0;
}

// Frame thickness around a surface's content, as the window manager draws it.
struct FrameExtents {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

enum class MouseButton { Left, Right, Middle };

// Modifier keys and pressed buttons with an input event.
struct InputState {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// Key codes for the keys the controls handle; printable keys also come as text.
enum class Key {
  Unknown, Enter, Escape, Tab, Backspace, Delete, Left, Right, Up, Down, Home, End,
  PageUp, PageDown, Space, F4, F6, F10, Alt, Character
};

// Milliseconds on the window system's own clock (the X server's time on X11), never less than
// an earlier event's. Input is judged by these times, not by when the loop gets to it: two
// presses read together are still a double click only if they came close together.
using EventTime = int64_t;

// Events come in the order the window system gave them, each with its time.
class BackendSink {
 public:
  virtual ~BackendSink() = default;
  // The pointer is at local (content coordinates) over surface.
  virtual void PointerMoved(SurfaceId surface, TPoint local, EventTime time) = 0;
  // The pointer left every surface of this program for screen (screen coordinates).
  virtual void PointerLeftSurfaces(TPoint screen, EventTime time) = 0;
  virtual void ButtonChanged(SurfaceId surface, TPoint local, MouseButton button, bool down,
                             InputState state, EventTime time) = 0;
  // The mouse wheel turned by notches over surface (positive: down, or right for a sideways
  // wheel); local is the pointer's place in content coordinates.
  virtual void WheelTurned(SurfaceId surface, TPoint local, int notchesX, int notchesY,
                           InputState state, EventTime time) = 0;
  // character holds the UTF-8 text of a printable key (Key::Character), lower case unless
  // shifted.
  virtual void KeyPressed(SurfaceId surface, Key key, const std::string& character,
                          InputState state, EventTime time) = 0;
  // The keyboard focus came to or left surface. A window system that stamps no time on focus
  // changes gives the time of the newest event before it.
  virtual void FocusChanged(SurfaceId surface, bool focused, EventTime time) = 0;
  virtual void CloseRequested(SurfaceId surface) = 0;
  // The window system lost area (content coordinates) of the surface's pixels and needs them
  // again.
  virtual void Exposed(SurfaceId surface, TRect area) = 0;
  // The window manager moved or resized the surface; content is in screen coordinates.
  virtual void Configured(SurfaceId surface, TRect content) = 0;
};

// Something besides the window system that the loop's wait watches: a file descriptor of a
// connection the program serves on its user interface thread.
class WaitSource {
 public:
  struct Watch {
    int fd = -1;
    short events = 0;     // poll(2) events
    int timeoutMs = -1;   // the longest the wait may last for this source; -1: no limit
  };
  virtual ~WaitSource() = default;
  // Just before the loop waits.
  virtual Watch Prepare() = 0;
  // After each wait, with what came on the descriptor (0: nothing, or the time ran out).
  // Returns whether it did anything the loop should look at.
  virtual bool Dispatch(short revents) = 0;
};

// A key press as the window system reported it.
struct RawKeyPress {
  uint64_t id = 0;       // names it to DecideKey
  uint32_t keysym = 0;   // as the modifiers select it
  uint32_t keycode = 0;  // the hardware's
  uint32_t modifiers = 0;
  uint32_t time = 0;     // the window system's, in milliseconds
  std::string text;      // what it types, else the key's name
  bool typesText = false;
};

// Sees every key press before the program does: a screen reader may take it for itself. A
// press waits, and every press after it waits behind it, until DecideKey says what to do.
class KeyGate {
 public:
  virtual ~KeyGate() = default;
  virtual void Offer(const RawKeyPress& key) = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Device pixels per logical pixel each way. Everything a backend takes and reports is in
  // logical pixels, but for the pixels presented: a surface's bitmap holds Scale() x Scale()
  // of them for each logical pixel (backend/ScaledBackend.h).
  virtual int Scale() const = 0;

  virtual SurfaceId CreateSurface(const SurfaceHints& hints, TRect content) = 0;
  virtual void DestroySurface(SurfaceId surface) = 0;
  virtual void SetHints(SurfaceId surface, const SurfaceHints& hints) = 0;
  // Whether the surface is maximised: as its hints say, until the window manager restores it
  // at the user's wish. It is then reported as configured at its restored place.
  virtual bool Maximized(SurfaceId surface) = 0;
  // Places the content area at screen coordinates.
  virtual void SetContent(SurfaceId surface, TRect content) = 0;
  virtual void Show(SurfaceId surface, bool visible) = 0;
  virtual void Raise(SurfaceId surface) = 0;
  // Gives the surface the keyboard focus (activates it) for the user's action at time (0: no
  // action; the newest time the window system told). While another surface of ours has the
  // focus, it moves at once: keys typed meanwhile reach the new one.
  virtual void Focus(SurfaceId surface, EventTime time) = 0;
  // Whether pixels presented now would reach the screen: an X window shows nothing until the
  // window system has mapped it.
  virtual bool Presentable(SurfaceId surface) = 0;
  // Whether the surface is shown and nothing has been presented since: it shows its
  // background (or will, once the window system has put it on the screen) until something is.
  // This is all a backend does for the first frame; the forms do the rest.
  virtual bool ShowsBackgroundOnly(SurfaceId surface) = 0;
  // Copies the areas of pixels (the whole content) to the screen.
  virtual void Present(SurfaceId surface, const TBitmap& pixels,
                       const std::vector<TRect>& areas) = 0;

  virtual TSize ScreenSize() = 0;
  // The frame a window of this kind gets, as far as it is known yet.
  virtual FrameExtents Extents(SurfaceKind kind) = 0;
  // The frame around this surface: its own once the window manager has told it, else its
  // kind's. When it changes, the backend reports the surface as configured.
  virtual FrameExtents SurfaceExtents(SurfaceId surface) = 0;
  virtual TPoint PointerPosition() = 0;
  // The surface whose frame holds the pointer, wherever in the frame: a window manager's frame
  // may reach past the extents it reports, with a margin it does not draw to grab for
  // resizing. 0 when the pointer is on no frame of ours, or nothing frames our windows.
  virtual SurfaceId SurfaceFramingPointer() = 0;
  // Keeps pointer events going to surface while a drop-down is open, wherever the pointer is,
  // over the program's other surfaces too.
  // A grab that another program holds on to is given up after a short while: the drop-down
  // then works without it.
  virtual void GrabPointer(SurfaceId surface) = 0;
  virtual void UngrabPointer() = 0;

  virtual void SetClipboardText(const std::string& text) = 0;
  virtual std::string ClipboardText() = 0;

  // Milliseconds on a steady clock.
  virtual int64_t NowMs() = 0;
  // Delivers pending events to sink; waits up to timeoutMs for the first one (-1: no limit,
  // 0: do not wait). Returns whether any event was delivered.
  virtual bool WaitEvents(BackendSink& sink, int timeoutMs) = 0;

  // The wait in WaitEvents also watches source, until it is removed. A backend that never
  // waits on descriptors (the headless one) ignores it.
  virtual void AddWaitSource(WaitSource* source) = 0;
  virtual void RemoveWaitSource(WaitSource* source) = 0;
  // While a gate is set, key presses go to the program in their order once the gate decides:
  // deliver true gives the press to the program, false drops it. Taking the gate away (nullptr)
  // gives the program every press still waiting. A backend without a gate delivers every press.
  virtual void SetKeyGate(KeyGate* gate) = 0;
  virtual void DecideKey(uint64_t id, bool deliver) = 0;
};

}  // namespace ui
