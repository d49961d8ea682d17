/*
 * Turns evdev key codes into named keys or UTF-8 text and times the repeats of a held key.
 * SetKeymap has to succeed before Press gives anything; until then Press returns Unknown and State
 * reports no modifiers. Press only reads the modifier state, which changes through SetModifiers
 * alone, but it does advance the compose state, so each call counts as one keystroke. KeyRepeat
 * shares nothing with the keyboard: it holds one key code and a due time, on whatever clock its
 * caller passes in.
 */
#include "backend/wayland/XkbKeyboard.h"

#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdlib>

namespace ui::wl {

namespace {
constexpr uint32_t kEvdevOffset = 8;  // xkb key codes are evdev codes plus 8

// The keypad's navigation symbols share the main keys' meanings. With Num Lock on, the keypad
// gives digit symbols instead, which are not listed and so become text.
Key NamedKey(xkb_keysym_t sym) {
  switch (sym) {
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter: return Key::Enter;
    case XKB_KEY_Escape: return Key::Escape;
    case XKB_KEY_Tab:
    case XKB_KEY_ISO_Left_Tab: return Key::Tab;
    case XKB_KEY_BackSpace: return Key::Backspace;
    case XKB_KEY_Delete:
    case XKB_KEY_KP_Delete: return Key::Delete;
    case XKB_KEY_Left:
    case XKB_KEY_KP_Left: return Key::Left;
    case XKB_KEY_Right:
    case XKB_KEY_KP_Right: return Key::Right;
    case XKB_KEY_Up:
    case XKB_KEY_KP_Up: return Key::Up;
    case XKB_KEY_Down:
    case XKB_KEY_KP_Down: return Key::Down;
    case XKB_KEY_Home:
    case XKB_KEY_KP_Home: return Key::Home;
    case XKB_KEY_End:
    case XKB_KEY_KP_End: return Key::End;
    case XKB_KEY_Page_Up:
    case XKB_KEY_KP_Page_Up: return Key::PageUp;
    case XKB_KEY_Page_Down:
    case XKB_KEY_KP_Page_Down: return Key::PageDown;
    case XKB_KEY_F4: return Key::F4;
    case XKB_KEY_F10: return Key::F10;
    case XKB_KEY_Alt_L:
    case XKB_KEY_Alt_R: return Key::Alt;
    default: return Key::Unknown;
  }
}

// Control characters are keys, not text.
bool Printable(const std::string& text) {
  // The cast matters where char is signed: the first byte of "é" is 0xC3, which would compare as
  // negative and be refused.
  return !text.empty() && static_cast<unsigned char>(text[0]) >= 0x20 && text != "\x7f";
}

// xkbcommon counts the ending NUL here: "a" returns 2 and yields one byte, while 0 (no text) and
// -1 (buffer too small) yield an empty string.
std::string Utf8Of(xkb_keysym_t sym) {
  char buffer[8];
  int n = xkb_keysym_to_utf8(sym, buffer, sizeof buffer);
  return n > 1 ? std::string(buffer, static_cast<size_t>(n - 1)) : std::string();
}

// The usual locale precedence; a variable set to nothing counts as unset.
const char* ComposeLocale() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}
}  // namespace

XkbKeyboard::XkbKeyboard() : context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {
  if (context_ == nullptr) return;
  composeTable_ = xkb_compose_table_new_from_locale(context_, ComposeLocale(),
                                                    XKB_COMPOSE_COMPILE_NO_FLAGS);
  // Without a compose table compose_ stays null, and Press goes straight to the plain key lookup.
  if (composeTable_ != nullptr) {
    compose_ = xkb_compose_state_new(composeTable_, XKB_COMPOSE_STATE_NO_FLAGS);
  }
}

XkbKeyboard::~XkbKeyboard() {
  xkb_compose_state_unref(compose_);
  xkb_compose_table_unref(composeTable_);
  xkb_state_unref(state_);
  xkb_keymap_unref(keymap_);
  xkb_context_unref(context_);
}

