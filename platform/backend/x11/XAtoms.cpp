#include "backend/x11/XAtoms.h"

#include <iterator>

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
    UI_X11_NET_ATOM(NET_WM_WINDOW_TYPE_DROPDOWN_MENU),
    UI_X11_NET_ATOM(NET_WM_STATE),
    UI_X11_NET_ATOM(NET_WM_STATE_MAXIMIZED_VERT),
    UI_X11_NET_ATOM(NET_WM_STATE_MAXIMIZED_HORZ),
    UI_X11_NET_ATOM(NET_WM_STATE_ABOVE),
    UI_X11_NET_ATOM(NET_ACTIVE_WINDOW),
    UI_X11_NET_ATOM(NET_FRAME_EXTENTS),
    UI_X11_NET_ATOM(NET_REQUEST_FRAME_EXTENTS),
};
#undef UI_X11_ATOM
#undef UI_X11_NET_ATOM
}  // namespace

XAtoms::XAtoms(Display* display) {
  constexpr int kCount = static_cast<int>(std::size(kAtomNames));
  char* names[kCount];
  Atom atoms[kCount];
  for (int i = 0; i < kCount; ++i) names[i] = const_cast<char*>(kAtomNames[i].name);
  XInternAtoms(display, names, kCount, False, atoms);
  for (int i = 0; i < kCount; ++i) this->*kAtomNames[i].member = atoms[i];
}

}  // namespace ui::x11
