#include "backend/x11/XSharedPixels.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdint>
#include <cstring>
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
}  // namespace

XSharedPixels::XSharedPixels(Display* display) : display_(display) {
  int event = 0, error = 0;
  offered_ = LocalDisplay(display) && XShmQueryExtension(display) &&
             XQueryExtension(display, "MIT-SHM", &majorOpcode_, &event, &error);
  completionEvent_ = XShmGetEventBase(display) + ShmCompletion;
}

XSharedPixels::~XSharedPixels() {
  // The display is closed by then; a segment still attached goes with the connection.
  if (segment_.shmaddr != nullptr) shmdt(segment_.shmaddr);
}

bool XSharedPixels::Suits(const TBitmap& pixels, const std::vector<TRect>& areas) {
  if (!offered_ || failed_) return false;
  int64_t count = 0;
  for (const TRect& r : areas) count += static_cast<int64_t>(r.Width()) * r.Height();
  if (count < kSharedFrom) return false;
  return Reserve(static_cast<size_t>(pixels.Width()) * static_cast<size_t>(pixels.Height()) * 4);
}

bool XSharedPixels::Reserve(size_t bytes) {
  if (bytes <= size_ && segment_.shmaddr != nullptr) return true;
  Release();
  int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) {
    failed_ = true;
    return false;
  }
  void* address = shmat(id, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    shmctl(id, IPC_RMID, nullptr);
    failed_ = true;
    return false;
  }
  segment_.shmid = id;
  segment_.shmaddr = static_cast<char*>(address);
  segment_.readOnly = True;
  XShmAttach(display_, &segment_);
  // The answer tells whether the server could attach; the segment then goes away by itself
  // once both sides have let go of it.
  XSync(display_, False);
  shmctl(id, IPC_RMID, nullptr);
  if (failed_) {
    shmdt(segment_.shmaddr);
    segment_ = {};
    return false;
  }
  size_ = bytes;
  return true;
}

void XSharedPixels::Release() {
  if (segment_.shmaddr == nullptr) return;
  WaitUntilFree();
  if (!failed_) XShmDetach(display_, &segment_);
  XSync(display_, False);
  shmdt(segment_.shmaddr);
  segment_ = {};
  size_ = 0;
}

void XSharedPixels::WaitUntilFree() {
  if (!busy_) return;
  XEvent event;
  WaitForEvent(
      display_, [&](const XEvent& e) { return e.type == completionEvent_; }, event,
      kCompletionWaitMs);
  busy_ = false;
}

void XSharedPixels::Put(Drawable drawable, GC gc, const TBitmap& pixels, const XImage& image,
                        const std::vector<TRect>& areas) {
  WaitUntilFree();
  XImage shared = image;
  shared.data = segment_.shmaddr;
  shared.obdata = reinterpret_cast<char*>(&segment_);
  const size_t row = static_cast<size_t>(image.bytes_per_line);
  for (const TRect& r : areas) {
    for (int y = r.Top; y < r.Bottom; ++y) {
      std::memcpy(segment_.shmaddr + row * static_cast<size_t>(y) + static_cast<size_t>(r.Left) * 4,
                  pixels.ScanLine(y) + r.Left * 4, static_cast<size_t>(r.Width()) * 4);
    }
  }
  for (size_t i = 0; i < areas.size(); ++i) {
    const TRect& r = areas[i];
    // Only the last put asks for a completion: the server handles them in order.
    bool last = i + 1 == areas.size();
    XShmPutImage(display_, drawable, gc, &shared, r.Left, r.Top, r.Left, r.Top,
                 static_cast<unsigned>(r.Width()), static_cast<unsigned>(r.Height()),
                 last ? True : False);
  }
  busy_ = true;
}

bool XSharedPixels::HandleEvent(const XEvent& event) {
  if (!offered_ || event.type != completionEvent_) return false;
  busy_ = false;
  return true;
}

bool XSharedPixels::HandleError(const XErrorEvent& error) {
  if (!offered_ || error.request_code != majorOpcode_ || error.minor_code != kAttachRequest) {
    return false;
  }
  failed_ = true;
  return true;
}

}  // namespace ui::x11
