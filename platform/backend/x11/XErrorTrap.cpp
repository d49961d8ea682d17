#include "backend/x11/XErrorTrap.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "core/Exceptions.h"

namespace ui::x11 {

namespace {
std::map<Display*, XErrorTrap*>& Traps() {
  static std::map<Display*, XErrorTrap*> traps;
  return traps;
}

// Connections the backend does not own (a test's own, say) keep the handler they had.
XErrorHandler previousHandler = nullptr;

std::string RequestName(Display* display, int major) {
  char name[128] = "";
  std::string code = std::to_string(major);
  XGetErrorDatabaseText(display, "XRequest", code.c_str(), "", name, sizeof name);
  return name[0] != '\0' ? std::string(name) + " (" + code + ")" : "request " + code;
}
}  // namespace

void XErrorTrap::InstallHandlers() {
  // Someone may have put in a handler of their own since the last trap was made.
  XErrorHandler previous = XSetErrorHandler(&XErrorTrap::OnError);
  if (previous != &XErrorTrap::OnError) previousHandler = previous;
  XSetIOErrorHandler(&XErrorTrap::OnConnectionLost);
}

XErrorTrap::XErrorTrap(Display* display, std::function<bool(const XErrorEvent&)> harmless)
    : display_(display), harmless_(std::move(harmless)) {
  InstallHandlers();
  Traps()[display] = this;
}

XErrorTrap::~XErrorTrap() { Traps().erase(display_); }

int XErrorTrap::OnError(Display* display, XErrorEvent* event) {
  auto it = Traps().find(display);
  if (it != Traps().end()) {
    it->second->Record(*event);
  } else if (previousHandler != nullptr) {
    previousHandler(display, event);
  }
  return 0;
}

void XErrorTrap::Record(const XErrorEvent& event) {
  if (!pending_.empty() || harmless_(event)) return;
  char text[256] = "";
  XGetErrorText(display_, event.error_code, text, sizeof text);
  char resource[32];
  std::snprintf(resource, sizeof resource, "0x%lx", event.resourceid);
  pending_ = "X error " + std::string(text) + " in " + RequestName(display_, event.request_code) +
             " on resource " + resource;
}

void XErrorTrap::ThrowIfError() {
  if (pending_.empty()) return;
  std::string message = std::move(pending_);
  pending_.clear();
  throw Exception(message);
}

int XErrorTrap::OnConnectionLost(Display* display) {
  // Xlib cannot go on with this connection, and unwinding through it is not safe: report and
  // end here.
  std::fprintf(stderr,
               "Lost the connection to the X display '%s' (the X server closed it or went "
               "away). The program cannot go on.\n",
               XDisplayString(display));
  std::fflush(nullptr);
  std::_Exit(EXIT_FAILURE);
}

}  // namespace ui::x11
