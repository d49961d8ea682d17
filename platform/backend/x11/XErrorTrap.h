#pragma once
// Xlib reports protocol errors to a process-wide handler, long after the request that caused
// them. The trap records the first error of its display. The backend throws it as an exception
// from the operation or the next wait. A lost connection ends the program: nothing can be done
// without it.

#include <X11/Xlib.h>

#include <functional>
#include <string>

namespace ui::x11 {

class XErrorTrap {
 public:
  // harmless tells which errors are expected races and may be dropped.
  XErrorTrap(Display* display, std::function<bool(const XErrorEvent&)> harmless);
  ~XErrorTrap();
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;

  // Puts in the process-wide handlers; a connection without a trap keeps the handler it had.
  static void InstallHandlers();

  // Throws ui::Exception with the first error recorded since the last call, if any.
  void ThrowIfError();

 private:
  static int OnError(Display* display, XErrorEvent* event);
  static int OnConnectionLost(Display* display);
  void Record(const XErrorEvent& event);

  Display* display_;
  std::function<bool(const XErrorEvent&)> harmless_;
  std::string pending_;
};

}  // namespace ui::x11
