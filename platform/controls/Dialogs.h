#pragma once
// Message boxes: a modal window with a text, an icon and a row of buttons, answered with the
// number of the button pressed, as the window system's own message boxes are.

#include <functional>
#include <string>

namespace ui {

// The buttons.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_RETRYCANCEL = 0x5;
// The icon.
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONHAND = MB_ICONERROR;
constexpr unsigned MB_ICONSTOP = MB_ICONERROR;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONEXCLAMATION = MB_ICONWARNING;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_ICONASTERISK = MB_ICONINFORMATION;
// Which button is the default one, focused and pressed by Enter.
constexpr unsigned MB_DEFBUTTON1 = 0x000;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_DEFBUTTON3 = 0x200;
// Every box is application-modal, stays on top and comes to the front; these ask for no more.
constexpr unsigned MB_APPLMODAL = 0x0;
constexpr unsigned MB_SETFOREGROUND = 0x10000;
constexpr unsigned MB_TOPMOST = 0x40000;

constexpr unsigned MB_TYPEMASK = 0xF;
constexpr unsigned MB_ICONMASK = 0xF0;
constexpr unsigned MB_DEFMASK = 0xF00;

// The answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDRETRY = 4;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows text in a box titled caption, centred on the screen, with the buttons and the icon that
// flags name, and returns the number of the button pressed. Escape and closing the box answer
// Cancel where there is such a button, else No, else OK. While the box is up the loop goes on
// (painting, timers) but the other forms take no input.
int MessageBox(const std::string& text, const std::string& caption, unsigned flags = MB_OK);

struct MessageBoxRequest {
  std::string text;
  std::string caption;
  unsigned flags = MB_OK;
};
using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;

// Lets handler answer every message box instead of showing it (for tests that must not wait
// for a person); returns the handler it replaces. An empty handler shows boxes again.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace ui
