#include "backend/x11/XAtoms.h"

#include <iterator>
#include <string>

namespace ui::x11 {

namespace {
struct AtomName {
  Atom XAtoms::*member;
  const char* name;
};

#define UI_X11_ATOM(name) {&XAtoms::name, #name}
#define UI_X11_NET_ATOM(name) {&XAtoms::name, "_" #name}
const AtomName kAtomNames[] = {
    UI_X11_ATOM(WM_PROTOCOLS),
    UI_X11_ATOM(WM_DELETE_WINDOW),
    UI_X11_ATOM(WM_TAKE_FOCUS),
    UI_X11_ATOM(WM_STATE),
    UI_X11_ATOM(MANAGER),
    {&XAtoms::MOTIF_WM_HINTS, "_MOTIF_WM_HINTS"},
    UI_X11_ATOM(UTF8_STRING),
    UI_X11_ATOM(CLIPBOARD),
    UI_X11_ATOM(TARGETS),
    {&XAtoms::clipboardProperty, "UI_CLIPBOARD_TRANSFER"},
    UI_X11_NET_ATOM(NET_SUPPORTED),
    UI_X11_NET_ATOM(NET_SUPPORTING_WM_CHECK),
    UI_X11_NET_ATOM(NET_WM_NAME),
    UI_X11_NET_ATOM(NET_WM_WINDOW_TYPE),
    UI_X11_NET_ATOM(NET_WM_WINDOW_TYPE_NORMAL),
    UI_X11_NET_ATOM(NET_WM_WINDOW_TYPE_UTILITY),
    UI_X11_NET_ATOM(NET_WM_WINDOW_TYPE_DIALOG),
    UI_X11_NET_ATOM(NET_WM_WINDOW_TYPE_DROPDOWN_MENU),
    UI_X11_NET_ATOM(NET_WM_STATE),
    UI_X11_NET_ATOM(NET_WM_STATE_MAXIMIZED_VERT),
    UI_X11_NET_ATOM(NET_WM_STATE_MAXIMIZED_HORZ),
    UI_X11_NET_ATOM(NET_WM_STATE_ABOVE),
    UI_X11_NET_ATOM(NET_WM_STATE_MODAL),
    UI_X11_NET_ATOM(NET_WM_STATE_SKIP_TASKBAR),
    UI_X11_NET_ATOM(NET_WM_STATE_SKIP_PAGER),
    UI_X11_NET_ATOM(NET_WM_PID),
    UI_X11_NET_ATOM(NET_WM_ICON),
    UI_X11_NET_ATOM(NET_WM_USER_TIME),
    UI_X11_NET_ATOM(NET_WM_USER_TIME_WINDOW),
    UI_X11_NET_ATOM(NET_ACTIVE_WINDOW),
    UI_X11_NET_ATOM(NET_FRAME_EXTENTS),
    UI_X11_NET_ATOM(NET_REQUEST_FRAME_EXTENTS),
};
#undef UI_X11_ATOM
#undef UI_X11_NET_ATOM
}  // namespace

XAtoms::XAtoms(Display* display, int screen) {
  constexpr int kCount = static_cast<int>(std::size(kAtomNames));
  // The window manager's selection is the screen's: WM_S0 on screen 0.
  std::string selection = "WM_S" + std::to_string(screen);
  char* names[kCount + 1];
  Atom atoms[kCount + 1];
  for (int i = 0; i < kCount; ++i) names[i] = const_cast<char*>(kAtomNames[i].name);
  names[kCount] = selection.data();
  XInternAtoms(display, names, kCount + 1, False, atoms);
  for (int i = 0; i < kCount; ++i) this->*kAtomNames[i].member = atoms[i];
  WM_Sn = atoms[kCount];
}

}  // namespace ui::x11
