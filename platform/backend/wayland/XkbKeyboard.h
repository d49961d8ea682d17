#pragma once
// The compositor's keymap through xkbcommon: key codes to our keys and their text, modifier
// state, dead keys through the locale's compose table, and the repeat the client does itself.

#include <cstdint>
#include <optional>
#include <string>

#include "backend/Backend.h"

struct xkb_context;
struct xkb_keymap;
struct xkb_state;
struct xkb_compose_table;
struct xkb_compose_state;

namespace ui::wl {

struct KeyInput {
  Key key = Key::Unknown;
  std::string text;  // for Key::Character
};

class XkbKeyboard {
 public:
  XkbKeyboard();
  ~XkbKeyboard();
  XkbKeyboard(const XkbKeyboard&) = delete;
  XkbKeyboard& operator=(const XkbKeyboard&) = delete;

  // A keymap in the text format (wl_keyboard.keymap); the old one stays if it does not compile.
  bool SetKeymap(const char* text, size_t size);
  void SetModifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group);
  // A key pressed (evdev code): what it means, Unknown for nothing of ours (a modifier other
  // than Alt, a dead key waiting for the next one).
  KeyInput Press(uint32_t evdevCode);
  bool Repeats(uint32_t evdevCode) const;
  InputState State() const;

 private:
  xkb_context* context_;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
  xkb_compose_table* composeTable_ = nullptr;
  xkb_compose_state* compose_ = nullptr;
};

// Key repeat, done by the client at the rate the compositor gives.
class KeyRepeat {
 public:
  void SetRate(int32_t perSecond, int32_t delayMs);
  void Pressed(uint32_t evdevCode, int64_t nowMs);
  void Released(uint32_t evdevCode);
  void Stop() { key_.reset(); }
  // The key to repeat now, if its time has come; moves on to its next time.
  std::optional<uint32_t> Due(int64_t nowMs);
  // When the next repeat is due, if one is.
  std::optional<int64_t> NextDue() const;

 private:
  int32_t rate_ = 25;
  int32_t delayMs_ = 600;
  std::optional<uint32_t> key_;
  int64_t nextMs_ = 0;
};

}  // namespace ui::wl
