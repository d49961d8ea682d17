#include "backend/x11/XProperties.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <algorithm>

#include "backend/x11/XText.h"

namespace ui::x11 {

namespace {
constexpr long kMaxItems = 1 << 20;

template <class T>
const unsigned char* Bytes(const T* data) {
  return reinterpret_cast<const unsigned char*>(data);
}

void SetAtoms(Display* display, Window window, Atom property, const std::vector<Atom>& atoms) {
  XChangeProperty(display, window, property, XA_ATOM, 32, PropModeReplace, Bytes(atoms.data()),
                  static_cast<int>(atoms.size()));
}

// Fetches a property's raw items; returns its type and format alongside.
struct RawProperty {
  Atom type = None;
  int format = 0;
  std::vector<unsigned char> bytes;
  unsigned long items = 0;
};

RawProperty ReadRaw(Display* display, Window window, Atom property, Atom type) {
  RawProperty raw;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, kMaxItems, False, type, &raw.type,
                         &raw.format, &raw.items, &after, &data) != Success) {
    return {};
  }
  if (data != nullptr) {
    size_t itemSize = raw.format == 32 ? sizeof(long) : static_cast<size_t>(raw.format / 8);
    raw.bytes.assign(data, data + raw.items * itemSize);
    XFree(data);
  }
  return raw;
}
}  // namespace

std::vector<long> ReadLongs(Display* display, Window window, Atom property, Atom type) {
  RawProperty raw = ReadRaw(display, window, property, type);
  if (raw.format != 32) return {};
  std::vector<long> items(raw.items);
  std::copy(raw.bytes.begin(), raw.bytes.end(), reinterpret_cast<unsigned char*>(items.data()));
  return items;
}

Window ReadWindow(Display* display, Window window, Atom property) {
  std::vector<long> items = ReadLongs(display, window, property, XA_WINDOW);
  return items.empty() ? None : static_cast<Window>(items[0]);
}

std::string ReadText(Display* display, Window window, Atom property, const XAtoms& atoms) {
  RawProperty raw = ReadRaw(display, window, property, AnyPropertyType);
  if (raw.format != 8) return {};
  std::string text(raw.bytes.begin(), raw.bytes.end());
  return raw.type == atoms.UTF8_STRING ? text : Latin1ToUtf8(text);
}

void SetTitle(Display* display, const XAtoms& atoms, Window window, const std::string& title) {
  // WM_NAME for window managers that know only STRING; _NET_WM_NAME carries the real text.
  std::string latin1 = Utf8ToLatin1(title);
  XChangeProperty(display, window, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                  Bytes(latin1.data()), static_cast<int>(latin1.size()));
  XChangeProperty(display, window, atoms.NET_WM_NAME, atoms.UTF8_STRING, 8, PropModeReplace,
                  Bytes(title.data()), static_cast<int>(title.size()));
}

void SetClass(Display* display, Window window, const std::string& programClass) {
  std::string name = programClass;
  std::string klass = programClass;
  XClassHint hint;
  hint.res_name = name.data();
  hint.res_class = klass.data();
  XSetClassHint(display, window, &hint);
}

void SetWindowType(Display* display, const XAtoms& atoms, Window window, SurfaceKind kind) {
  Atom type = atoms.NET_WM_WINDOW_TYPE_NORMAL;
  if (kind == SurfaceKind::Tool) type = atoms.NET_WM_WINDOW_TYPE_UTILITY;
  if (kind == SurfaceKind::Dialog) type = atoms.NET_WM_WINDOW_TYPE_DIALOG;
  if (kind == SurfaceKind::Popup) type = atoms.NET_WM_WINDOW_TYPE_DROPDOWN_MENU;
  SetAtoms(display, window, atoms.NET_WM_WINDOW_TYPE, {type});
}

void SetFrameControls(Display* display, const XAtoms& atoms, Window window, SurfaceKind kind,
                      bool resizable) {
  if (kind != SurfaceKind::Tool && kind != SurfaceKind::Dialog) {
    XDeleteProperty(display, window, atoms.MOTIF_WM_HINTS);
    return;
  }
  // Motif window-manager hints: flags, functions, decorations, input mode, status.
  constexpr long kFunctionsGiven = 1, kDecorationsGiven = 2;
  constexpr long kResize = 2, kMove = 4, kClose = 32;
  constexpr long kBorder = 2, kResizeHandles = 4, kTitle = 8, kWindowMenu = 16;
  long functions = kMove | kClose | (resizable ? kResize : 0);
  long decorations = kBorder | kTitle | kWindowMenu | (resizable ? kResizeHandles : 0);
  long hints[5] = {kFunctionsGiven | kDecorationsGiven, functions, decorations, 0, 0};
  XChangeProperty(display, window, atoms.MOTIF_WM_HINTS, atoms.MOTIF_WM_HINTS, 32,
                  PropModeReplace, Bytes(hints), 5);
}

void SetOwnerProcess(Display* display, const XAtoms& atoms, Window window) {
  // The process id means something only together with the machine it runs on.
  char host[256] = "";
  gethostname(host, sizeof host - 1);
  XTextProperty machine{};
  char* hostList[] = {host};
  if (XStringListToTextProperty(hostList, 1, &machine) != 0) {
    XSetWMClientMachine(display, window, &machine);
    XFree(machine.value);
  }
  SetCardinals(display, window, atoms.NET_WM_PID, {static_cast<long>(getpid())});
}

void SetCardinals(Display* display, Window window, Atom property,
                  const std::vector<long>& values) {
  XChangeProperty(display, window, property, XA_CARDINAL, 32, PropModeReplace,
                  Bytes(values.data()), static_cast<int>(values.size()));
}

