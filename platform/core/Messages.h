#pragma once
// Window messages: numbers the programs rely on and the message record.

#include <cstdint>

namespace ui {

struct TMessage {
  uint32_t Msg = 0;
  uintptr_t WParam = 0;
  intptr_t LParam = 0;
  intptr_t Result = 0;
};

// Window handles name message targets; a message posted to a handle that has gone away is
// dropped.
using HWND = uint32_t;

constexpr uint32_t WM_ACTIVATE = 0x0006;
constexpr uint32_t WM_CLOSE = 0x0010;
// The control holding the pointer loses it: a press it saw will not be released to it.
constexpr uint32_t WM_CANCELMODE = 0x001F;
constexpr uint32_t WM_QUERYNEWPALETTE = 0x030F;
constexpr uint32_t WM_TIMER = 0x0113;
constexpr uint32_t WM_USER = 0x0400;

// Activation states carried in WParam of WM_ACTIVATE.
constexpr uintptr_t WA_INACTIVE = 0;
constexpr uintptr_t WA_ACTIVE = 1;
constexpr uintptr_t WA_CLICKACTIVE = 2;

// Pointer crossing notifications of the control library.
constexpr uint32_t CM_BASE = 0xB000;
constexpr uint32_t CM_MOUSEENTER = CM_BASE + 19;  // $B013
constexpr uint32_t CM_MOUSELEAVE = CM_BASE + 20;  // $B014

// Focus crossing a container's boundary.
constexpr uint32_t CM_ENTER = CM_BASE + 31;
constexpr uint32_t CM_EXIT = CM_BASE + 32;

}  // namespace ui
