#include "backend/x11/XSharedPixels.h"

#include <cstdint>
#include <string>

#include "backend/x11/XWait.h"
#include "graphics/Bitmap.h"

namespace ui::x11 {

namespace {
// Below this many pixels the socket is as quick, and nothing waits for a completion.
constexpr int64_t kSharedFrom = 128 * 128;
// The extension's minor request number for attaching a segment (its protocol header needs the
// server's own types, so it is not included here).
constexpr int kAttachRequest = 1;
// A server that does not answer a completion in this time is treated as done with the put.
constexpr int kCompletionWaitMs = 1000;

// Only a server on this machine can see our memory: a display name without a host part.
bool LocalDisplay(Display* display) {
  std::string name = XDisplayString(display);
  return !name.empty() && (name[0] == ':' || name.rfind("unix:", 0) == 0);
}

char* Base(const TBitmap& pixels) {
  return const_cast<char*>(reinterpret_cast<const char*>(pixels.ScanLine(0)));
}
}  // namespace

XSharedPixels::XSharedPixels(Display* display) : display_(display) {
  int event = 0, error = 0;
  offered_ = LocalDisplay(display) && XShmQueryExtension(display) &&
             XQueryExtension(display, "MIT-SHM", &majorOpcode_, &event, &error);
  completionEvent_ = XShmGetEventBase(display) + ShmCompletion;
}

bool XSharedPixels::Suits(Drawable drawable, const TBitmap& pixels,
                          const std::vector<TRect>& areas) {
  if (!offered_ || failed_ || pixels.SharedMemoryId() < 0) return false;
  int64_t count = 0;
  for (const TRect& r : areas) count += static_cast<int64_t>(r.Width()) * r.Height();
  return count >= kSharedFrom && Attach(drawable, pixels);
}

bool XSharedPixels::Attach(Drawable drawable, const TBitmap& pixels) {
  auto it = attached_.find(drawable);
  const bool first = it == attached_.end();
  if (!first) {
    Attachment& had = it->second;
    if (had.segment.shmid == pixels.SharedMemoryId() && had.segment.shmaddr == Base(pixels)) {
      return Confirm(had);
    }
    // The bitmap was made anew (the window changed size): the old segment has no other use.
    Detach(had);
  }
  Attachment& now = attached_[drawable];
  now.segment = {};
  now.segment.shmid = pixels.SharedMemoryId();
  now.segment.shmaddr = Base(pixels);
  now.segment.readOnly = True;
  now.confirmed = false;
  XShmAttach(display_, &now.segment);
  // A new size sends the whole window, which is worth the wait.
  return !first && Confirm(now);
}

bool XSharedPixels::Confirm(Attachment& attachment) {
  if (!attachment.confirmed) {
    XSync(display_, False);
    attachment.confirmed = true;
  }
  return !failed_;
}

// Only a segment the server could attach can be let go of.
void XSharedPixels::Detach(Attachment& attachment) {
  if (Confirm(attachment)) XShmDetach(display_, &attachment.segment);
}

void XSharedPixels::Put(Drawable drawable, GC gc, const XImage& image,
                        const std::vector<TRect>& areas) {
  XImage shared = image;
  shared.obdata = reinterpret_cast<char*>(&attached_.at(drawable).segment);
  for (size_t i = 0; i < areas.size(); ++i) {
    const TRect& r = areas[i];
    // Only the last put asks for a completion: the server handles them in order.
    bool last = i + 1 == areas.size();
    XShmPutImage(display_, drawable, gc, &shared, r.Left, r.Top, r.Left, r.Top,
                 static_cast<unsigned>(r.Width()), static_cast<unsigned>(r.Height()),
                 last ? True : False);
  }
  XEvent event;
  WaitForEvent(
      display_, [&](const XEvent& e) { return e.type == completionEvent_; }, event,
      kCompletionWaitMs);
}

void XSharedPixels::Forget(Drawable drawable) {
  auto it = attached_.find(drawable);
  if (it == attached_.end()) return;
  Detach(it->second);
  attached_.erase(it);
}

bool XSharedPixels::HandleEvent(const XEvent& event) {
  // A completion whose put was no longer waited for.
  return offered_ && event.type == completionEvent_;
}

bool XSharedPixels::HandleError(const XErrorEvent& error) {
  if (!offered_ || error.request_code != majorOpcode_ || error.minor_code != kAttachRequest) {
    return false;
  }
  failed_ = true;
  return true;
}

void XSharedPixels::Release() {
  for (auto& [drawable, attachment] : attached_) Detach(attachment);
  attached_.clear();
  XSync(display_, False);
}

}  // namespace ui::x11
