#include "graphics/PixelMemory.h"

#include <sys/mman.h>

#include <new>

#include "core/Sanitizers.h"

namespace ui {

namespace {

// The address sanitizer watches the bounds of heap blocks only, and painting code is where an
// overrun would be, so under it every block comes from the heap.
#ifdef UI_ADDRESS_SANITIZER
constexpr bool kMapLargeBlocks = false;
#else
constexpr bool kMapLargeBlocks = true;
#endif

constexpr size_t kHugePage = size_t{2} << 20;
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

}  // namespace

void PixelRelease::operator()(uint8_t* block) const {
  if (mappedBytes > 0) {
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

PixelBlock AdoptPixels(std::unique_ptr<uint8_t[]> block) {
  return PixelBlock(block.release(), PixelRelease{});
}

}  // namespace ui
