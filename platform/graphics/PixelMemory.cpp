#include "graphics/PixelMemory.h"

#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>

#include <new>

#include "core/Sanitizers.h"

namespace ui {

namespace {

// The address sanitizer watches the bounds of heap blocks only, and painting code is where an
// overrun would be, so under it every block comes from the heap.
#ifdef UI_ADDRESS_SANITIZER
constexpr bool kMapLargeBlocks = false;
constexpr bool kShareBlocks = false;
#else
constexpr bool kMapLargeBlocks = true;
constexpr bool kShareBlocks = true;
#endif

constexpr size_t kHugePage = size_t{2} << 20;
// From this size on, a window's pixels get a shared segment.
constexpr size_t kSharedFrom = size_t{1} << 20;
constexpr size_t kPage = 4096;

uintptr_t RoundUp(uintptr_t value, size_t step) { return (value + step - 1) / step * step; }

// The mapping is made one huge page longer than needed, so that a boundary lies within its
// first huge page; what lies before that boundary and after the block is given back.
uint8_t* MapAligned(size_t length) {
  const size_t span = length + kHugePage;
  void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto first = reinterpret_cast<uintptr_t>(mapped);
  const uintptr_t start = RoundUp(first, kHugePage);
  if (start > first) munmap(mapped, start - first);
  const uintptr_t end = start + length;
  if (first + span > end) munmap(reinterpret_cast<void*>(end), first + span - end);
  // Only a hint: without transparent huge pages the block is ordinary pages.
  madvise(reinterpret_cast<void*>(start), length, MADV_HUGEPAGE);
  return reinterpret_cast<uint8_t*>(start);
}

// The segment is marked for removal at once: it goes when the last process that attached it
// lets go, even if this one ends without a word. Linux lets others attach it until then.
uint8_t* AttachNewSegment(size_t bytes, int& id) {
  id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return nullptr;
  void* address = shmat(id, nullptr, 0);
  shmctl(id, IPC_RMID, nullptr);
  if (address == reinterpret_cast<void*>(-1)) return nullptr;
  // Its pages are left to come as painting first reaches them: a window's first frame paints
  // only what lies on its background, which the window system fills by itself.
  return static_cast<uint8_t*>(address);
}

}  // namespace

void PixelRelease::operator()(uint8_t* block) const {
  if (sharedId >= 0) {
    shmdt(block);
  } else if (mappedBytes > 0) {
    munmap(block, mappedBytes);
  } else {
    delete[] block;
  }
}

PixelBlock AllocatePixels(size_t bytes) {
  if (!kMapLargeBlocks || bytes < kHugePage) return PixelBlock(new uint8_t[bytes], PixelRelease{});
  const size_t length = RoundUp(bytes, kPage);
  return PixelBlock(MapAligned(length), PixelRelease{length});
}

PixelBlock AllocateSharedPixels(size_t bytes) {
  // A small window's pixels go through the socket as quickly, without a segment of their own
  // for the window system to attach first.
  int id = -1;
  uint8_t* block = kShareBlocks && bytes >= kSharedFrom ? AttachNewSegment(bytes, id) : nullptr;
  if (block == nullptr) return AllocatePixels(bytes);
  return PixelBlock(block, PixelRelease{bytes, id});
}

PixelBlock AdoptPixels(std::unique_ptr<uint8_t[]> block) {
  return PixelBlock(block.release(), PixelRelease{});
}

}  // namespace ui
