#include "backend/x11/XKeyboard.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "backend/x11/XText.h"

namespace ui::x11 {

namespace {
Key NamedKey(KeySym sym) {
  switch (sym) {
    case XK_Return:
    case XK_KP_Enter: return Key::Enter;
    case XK_Escape: return Key::Escape;
    case XK_Tab:
    case XK_ISO_Left_Tab: return Key::Tab;
    case XK_BackSpace: return Key::Backspace;
    case XK_Delete:
    case XK_KP_Delete: return Key::Delete;
    case XK_Left:
    case XK_KP_Left: return Key::Left;
    case XK_Right:
    case XK_KP_Right: return Key::Right;
    case XK_Up:
    case XK_KP_Up: return Key::Up;
    case XK_Down:
    case XK_KP_Down: return Key::Down;
    case XK_Home:
    case XK_KP_Home: return Key::Home;
    case XK_End:
    case XK_KP_End: return Key::End;
    case XK_Page_Up:
    case XK_KP_Page_Up: return Key::PageUp;
    case XK_Page_Down:
    case XK_KP_Page_Down: return Key::PageDown;
    case XK_F4: return Key::F4;
    case XK_F6: return Key::F6;
    case XK_F10: return Key::F10;
    case XK_Alt_L:
    case XK_Alt_R: return Key::Alt;
    default: return Key::Unknown;
  }
}

// The text a keysym stands for: Latin-1 keysyms are their own code points, and keysyms from
// 0x01000000 up carry a Unicode code point.
std::string KeysymText(KeySym sym) {
  if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF)) {
    return EncodeUtf8(static_cast<char32_t>(sym));
  }
  if ((sym & 0xFF000000) == 0x01000000) {
    char32_t c = static_cast<char32_t>(sym & 0x00FFFFFF);
    if (c >= 0x20 && c != 0x7F) return EncodeUtf8(c);
  }
  return {};
}
}  // namespace

KeyInput TranslateKey(XKeyEvent& event) {
  char buffer[16];
  KeySym sym = NoSymbol;
  int length = XLookupString(&event, buffer, sizeof buffer, &sym, nullptr);
  if (Key named = NamedKey(sym); named != Key::Unknown) return {named, {}};
  std::string text = KeysymText(sym);
  // Keypad digits and the like have keysyms of their own but type plain characters.
  if (text.empty() && length == 1 && static_cast<unsigned char>(buffer[0]) >= 0x20 &&
      buffer[0] != 0x7F) {
    text = Latin1ToUtf8(std::string_view(buffer, 1));
  }
  if (text.empty()) return {};
  return {Key::Character, text};
}

RawKeyPress DescribeKey(XKeyEvent& event) {
  char buffer[16];
  KeySym sym = NoSymbol;
  XLookupString(&event, buffer, sizeof buffer, &sym, nullptr);
  RawKeyPress key;
  key.keysym = static_cast<uint32_t>(sym);
  key.keycode = event.keycode;
  key.modifiers = event.state;
  key.time = static_cast<uint32_t>(event.time);
  key.text = KeysymText(sym);
  key.typesText = !key.text.empty() && NamedKey(sym) == Key::Unknown;
  if (!key.typesText) {
    const char* name = XKeysymToString(sym);
    key.text = name != nullptr ? name : "";
  }
  return key;
}

InputState StateFromMask(unsigned int mask) {
  InputState state;
  state.shift = (mask & ShiftMask) != 0;
  state.ctrl = (mask & ControlMask) != 0;
  state.alt = (mask & Mod1Mask) != 0;
  return state;
}

}  // namespace ui::x11
