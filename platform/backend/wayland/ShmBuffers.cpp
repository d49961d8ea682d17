/*
 * Copies a window's bitmap into shared memory that the compositor reads, reusing up to three
 * buffers of one size. Fill takes a buffer that is not busy, brings it up to date and notes the
 * new areas as stale in the others. The release event clears busy, so events have to be dispatched
 * between frames for a buffer to become free again.
 */
#include "backend/wayland/ShmBuffers.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "core/Exceptions.h"
#include "graphics/Bitmap.h"

namespace ui::wl {

namespace {
// Two suffice while the compositor releases the one before; a third covers a slow release.
constexpr size_t kMaxBuffers = 3;

// The area must lie inside the bitmap. Rows in the buffer are packed at the stride Make uses: at
// width 100, pixel (10, 2) is at byte 2 * 400 + 40 = 840.
void CopyArea(const TBitmap& pixels, void* data, const TRect& area) {
  const size_t stride = static_cast<size_t>(pixels.Width()) * 4;
  auto* target = static_cast<uint8_t*>(data);
  for (int y = area.Top; y < area.Bottom; ++y) {
    std::memcpy(target + static_cast<size_t>(y) * stride + static_cast<size_t>(area.Left) * 4,
                pixels.ScanLine(y) + area.Left * 4, static_cast<size_t>(area.Width()) * 4);
  }
}
}  // namespace

ShmBuffers::~ShmBuffers() {
  for (auto& b : buffers_) Drop(*b);
}

// Destroying the wl_buffer also ends its listener, which holds a pointer to this Buffer, so the
// Buffer can be freed afterwards.
void ShmBuffers::Drop(Buffer& b) {
  if (b.buffer != nullptr) wl_buffer_destroy(b.buffer);
  if (b.data != nullptr) munmap(b.data, b.bytes);
  b.buffer = nullptr;
  b.data = nullptr;
}

std::unique_ptr<ShmBuffers::Buffer> ShmBuffers::Make(int width, int height) {
  static const wl_buffer_listener listener = {
      .release = [](void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; }};
  auto b = std::make_unique<Buffer>();
  const int stride = width * 4;
  b->bytes = static_cast<size_t>(stride) * static_cast<size_t>(height);
  const int fd = memfd_create("boardaid-pixels", MFD_CLOEXEC);
  if (fd < 0) throw Exception("Cannot make shared memory for a window's pixels");
  if (ftruncate(fd, static_cast<off_t>(b->bytes)) != 0) {
    close(fd);
    throw Exception("Cannot size shared memory for a window's pixels");
  }
  void* data = mmap(nullptr, b->bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (data == MAP_FAILED) {
    close(fd);
    throw Exception("Cannot map shared memory for a window's pixels");
  }
  b->data = data;
  wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<int32_t>(b->bytes));
  b->buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
  // The wl_buffer and the mapping keep the memory alive, and libwayland duplicates the descriptor
  // for sending, so pool and descriptor can both go now.
  wl_shm_pool_destroy(pool);
  close(fd);
  // The listener keeps this address. It stays valid when buffers_ grows, because the vector holds
  // pointers and not the Buffers themselves.
  wl_buffer_add_listener(b->buffer, &listener, b.get());
  return b;
}

bool ShmBuffers::AnyFree() const {
  if (buffers_.size() < kMaxBuffers) return true;
  for (const auto& b : buffers_) {
    if (!b->busy) return true;
  }
  return false;
}

wl_buffer* ShmBuffers::Fill(const TBitmap& pixels, const std::vector<TRect>& areas) {
  const TSize size{pixels.Width(), pixels.Height()};
  if (size != size_) {
    // Buffers the compositor still reads are destroyed all the same: it keeps their pixels.
    for (auto& b : buffers_) Drop(*b);
    buffers_.clear();
    size_ = size;
  }
  Buffer* chosen = nullptr;
  for (auto& b : buffers_) {
    if (!b->busy) {
      chosen = b.get();
      break;
    }
  }
  if (chosen == nullptr) {
    if (buffers_.size() >= kMaxBuffers) return nullptr;
    buffers_.push_back(Make(size.cx, size.cy));
    chosen = buffers_.back().get();
  }
  const TRect whole{0, 0, size.cx, size.cy};
  if (chosen->wholeStale) {
    CopyArea(pixels, chosen->data, whole);
  } else {
    // If buffer A was written in frame 1 and B in frame 2, A's stale set holds frame 2's areas.
    // Frame 3 in A then copies those together with its own.
    TRectSet copy = chosen->stale;
    for (const TRect& r : areas) copy.Add(r);
    copy.Intersect(whole);
    for (const TRect& r : copy.Rects()) CopyArea(pixels, chosen->data, r);
  }
  chosen->wholeStale = false;
  chosen->stale.Clear();
  chosen->busy = true;
  for (auto& b : buffers_) {
    if (b.get() == chosen) continue;
    // The other buffers learn of a change only here, so areas must list everything that changed
    // since the last call.
    for (const TRect& r : areas) b->stale.Add(r);
  }
  return chosen->buffer;
}

}  // namespace ui::wl
