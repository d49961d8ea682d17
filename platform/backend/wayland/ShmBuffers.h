#pragma once
// A surface's shared-memory buffers. The compositor reads a buffer until it releases it, so a
// frame goes into a free one; each buffer remembers what changed since it was last written,
// so that only that is copied into it.

#include <wayland-client.h>

#include <memory>
#include <vector>

#include "core/RectSet.h"
#include "core/Types.h"

namespace ui {
class TBitmap;
}

namespace ui::wl {

class ShmBuffers {
 public:
  explicit ShmBuffers(wl_shm* shm) : shm_(shm) {}
  ~ShmBuffers();
  ShmBuffers(const ShmBuffers&) = delete;
  ShmBuffers& operator=(const ShmBuffers&) = delete;

  // A free buffer holding pixels, at least in areas and wherever it was behind; nullptr when
  // every buffer is with the compositor and no more may be made. A new size starts afresh.
  wl_buffer* Fill(const TBitmap& pixels, const std::vector<TRect>& areas);
  // Whether a buffer can be filled now.
  bool AnyFree() const;

 private:
  struct Buffer {
    wl_buffer* buffer = nullptr;
    void* data = nullptr;
    size_t bytes = 0;
    bool busy = false;      // attached, not yet released
    bool wholeStale = true; // never written
    TRectSet stale;         // what changed since it was written
  };
  std::unique_ptr<Buffer> Make(int width, int height);
  void Drop(Buffer& b);

  wl_shm* shm_;
  TSize size_;
  std::vector<std::unique_ptr<Buffer>> buffers_;
};

}  // namespace ui::wl