void SetTransientFor(Display* display, Window window, Window owner) {
  if (owner == None) {
    XDeleteProperty(display, window, XA_WM_TRANSIENT_FOR);
  } else {
    XSetTransientForHint(display, window, owner);
  }
}

void SetSizeHints(Display* display, Window window, TSize minSize, bool fixed, TSize size) {
  XSizeHints hints{};
  hints.flags = USPosition | PPosition | PMinSize | PWinGravity;
  hints.win_gravity = NorthWestGravity;
  hints.min_width = fixed ? size.cx : std::max(1, minSize.cx);
  hints.min_height = fixed ? size.cy : std::max(1, minSize.cy);
  if (fixed) {
    hints.flags |= PMaxSize;
    hints.max_width = size.cx;
    hints.max_height = size.cy;
  }
  XSetWMNormalHints(display, window, &hints);
}

WmState StateOf(const SurfaceHints& hints) {
  WmState state;
  state.maximized = hints.maximized;
  state.above = hints.stayOnTop;
  state.modal = hints.modal;
  state.offTaskbar = hints.kind == SurfaceKind::Tool;
  return state;
}

void SetStateProperty(Display* display, const XAtoms& atoms, Window window, WmState state) {
  std::vector<Atom> items;
  if (state.maximized) {
    items.push_back(atoms.NET_WM_STATE_MAXIMIZED_VERT);
    items.push_back(atoms.NET_WM_STATE_MAXIMIZED_HORZ);
  }
  if (state.above) items.push_back(atoms.NET_WM_STATE_ABOVE);
  if (state.modal) items.push_back(atoms.NET_WM_STATE_MODAL);
  if (state.offTaskbar) {
    items.push_back(atoms.NET_WM_STATE_SKIP_TASKBAR);
    items.push_back(atoms.NET_WM_STATE_SKIP_PAGER);
  }
  SetAtoms(display, window, atoms.NET_WM_STATE, items);
}

bool ShownMaximized(Display* display, const XAtoms& atoms, Window window) {
  std::vector<long> items = ReadLongs(display, window, atoms.NET_WM_STATE, XA_ATOM);
  auto has = [&](Atom atom) {
    return std::find(items.begin(), items.end(), static_cast<long>(atom)) != items.end();
  };
  return has(atoms.NET_WM_STATE_MAXIMIZED_VERT) && has(atoms.NET_WM_STATE_MAXIMIZED_HORZ);
}

WmState ShownState(Display* display, const XAtoms& atoms, Window window) {
  std::vector<long> items = ReadLongs(display, window, atoms.NET_WM_STATE, XA_ATOM);
  auto has = [&](Atom atom) {
    return std::find(items.begin(), items.end(), static_cast<long>(atom)) != items.end();
  };
  WmState state;
  state.maximized =
      has(atoms.NET_WM_STATE_MAXIMIZED_VERT) && has(atoms.NET_WM_STATE_MAXIMIZED_HORZ);
  state.above = has(atoms.NET_WM_STATE_ABOVE);
  state.modal = has(atoms.NET_WM_STATE_MODAL);
  state.offTaskbar = has(atoms.NET_WM_STATE_SKIP_TASKBAR) && has(atoms.NET_WM_STATE_SKIP_PAGER);
  return state;
}

bool Iconified(Display* display, const XAtoms& atoms, Window window) {
  std::vector<long> items = ReadLongs(display, window, atoms.WM_STATE, atoms.WM_STATE);
  return !items.empty() && items[0] == IconicState;
}

void RequestStateChange(Display* display, const XAtoms& atoms, Window window, WmState given,
                        WmState wanted) {
  constexpr long kRemove = 0;
  constexpr long kAdd = 1;
  constexpr long kFromApplication = 1;
  auto atom = [](Atom a) { return static_cast<long>(a); };
  if (given.maximized != wanted.maximized) {
    SendToWindowManager(display, window, atoms.NET_WM_STATE, wanted.maximized ? kAdd : kRemove,
                        atom(atoms.NET_WM_STATE_MAXIMIZED_VERT),
                        atom(atoms.NET_WM_STATE_MAXIMIZED_HORZ), kFromApplication);
  }
  if (given.above != wanted.above) {
    SendToWindowManager(display, window, atoms.NET_WM_STATE, wanted.above ? kAdd : kRemove,
                        atom(atoms.NET_WM_STATE_ABOVE), 0, kFromApplication);
  }
  if (given.offTaskbar != wanted.offTaskbar) {
    SendToWindowManager(display, window, atoms.NET_WM_STATE, wanted.offTaskbar ? kAdd : kRemove,
                        atom(atoms.NET_WM_STATE_SKIP_TASKBAR),
                        atom(atoms.NET_WM_STATE_SKIP_PAGER), kFromApplication);
  }
  if (given.modal != wanted.modal) {
    SendToWindowManager(display, window, atoms.NET_WM_STATE, wanted.modal ? kAdd : kRemove,
                        atom(atoms.NET_WM_STATE_MODAL), 0, kFromApplication);
  }
}

void SendToWindowManager(Display* display, Window window, Atom type, long a0, long a1, long a2,
                         long a3) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  event.xclient.data.l[0] = a0;
  event.xclient.data.l[1] = a1;
  event.xclient.data.l[2] = a2;
  event.xclient.data.l[3] = a3;
  XSendEvent(display, XDefaultRootWindow(display), False,
             SubstructureNotifyMask | SubstructureRedirectMask, &event);
}

}  // namespace ui::x11
