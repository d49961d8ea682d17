#pragma once
// The atoms the backend speaks, interned in one round trip when the display opens.

#include <X11/Xlib.h>

namespace ui::x11 {

struct XAtoms {
  XAtoms(Display* display, int screen);

  Atom WM_PROTOCOLS;
  Atom WM_DELETE_WINDOW;
  Atom WM_TAKE_FOCUS;
  Atom WM_STATE;
  Atom WM_Sn;  // the selection the window manager of our screen owns
  Atom MANAGER;
  Atom MOTIF_WM_HINTS;
  Atom UTF8_STRING;
  Atom CLIPBOARD;
  Atom TARGETS;
  Atom clipboardProperty;  // where a converted selection is delivered to us
  Atom NET_SUPPORTED;
  Atom NET_SUPPORTING_WM_CHECK;
  Atom NET_WM_NAME;
  Atom NET_WM_WINDOW_TYPE;
  Atom NET_WM_WINDOW_TYPE_NORMAL;
  Atom NET_WM_WINDOW_TYPE_UTILITY;
  Atom NET_WM_WINDOW_TYPE_DIALOG;
  Atom NET_WM_WINDOW_TYPE_DROPDOWN_MENU;
  Atom NET_WM_STATE;
  Atom NET_WM_STATE_MAXIMIZED_VERT;
  Atom NET_WM_STATE_MAXIMIZED_HORZ;
  Atom NET_WM_STATE_ABOVE;
  Atom NET_WM_STATE_MODAL;
  Atom NET_WM_STATE_SKIP_TASKBAR;
  Atom NET_WM_STATE_SKIP_PAGER;
  Atom NET_WM_PID;
  Atom NET_WM_ICON;
  Atom NET_WM_USER_TIME;
  Atom NET_WM_USER_TIME_WINDOW;
  Atom NET_ACTIVE_WINDOW;
  Atom NET_FRAME_EXTENTS;
  Atom NET_REQUEST_FRAME_EXTENTS;
};

}  // namespace ui::x11
