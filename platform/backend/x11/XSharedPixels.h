#pragma once
// Large puts of pixels through a shared memory segment (MIT-SHM) when the X server runs on
// this machine: the server reads the pixels where they are instead of through the socket.
// Small puts, and every put where the server offers no shared memory, go through the socket.

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstddef>
#include <vector>

#include "core/Types.h"

namespace ui {
class TBitmap;
}

namespace ui::x11 {

class XSharedPixels {
 public:
  explicit XSharedPixels(Display* display);
  ~XSharedPixels();
  XSharedPixels(const XSharedPixels&) = delete;
  XSharedPixels& operator=(const XSharedPixels&) = delete;

  // Whether areas of pixels are worth a shared put and one can be made.
  bool Suits(const TBitmap& pixels, const std::vector<TRect>& areas);
  // Puts areas of pixels into drawable through the segment. image describes pixels' layout.
  void Put(Drawable drawable, GC gc, const TBitmap& pixels, const XImage& image,
           const std::vector<TRect>& areas);
  // Whether event is the server's word that a put is done; the segment is free again then.
  bool HandleEvent(const XEvent& event);
  // An attach that failed (a server on another machine that offers the extension anyway)
  // switches the segment off instead of ending the program.
  bool HandleError(const XErrorEvent& error);
  // Lets go of the segment; before the display closes.
  void Release();

 private:
  bool Reserve(size_t bytes);
  void WaitUntilFree();

  Display* display_;
  bool offered_ = false;
  int majorOpcode_ = 0;
  int completionEvent_ = 0;
  bool failed_ = false;
  XShmSegmentInfo segment_{};
  size_t size_ = 0;
  bool busy_ = false;  // a put is on its way and the server may still read the segment
};

}  // namespace ui::x11
