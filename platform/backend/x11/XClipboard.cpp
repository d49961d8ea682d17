#include "backend/x11/XClipboard.h"

#include <X11/Xatom.h>

#include "backend/x11/XProperties.h"
#include "backend/x11/XText.h"
#include "backend/x11/XWait.h"

namespace ui::x11 {

namespace {
constexpr int kAnswerTimeoutMs = 500;

const unsigned char* Bytes(const void* data) {
  return static_cast<const unsigned char*>(data);
}
}  // namespace

XClipboard::XClipboard(Display* display, const XAtoms& atoms, Window window)
    : display_(display), atoms_(atoms), window_(window) {}

void XClipboard::SetText(const std::string& text, Time time) {
  text_ = text;
  XSetSelectionOwner(display_, atoms_.CLIPBOARD, window_, time);
  owned_ = XGetSelectionOwner(display_, atoms_.CLIPBOARD) == window_;
}

bool XClipboard::Owned() const {
  return owned_ && XGetSelectionOwner(display_, atoms_.CLIPBOARD) == window_;
}

std::string XClipboard::Text(Time time) {
  if (Owned()) return text_;
  if (XGetSelectionOwner(display_, atoms_.CLIPBOARD) == None) return {};
  std::string text;
  if (Fetch(atoms_.UTF8_STRING, time, text) || Fetch(XA_STRING, time, text)) return text;
  return {};
}

bool XClipboard::Fetch(Atom target, Time time, std::string& text) {
  XDeleteProperty(display_, window_, atoms_.clipboardProperty);
  XConvertSelection(display_, atoms_.CLIPBOARD, target, atoms_.clipboardProperty, window_, time);
  XEvent event;
  auto isAnswer = [this](const XEvent& e) {
    return e.type == SelectionNotify && e.xselection.requestor == window_ &&
           e.xselection.selection == atoms_.CLIPBOARD;
  };
  if (!WaitForEvent(display_, isAnswer, event, kAnswerTimeoutMs)) return false;
  if (event.xselection.property == None) return false;
  text = ReadText(display_, window_, atoms_.clipboardProperty, atoms_);
  XDeleteProperty(display_, window_, atoms_.clipboardProperty);
  return true;
}

bool XClipboard::HandleEvent(const XEvent& event) {
  if (event.type == SelectionClear && event.xselectionclear.selection == atoms_.CLIPBOARD) {
    owned_ = false;
    return true;
  }
  if (event.type == SelectionRequest) {
    Serve(event.xselectionrequest);
    return true;
  }
  return false;
}

void XClipboard::Serve(const XSelectionRequestEvent& request) {
  // Clients of before ICCCM 2 leave the property out and mean the target's name.
  Atom property = request.property != None ? request.property : request.target;
  bool served = request.selection == atoms_.CLIPBOARD && owned_ && Answer(request, property);
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.property = served ? property : None;
  reply.xselection.time = request.time;
  XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
}

bool XClipboard::Answer(const XSelectionRequestEvent& request, Atom property) {
  if (request.target == atoms_.TARGETS) {
    Atom targets[] = {atoms_.TARGETS, atoms_.UTF8_STRING, XA_STRING};
    XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                    Bytes(targets), 3);
    return true;
  }
  std::string data;
  Atom type = request.target;
  if (request.target == atoms_.UTF8_STRING) {
    data = text_;
  } else if (request.target == XA_STRING) {
    data = Utf8ToLatin1(text_);
  } else {
    return false;
  }
  // Larger text would need the INCR protocol, which we do not speak.
  long limit = XExtendedMaxRequestSize(display_);
  if (limit == 0) limit = XMaxRequestSize(display_);
  if (static_cast<long>(data.size()) > limit * 4 - 64) return false;
  XChangeProperty(display_, request.requestor, property, type, 8, PropModeReplace,
                  Bytes(data.data()), static_cast<int>(data.size()));
  return true;
}

}  // namespace ui::x11
