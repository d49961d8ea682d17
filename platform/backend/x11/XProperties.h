#pragma once
// Reading and writing the window properties and client messages of ICCCM and EWMH.

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "backend/Backend.h"
#include "backend/x11/XAtoms.h"

namespace ui::x11 {

// 32-bit property items (CARDINAL, ATOM, WINDOW) as Xlib hands them: in longs.
std::vector<long> ReadLongs(Display* display, Window window, Atom property, Atom type);
Window ReadWindow(Display* display, Window window, Atom property);
std::string ReadText(Display* display, Window window, Atom property, const XAtoms& atoms);

void SetTitle(Display* display, const XAtoms& atoms, Window window, const std::string& title);
void SetClass(Display* display, Window window, const std::string& programClass);
void SetWindowType(Display* display, const XAtoms& atoms, Window window, SurfaceKind kind);
// Motif window-manager hints: tool windows and dialogs get a close box and no minimise or
// maximise buttons; other windows get what the window manager gives by default.
void SetFrameControls(Display* display, const XAtoms& atoms, Window window, SurfaceKind kind,
                      bool resizable);
// _NET_WM_PID and WM_CLIENT_MACHINE: which process on which machine the window belongs to.
void SetOwnerProcess(Display* display, const XAtoms& atoms, Window window);
void SetCardinals(Display* display, Window window, Atom property, const std::vector<long>& values);
void SetTransientFor(Display* display, Window window, Window owner);
// WM_NORMAL_HINTS: the position is the program's choice; fixed pins the size to size.
void SetSizeHints(Display* display, Window window, TSize minSize, bool fixed, TSize size);

struct WmState {
  bool maximized = false;
  bool above = false;
  bool modal = false;
  bool offTaskbar = false;  // left off the task bar and the pager, as tool windows are
  friend bool operator==(const WmState&, const WmState&) = default;
};
WmState StateOf(const SurfaceHints& hints);
// For a window about to be mapped: the state the window manager starts it in.
void SetStateProperty(Display* display, const XAtoms& atoms, Window window, WmState state);
// Whether the window manager has the window maximised now, from its _NET_WM_STATE.
bool ShownMaximized(Display* display, const XAtoms& atoms, Window window);
// The state the window manager keeps for the window now, in its _NET_WM_STATE.
WmState ShownState(Display* display, const XAtoms& atoms, Window window);
// Whether the window manager has iconified the window (ICCCM's WM_STATE).
bool Iconified(Display* display, const XAtoms& atoms, Window window);
// For a mapped window: asks the window manager to change what differs from the state it was
// given last.
void RequestStateChange(Display* display, const XAtoms& atoms, Window window, WmState given,
                        WmState wanted);

// A client message to the root window, as EWMH has programs ask the window manager.
void SendToWindowManager(Display* display, Window window, Atom type, long a0 = 0, long a1 = 0,
                         long a2 = 0, long a3 = 0);

}  // namespace ui::x11