bool XkbKeyboard::SetKeymap(const char* text, size_t size) {
  if (context_ == nullptr) return false;
  // The shared text ends with a NUL that is part of its size.
  while (size > 0 && text[size - 1] == '\0') --size;
  xkb_keymap* keymap = xkb_keymap_new_from_buffer(context_, text, size, XKB_KEYMAP_FORMAT_TEXT_V1,
                                                  XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (keymap == nullptr) return false;
  xkb_state* state = xkb_state_new(keymap);
  if (state == nullptr) {
    xkb_keymap_unref(keymap);
    return false;
  }
  // The old pair is let go only once both new objects exist, so a failure above leaves the
  // keyboard working. A half-typed compose sequence is dropped with the old keymap.
  xkb_state_unref(state_);
  xkb_keymap_unref(keymap_);
  keymap_ = keymap;
  state_ = state;
  if (compose_ != nullptr) xkb_compose_state_reset(compose_);
  return true;
}

void XkbKeyboard::SetModifiers(uint32_t depressed, uint32_t latched, uint32_t locked,
                               uint32_t group) {
  // The compositor's group is passed as the locked layout; the zeros are the depressed and latched
  // ones.
  if (state_ != nullptr) xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
}

KeyInput XkbKeyboard::Press(uint32_t evdevCode) {
  if (state_ == nullptr) return {};
  const xkb_keycode_t code = evdevCode + kEvdevOffset;
  xkb_keysym_t sym = xkb_state_key_get_one_sym(state_, code);
  // Modifier symbols are ignored by the feed, so pressing Shift between a dead key and its letter
  // does not break the sequence.
  if (compose_ != nullptr && xkb_compose_state_feed(compose_, sym) == XKB_COMPOSE_FEED_ACCEPTED) {
    switch (xkb_compose_state_get_status(compose_)) {
      case XKB_COMPOSE_COMPOSING: return {};
      // The key that breaks a sequence is swallowed with it.
      case XKB_COMPOSE_CANCELLED:
        xkb_compose_state_reset(compose_);
        return {};
      case XKB_COMPOSE_COMPOSED: {
        char buffer[64];
        const int n = xkb_compose_state_get_utf8(compose_, buffer, sizeof buffer);
        const xkb_keysym_t composed = xkb_compose_state_get_one_sym(compose_);
        // The reset clears the result, so text and symbol are read first.
        xkb_compose_state_reset(compose_);
        std::string text = n > 0 ? std::string(buffer, static_cast<size_t>(n)) : Utf8Of(composed);
        if (Printable(text)) return {Key::Character, text};
        return {NamedKey(composed), {}};
      }
      case XKB_COMPOSE_NOTHING: break;
    }
  }
  // Named keys go before text, since Enter or Tab would also give a control character.
  if (Key named = NamedKey(sym); named != Key::Unknown) return {named, {}};
  char buffer[64];
  const int n = xkb_state_key_get_utf8(state_, code, buffer, sizeof buffer);
  std::string text = n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
  // With Ctrl held xkbcommon gives control characters; the controls want the letter.
  if (!Printable(text)) text = Utf8Of(sym);
  if (!Printable(text)) return {};
  return {Key::Character, text};
}

bool XkbKeyboard::Repeats(uint32_t evdevCode) const {
  return keymap_ != nullptr && xkb_keymap_key_repeats(keymap_, evdevCode + kEvdevOffset);
}

InputState XkbKeyboard::State() const {
  InputState state;
  if (state_ == nullptr) return state;
  auto active = [&](const char* name) {
    // A modifier the keymap lacks gives -1, which counts as not held.
    return xkb_state_mod_name_is_active(state_, name, XKB_STATE_MODS_EFFECTIVE) > 0;
  };
  state.shift = active(XKB_MOD_NAME_SHIFT);
  state.ctrl = active(XKB_MOD_NAME_CTRL);
  state.alt = active(XKB_MOD_NAME_ALT);
  return state;
}

// A rate of 0 turns repeat off; dropping the key here also keeps Due from dividing by zero.
void KeyRepeat::SetRate(int32_t perSecond, int32_t delayMs) {
  rate_ = perSecond;
  delayMs_ = delayMs;
  if (rate_ <= 0) key_.reset();
}

void KeyRepeat::Pressed(uint32_t evdevCode, int64_t nowMs) {
  if (rate_ <= 0) return;
  key_ = evdevCode;
  nextMs_ = nowMs + delayMs_;
}

void KeyRepeat::Released(uint32_t evdevCode) {
  // Releasing an earlier key leaves the latest one repeating.
  if (key_ == evdevCode) key_.reset();
}

std::optional<uint32_t> KeyRepeat::Due(int64_t nowMs) {
  if (!key_ || nowMs < nextMs_) return std::nullopt;
  // At 25 per second the step is 40 ms; above 1000 the division gives 0, so at least 1 ms is kept.
  // Due at 1600 but asked at 1700, the next time is 1640, then moved to 1700.
  nextMs_ += std::max<int64_t>(1, 1000 / rate_);
  // A loop that was busy does not make up for the repeats it missed.
  if (nextMs_ < nowMs) nextMs_ = nowMs;
  return key_;
}

std::optional<int64_t> KeyRepeat::NextDue() const {
  if (!key_) return std::nullopt;
  return nextMs_;
}

}  // namespace ui::wl
