#pragma once
// The CLIPBOARD selection: we own it while our text is on it, serve it to other programs, and
// ask its owner for the text otherwise.

#include <X11/Xlib.h>

#include <string>

#include "backend/x11/XAtoms.h"

namespace ui::x11 {

class XClipboard {
 public:
  // window is an unmapped window of ours that owns the selection and receives conversions.
  XClipboard(Display* display, const XAtoms& atoms, Window window);

  void SetText(const std::string& text, Time time);
  // Our own text while we own the selection; otherwise the owner's, waited for a bounded time
  // (empty when there is none or it does not answer).
  std::string Text(Time time);
  // Serves SelectionRequest and notes SelectionClear; returns whether the event was one.
  bool HandleEvent(const XEvent& event);

 private:
  bool Owned() const;
  void Serve(const XSelectionRequestEvent& request);
  bool Answer(const XSelectionRequestEvent& request, Atom property);
  bool Fetch(Atom target, Time time, std::string& text);

  Display* display_;
  const XAtoms& atoms_;
  Window window_;
  std::string text_;
  bool owned_ = false;
};

}  // namespace ui::x11
