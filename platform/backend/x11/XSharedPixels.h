#pragma once
// Large puts of pixels go through shared memory (MIT-SHM) when the X server runs on this
// machine. A window's bitmap lives in a shared memory segment (graphics/PixelMemory.h). The
// server attaches it and reads it where it is: no copy on our side, none through the socket.
// Small puts, bitmaps in ordinary memory, and every put where the server offers no shared
// memory or cannot attach, go through the socket.

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <map>
#include <vector>

#include "core/Types.h"

namespace ui {
class TBitmap;
}

namespace ui::x11 {

class XSharedPixels {
 public:
  explicit XSharedPixels(Display* display);
  XSharedPixels(const XSharedPixels&) = delete;
  XSharedPixels& operator=(const XSharedPixels&) = delete;

  // Whether areas of pixels are worth a shared put into drawable and one can be made. A
  // drawable's first large put goes through the socket, while the server attaches the segment
  // for the next ones: a window's first frame does not wait for that.
  bool Suits(Drawable drawable, const TBitmap& pixels, const std::vector<TRect>& areas);
  // Puts areas of pixels into drawable through their segment; returns once the server has
  // read them, so that painting the next frame cannot show in this one. image is the pixels
  // Suits was asked about.
  void Put(Drawable drawable, GC gc, const XImage& image, const std::vector<TRect>& areas);
  // The drawable is gone: the server lets go of the segment it was given from.
  void Forget(Drawable drawable);
  // Whether event is the server's word that a put is done.
  bool HandleEvent(const XEvent& event);
  // An attach that failed (a server on another machine that offers the extension anyway)
  // switches shared puts off instead of ending the program.
  bool HandleError(const XErrorEvent& error);
  // Lets go of every segment; before the display closes.
  void Release();

 private:
  struct Attachment {
    XShmSegmentInfo segment{};
    bool confirmed = false;  // the server's answer to the attach has come
  };
  bool Attach(Drawable drawable, const TBitmap& pixels);
  // Waits for the server's answer to the attach, once; whether it could attach.
  bool Confirm(Attachment& attachment);
  void Detach(Attachment& attachment);

  Display* display_;
  bool offered_ = false;
  int majorOpcode_ = 0;
  int completionEvent_ = 0;
  bool failed_ = false;
  // The segment each drawable's pixels were last put from, as the server has it attached.
  std::map<Drawable, Attachment> attached_;
};

}  // namespace ui::x11
