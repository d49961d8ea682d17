#pragma once
// From X key events to the keys and text the controls handle.

#include <X11/Xlib.h>

#include <string>

#include "backend/Backend.h"

namespace ui::x11 {

struct KeyInput {
  Key key = Key::Unknown;
  std::string text;  // UTF-8, for Key::Character
};

// The key of a KeyPress, by the keysym its modifiers select; Unknown for keys the controls do
// not handle.
KeyInput TranslateKey(XKeyEvent& event);

InputState StateFromMask(unsigned int mask);

// The press as a screen reader hears of it: keysym, keycode, modifiers, time and the text it
// types or else the keysym's name ("Tab"). The id is left to the caller.
RawKeyPress DescribeKey(XKeyEvent& event);

}  // namespace ui::x11
